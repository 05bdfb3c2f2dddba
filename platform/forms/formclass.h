#pragma once
// What a form class declares so that its resource can be read: the class name, the resource
// path, and its published fields and handlers by name.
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

#include <any>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "forms/form.h"

namespace forms {

class TFormClass {
  public:
    TFormClass() = default;
    TFormClass(const TFormClass&) = delete;
    TFormClass& operator=(const TFormClass&) = delete;
    virtual ~TFormClass() = default;

    virtual const AnsiString& ClassName() const = 0;
    virtual const AnsiString& ResourcePath() const = 0;
    virtual std::vector<AnsiString> FieldNames() const = 0;
    virtual bool HasField(std::string_view name) const = 0;
    // Stores the component in the field; false when the field's type does not take it.
    virtual bool SetField(TCustomForm& form, std::string_view name,
                          TComponent* component) const = 0;
    // The handler of that name bound to the form, as a std::function of the method's
    // signature; empty when the class has none.
    virtual std::any BindHandler(TCustomForm& form, std::string_view name) const = 0;
};

template <class F>
class TFormDescription : public TFormClass {
  public:
    struct Field {
        // B is F or a class F derives from, so that forms sharing a base can name its members.
        template <class C, class B>
        requires std::is_base_of_v<B, F> Field(const char* fieldName, C* B::*member)
            : name(fieldName), set([member](F& form, TComponent* component) {
                  auto* typed = dynamic_cast<C*>(component);
                  if (typed == nullptr) return false;
                  form.*member = typed;
                  return true;
              }) {}
        AnsiString name;
        std::function<bool(F&, TComponent*)> set;
    };
    struct Handler {
        template <class B, class... A>
        requires std::is_base_of_v<B, F> Handler(const char* handlerName, void (B::*method)(A...))
            : name(handlerName), bind([method](F& form) -> std::any {
                  F* self = &form;
                  return std::function<void(A...)>(
                      [self, method](A... args) { (self->*method)(static_cast<A>(args)...); });
              }) {}
        AnsiString name;
        std::function<std::any(F&)> bind;
    };

    // Lists rather than initializer lists, so that forms sharing a base can share its entries.
    TFormDescription(AnsiString className, AnsiString resourcePath, std::vector<Field> fields,
                     std::vector<Handler> handlers)
        : className_(std::move(className)),
          resourcePath_(std::move(resourcePath)),
          fields_(std::move(fields)),
          handlers_(std::move(handlers)) {}

    const AnsiString& ClassName() const override { return className_; }
    const AnsiString& ResourcePath() const override { return resourcePath_; }
    std::vector<AnsiString> FieldNames() const override {
        std::vector<AnsiString> names;
        for (const Field& f : fields_) names.push_back(f.name);
        return names;
    }
    bool HasField(std::string_view name) const override { return FindField(name) != nullptr; }
    bool SetField(TCustomForm& form, std::string_view name, TComponent* component) const override {
        const Field* f = FindField(name);
        return f != nullptr && f->set(static_cast<F&>(form), component);
    }
    std::any BindHandler(TCustomForm& form, std::string_view name) const override {
        for (const Handler& h : handlers_) {
            if (h.name == name) return h.bind(static_cast<F&>(form));
        }
        return {};
    }

  private:
    const Field* FindField(std::string_view name) const {
        for (const Field& f : fields_) {
            if (f.name == name) return &f;
        }
        return nullptr;
    }

    AnsiString className_;
    AnsiString resourcePath_;
    std::vector<Field> fields_;
    std::vector<Handler> handlers_;
};

// Reads the form's resource into it: components, settings, handlers and fields. Raises
// EReadError naming the resource and line for anything the resource or class gets wrong.
void ReadFormResource(TCustomForm& form, const TFormClass& formClass);
// The same from text already in memory; name is used in messages.
void ReadFormText(TCustomForm& form, const TFormClass& formClass, std::string_view text,
                  std::string_view name);

}  // namespace forms
