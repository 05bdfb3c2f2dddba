#pragma once
// TReader: the state of one form resource being read, as property setters see it: the form's
// handlers by name and the component references resolved at the end.

#include <any>
#include <functional>
#include <string_view>
#include <vector>

#include "forms/propvalue.h"
#include "rtl/exceptions.h"

namespace forms {

class TComponent;
class TCustomForm;
class TFormClass;

class TReader {
  public:
    TReader(TCustomForm& root, const TFormClass* formClass);

    TCustomForm& Root() const { return root_; }

    // The form's handler that the value names, as event type Ev.
    template <class Ev>
    Ev Handler(const TPropValue& v, std::string_view event) {
        std::any bound = BindHandler(v);
        if (auto* fn = std::any_cast<Ev>(&bound)) return *fn;
        Error(v.line, "handler " + v.text + " does not fit event " + AnsiStringOf(event));
    }

    // Calls apply with the component that the value names, once the whole form is read.
    template <class C>
    void Defer(const TPropValue& v, std::function<void(C*)> apply) {
        AddFixup(v, [v, apply = std::move(apply)](TComponent* found) {
            auto* typed = dynamic_cast<C*>(found);
            if (typed == nullptr) Error(v.line, v.text + " is not of the kind this property takes");
            apply(typed);
        });
    }

    void RunFixups();
    [[noreturn]] static void Error(int line, std::string_view message);

  private:
    static rtl::AnsiString AnsiStringOf(std::string_view s) { return rtl::AnsiString(s); }
    std::any BindHandler(const TPropValue& v);
    void AddFixup(const TPropValue& v, std::function<void(TComponent*)> apply);

    struct Fixup {
        TPropValue value;
        std::function<void(TComponent*)> apply;
    };
    TCustomForm& root_;
    const TFormClass* formClass_;
    std::vector<Fixup> fixups_;
};

}  // namespace forms
