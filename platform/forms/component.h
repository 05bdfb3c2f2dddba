#pragma once
// TComponent: a named object in an ownership tree. An owner releases the components it owns,
// last made first, when it is itself released.

#include <string_view>
#include <vector>

#include "forms/types.h"

namespace forms {

class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const AnsiString& Name() const { return name_; }
    virtual void SetName(const AnsiString& name);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    // The owned component of that name (case-insensitive), or nullptr.
    TComponent* FindComponent(std::string_view name) const;

    int Tag = 0;

    // Releases the owned components, last made first.
    void DestroyComponents();
    // Called by whoever releases the component, before its destructors run, while the whole
    // object is still intact (a form's OnDestroy runs here).
    virtual void BeforeDestruction() {}

    // Nesting in a form resource: the component inside which this one is written.
    virtual void SetParentComponent(TComponent* parent);
    // True while the component's settings are being read from a form resource.
    bool Loading() const { return loading_; }
    // Called on every component of a form once the whole resource has been read.
    virtual void Loaded();
    void BeginLoading() { loading_ = true; }

  protected:
    // Called on the owner and on components that asked for it when a component goes away.
    virtual void Notification(TComponent* component, bool inserted);

  private:
    void Insert(TComponent* component);
    void Remove(TComponent* component);

    TComponent* owner_ = nullptr;
    AnsiString name_;
    std::vector<TComponent*> components_;
    bool loading_ = false;
    bool destroying_ = false;
};

}  // namespace forms
