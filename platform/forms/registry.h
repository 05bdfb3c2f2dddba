#pragma once
// The class registry of the form library: every component class that a form resource may name
// is registered with its published properties, each a setter taking the resource's value.
//
//   void RegisterPanelClasses() {
//       forms::TClassRegistrar<TPanel>("TPanel", "TWinControl")
//           .String("Caption", &TPanel::SetCaption)
//           .Enum("BevelOuter", &TPanel::SetBevelOuter, kBevelNames);
//   }
//
// A class inherits the properties of its parent class (by name). The library's own classes are
// registered on the registry's first use, by RegisterStandardClasses below.

#include <functional>
#include <initializer_list>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/component.h"
#include "forms/propvalue.h"
#include "rtl/exceptions.h"

namespace forms {

class TReader;

// Registers the library's own classes, the base classes and every control and dialog that a
// form resource may name. The registry runs it on its first use; the layer of the controls
// defines it (stdclasses.cpp), since only that layer knows them all.
void RegisterStandardClasses();

using TPropertySetter = std::function<void(TComponent&, const TPropValue&, TReader&)>;
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

class TComponentClass {
  public:
    TComponentClass(AnsiString name, AnsiString parentName, TComponentFactory factory);

    const AnsiString& Name() const { return name_; }
    const TComponentClass* Parent() const;
    // nullptr for a class that a resource cannot make (an abstract base).
    const TComponentFactory& Factory() const { return factory_; }
    // The setter of this class or its nearest parent class; nullptr when none has it.
    const TPropertySetter* FindProperty(std::string_view name) const;
    void AddProperty(std::string_view name, TPropertySetter setter);

  private:
    AnsiString name_;
    AnsiString parentName_;
    TComponentFactory factory_;
    std::map<AnsiString, TPropertySetter, std::less<>> properties_;  // upper-case names
};

// Registers a class; returns it for adding properties. Registering a name twice is an error.
TComponentClass& RegisterComponentClass(std::string_view name, std::string_view parentName,
                                        TComponentFactory factory);
const TComponentClass* FindComponentClass(std::string_view name);

// Reading a value as a given type; a value of the wrong kind raises EReadError with the line.
AnsiString ValueAsString(const TPropValue& v);
int ValueAsInteger(const TPropValue& v);
bool ValueAsBoolean(const TPropValue& v);
const AnsiString& ValueAsIdent(const TPropValue& v);
[[noreturn]] void ValueError(const TPropValue& v, std::string_view what);

template <class E>
using TEnumNames = std::initializer_list<std::pair<std::string_view, E>>;

template <class E>
E ValueAsEnum(const TPropValue& v, TEnumNames<E> names) {
    const AnsiString& id = ValueAsIdent(v);
    for (const auto& [name, value] : names) {
        if (name == id) return value;
    }
    ValueError(v, "not a known value: " + id);
}

// A set: [a, b] of identifiers, each a bit.
template <class Bits>
Bits ValueAsSet(const TPropValue& v, TEnumNames<Bits> names) {
    if (v.kind != TPropValue::Kind::List) ValueError(v, "a set [...] is expected");
    Bits bits{};
    for (const TPropValue& element : v.list)
        bits = static_cast<Bits>(bits | ValueAsEnum(element, names));
    return bits;
}

// A collection: { item Name = value ... end ... }. The items held before go and one is added for
// each item read; setProperty(item, assignment) sets one property of it, false for a name that
// such an item (itemKind: "column", ...) lacks.
template <class Collection, class SetProperty>
void ReadCollection(const TPropValue& v, Collection& collection, std::string_view itemKind,
                    SetProperty setProperty) {
    if (v.kind != TPropValue::Kind::Collection)
        ValueError(v, "a collection { item ... end } is expected");
    collection.Clear();
    for (const auto& assignments : v.items) {
        auto* item = collection.Add();
        for (const TPropAssignment& a : assignments) {
            if (!setProperty(*item, a))
                ValueError(a.value, "a " + AnsiString(itemKind) + " has no property " + a.name);
        }
    }
}

template <class T>
class TClassRegistrar {
  public:
    // A class that resources can make.
    TClassRegistrar(std::string_view name, std::string_view parentName)
        : class_(RegisterComponentClass(
              name, parentName, [](TComponent* owner) -> TComponent* { return new T(owner); })) {}
    // A base class that only lends its properties.
    TClassRegistrar(std::string_view name, std::string_view parentName, std::nullptr_t)
        : class_(RegisterComponentClass(name, parentName, nullptr)) {}

    TClassRegistrar& Property(std::string_view name,
                              std::function<void(T&, const TPropValue&, TReader&)> setter) {
        class_.AddProperty(
            name, [setter = std::move(setter)](TComponent& c, const TPropValue& v, TReader& r) {
                setter(static_cast<T&>(c), v, r);
            });
        return *this;
    }
    template <class S>
    TClassRegistrar& Int(std::string_view name, S setter) {
        return Property(name, [setter](T& c, const TPropValue& v, TReader&) {
            (c.*setter)(ValueAsInteger(v));
        });
    }
    template <class S>
    TClassRegistrar& Bool(std::string_view name, S setter) {
        return Property(name, [setter](T& c, const TPropValue& v, TReader&) {
            (c.*setter)(ValueAsBoolean(v));
        });
    }
    template <class S>
    TClassRegistrar& String(std::string_view name, S setter) {
        return Property(
            name, [setter](T& c, const TPropValue& v, TReader&) { (c.*setter)(ValueAsString(v)); });
    }
    template <class E, class S>
    TClassRegistrar& Enum(std::string_view name, S setter, TEnumNames<E> names) {
        std::vector<std::pair<std::string_view, E>> copy(names);
        return Property(name, [setter, copy](T& c, const TPropValue& v, TReader&) {
            const AnsiString& id = ValueAsIdent(v);
            for (const auto& [n, value] : copy) {
                if (n == id) {
                    (c.*setter)(value);
                    return;
                }
            }
            ValueError(v, "not a known value: " + id);
        });
    }
    // An event: the value names a published handler of the form, of the event's signature.
    template <class Ev>
    TClassRegistrar& Event(std::string_view name, Ev T::*member);
    // A reference to another component of the form, resolved once the whole form is read.
    template <class C, class S>
    TClassRegistrar& Reference(std::string_view name, S setter);
    // Accepted and ignored: design-time settings with no effect here.
    TClassRegistrar& Ignore(std::string_view name) {
        return Property(name, [](T&, const TPropValue&, TReader&) {});
    }

  private:
    TComponentClass& class_;
};

}  // namespace forms

#include "forms/reader.h"

namespace forms {

template <class T>
template <class Ev>
TClassRegistrar<T>& TClassRegistrar<T>::Event(std::string_view name, Ev T::*member) {
    AnsiString event(name);
    return Property(name, [member, event](T& c, const TPropValue& v, TReader& r) {
        c.*member = r.template Handler<Ev>(v, event);
    });
}

template <class T>
template <class C, class S>
TClassRegistrar<T>& TClassRegistrar<T>::Reference(std::string_view name, S setter) {
    return Property(name, [setter](T& c, const TPropValue& v, TReader& r) {
        T* target = &c;
        r.template Defer<C>(v, [target, setter](C* found) { (target->*setter)(found); });
    });
}

}  // namespace forms
