#pragma once
// What a form class declares so that its resource can be read: the class name, the resource
// path, and its published fields and handlers by name. A form class that others derive from
// describes its own members once (TFormMembers); the descriptions of the derived classes name it
// as their base and add their own.
//
//   class TForm1 : public forms::TForm {
//   public:
//       using TForm::TForm;
//       forms::TMemo* Memo1 = nullptr;
//       void FormCreate(TObject* Sender);
//   protected:
//       const forms::TFormClass* FormClass() const override;
//   };
//
//   const forms::TFormClass* TForm1::FormClass() const {
//       static const forms::TFormDescription<TForm1> description(
//           "TForm1", ":/Dgload1.form",
//           {{"Memo1", &TForm1::Memo1}},
//           {{"FormCreate", &TForm1::FormCreate}});
//       return &description;
//   }
//
//   // A window that two programs share, and one program's form derived from it:
//   const forms::TFormMembers<TBrowserForm>& TBrowserForm::Members() {
//       static const forms::TFormMembers<TBrowserForm> members(
//           {{"ListView1", &TBrowserForm::ListView1}},
//           {{"ListView1Click", &TBrowserForm::ListView1Click}});
//       return members;
//   }
//   const forms::TFormClass* TForm1::FormClass() const {  // TForm1 : public TBrowserForm
//       static const forms::TFormDescription<TForm1> description(
//           "TForm1", ":/dbrowse.form", TBrowserForm::Members(),
//           {{"DirPanel", &TForm1::DirPanel}},
//           {{"FormCreate", &TForm1::FormCreate}});
//       return &description;
//   }

#include <any>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "forms/form.h"

namespace forms {

// Published fields and handlers by name, set and bound on any form of the class that published
// them. A name the class does not publish is looked up in its base's members; a class's own
// entry of a name hides the base's.
class TPublishedMembers {
  public:
    struct Field {
        AnsiString name;
        // Stores the component in the field; false when the field's type does not take it.
        std::function<bool(TCustomForm&, TComponent*)> set;
    };
    struct Handler {
        AnsiString name;
        // The method bound to the form, as a std::function of its signature.
        std::function<std::any(TCustomForm&)> bind;
    };

    TPublishedMembers(const TPublishedMembers&) = delete;
    TPublishedMembers& operator=(const TPublishedMembers&) = delete;

    std::vector<AnsiString> FieldNames() const;
    bool HasField(std::string_view name) const { return FindField(name) != nullptr; }
    bool SetField(TCustomForm& form, std::string_view name, TComponent* component) const;
    // Empty when neither the class nor its bases publish a handler of that name.
    std::any BindHandler(TCustomForm& form, std::string_view name) const;

  protected:
    // Takes the entries of lists whose elements are Field and Handler.
    template <class Fields, class Handlers>
    TPublishedMembers(const TPublishedMembers* base, const Fields& fields, const Handlers& handlers)
        : base_(base),
          fields_(fields.begin(), fields.end()),
          handlers_(handlers.begin(), handlers.end()) {}
    ~TPublishedMembers() = default;

  private:
    const Field* FindOwnField(std::string_view name) const;
    const Field* FindField(std::string_view name) const;

    const TPublishedMembers* base_;
    std::vector<Field> fields_;
    std::vector<Handler> handlers_;
};

// The members that form class F publishes; its entries are checked against F's members as they
// are compiled.
template <class F>
class TFormMembers : public TPublishedMembers {
  public:
    struct Field : TPublishedMembers::Field {
        // B is F or a class F derives from.
        template <class C, class B>
        requires std::is_base_of_v<B, F> Field(const char* fieldName, C* B::*member)
            : TPublishedMembers::Field{fieldName,
                                       [member](TCustomForm& form, TComponent* component) {
                                           auto* typed = dynamic_cast<C*>(component);
                                           if (typed == nullptr) return false;
                                           static_cast<F&>(form).*member = typed;
                                           return true;
                                       }} {}
    };
    struct Handler : TPublishedMembers::Handler {
        // Called through the form, so that a virtual method runs the form's own override.
        template <class B, class... A>
        requires std::is_base_of_v<B, F> Handler(const char* handlerName, void (B::*method)(A...))
            : TPublishedMembers::Handler{
                  handlerName, [method](TCustomForm& form) -> std::any {
                      F* self = &static_cast<F&>(form);
                      return std::function<void(A...)>(
                          [self, method](A... args) { (self->*method)(static_cast<A>(args)...); });
                  }} {}
    };

    TFormMembers(std::initializer_list<Field> fields, std::initializer_list<Handler> handlers)
        : TPublishedMembers(nullptr, fields, handlers) {}
    // F derives from B, whose members it publishes too.
    template <class B>
    requires(std::is_base_of_v<B, F> && !std::is_same_v<B, F>)
        TFormMembers(const TFormMembers<B>& base, std::initializer_list<Field> fields,
                     std::initializer_list<Handler> handlers)
        : TPublishedMembers(&base, fields, handlers) {}
};

class TFormClass {
  public:
    TFormClass() = default;
    TFormClass(const TFormClass&) = delete;
    TFormClass& operator=(const TFormClass&) = delete;
    virtual ~TFormClass() = default;

    virtual const AnsiString& ClassName() const = 0;
    virtual const AnsiString& ResourcePath() const = 0;
    virtual const TPublishedMembers& Members() const = 0;
};

template <class F>
class TFormDescription : public TFormClass {
  public:
    using Field = typename TFormMembers<F>::Field;
    using Handler = typename TFormMembers<F>::Handler;

    TFormDescription(AnsiString className, AnsiString resourcePath,
                     std::initializer_list<Field> fields, std::initializer_list<Handler> handlers)
        : className_(std::move(className)),
          resourcePath_(std::move(resourcePath)),
          members_(fields, handlers) {}
    // F derives from the form class B, whose members its resource may name too.
    template <class B>
    TFormDescription(AnsiString className, AnsiString resourcePath, const TFormMembers<B>& base,
                     std::initializer_list<Field> fields, std::initializer_list<Handler> handlers)
        : className_(std::move(className)),
          resourcePath_(std::move(resourcePath)),
          members_(base, fields, handlers) {}

    const AnsiString& ClassName() const override { return className_; }
    const AnsiString& ResourcePath() const override { return resourcePath_; }
    const TPublishedMembers& Members() const override { return members_; }

  private:
    AnsiString className_;
    AnsiString resourcePath_;
    TFormMembers<F> members_;
};

// Reads the form's resource into it: components, settings, handlers and fields. Raises
// EReadError naming the resource and line for anything the resource or class gets wrong.
void ReadFormResource(TCustomForm& form, const TFormClass& formClass);
// The same from text already in memory; name is used in messages.
void ReadFormText(TCustomForm& form, const TFormClass& formClass, std::string_view text,
                  std::string_view name);

}  // namespace forms
