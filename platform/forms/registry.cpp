/*
 * Keeps the form library's component classes in one map keyed by class name, and fills it with the
 * library's own classes on the first look-up by name. A class holds its parent only as a name, so
 * Parent() finds the parent again in the registry each time. Property look-up climbs that chain by
 * upper-cased property name. The ValueAs functions check a property value's kind and turn a wrong
 * kind into EReadError carrying the resource line.
 */
#include "forms/registry.h"

#include "rtl/strutils.h"

namespace forms {

namespace {

// A function-local static, so the map exists at its first use whatever order the static objects of
// other files start in.
std::map<AnsiString, TComponentClass, std::less<>>& Table() {
    static std::map<AnsiString, TComponentClass, std::less<>> classes;
    return classes;
}

// The classes, the library's own among them: those are registered on the first look-up, so
// that a program gets them all with no registration of its own.
const std::map<AnsiString, TComponentClass, std::less<>>& Classes() {
    static bool registered = false;
    if (!registered) {
        // Set before registering, so that a look-up made while the standard classes register reads
        // the table as it stands and does not start the registration again.
        registered = true;
        RegisterStandardClasses();
    }
    return Table();
}

}  // namespace

TComponentClass::TComponentClass(AnsiString name, AnsiString parentName, TComponentFactory factory)
    : name_(std::move(name)), parentName_(std::move(parentName)), factory_(std::move(factory)) {}

const TComponentClass* TComponentClass::Parent() const {
    return parentName_.empty() ? nullptr : FindComponentClass(parentName_);
}

const TPropertySetter* TComponentClass::FindProperty(std::string_view name) const {
    const AnsiString key = rtl::UpperCase(name);
    // The nearest class wins. For a TStatusBar, "Width" is missed in TStatusBar and TWinControl
    // and found in TControl. Both sides are upper-cased, so "width" finds it too.
    for (const TComponentClass* c = this; c != nullptr; c = c->Parent()) {
        auto it = c->properties_.find(key);
        if (it != c->properties_.end()) return &it->second;
    }
    return nullptr;
}

void TComponentClass::AddProperty(std::string_view name, TPropertySetter setter) {
    properties_[rtl::UpperCase(name)] = std::move(setter);
}

TComponentClass& RegisterComponentClass(std::string_view name, std::string_view parentName,
                                        TComponentFactory factory) {
    // try_emplace builds the class only for a new name. The reference returned stays valid through
    // later registrations, since a std::map never moves its nodes.
    auto [it, inserted] = Table().try_emplace(AnsiString(name), AnsiString(name),
                                              AnsiString(parentName), std::move(factory));
    if (!inserted) throw rtl::EInvalidOperation("Class " + AnsiString(name) + " registered twice");
    return it->second;
}

const TComponentClass* FindComponentClass(std::string_view name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : &it->second;
}

void ValueError(const TPropValue& v, std::string_view what) {
    throw rtl::EReadError("line " + rtl::IntToStr(v.line) + ": " + AnsiString(what));
}

AnsiString ValueAsString(const TPropValue& v) {
    if (v.kind != TPropValue::Kind::String) ValueError(v, "a string is expected");
    return v.text;
}

int ValueAsInteger(const TPropValue& v) {
    if (v.kind != TPropValue::Kind::Integer) ValueError(v, "an integer is expected");
    return static_cast<int>(v.number);
}

bool ValueAsBoolean(const TPropValue& v) {
    // Only an identifier passes, compared without case, so True and TRUE both read as true. A
    // string or a number is an error.
    if (v.kind == TPropValue::Kind::Ident) {
        const AnsiString upper = rtl::UpperCase(v.text);
        if (upper == "TRUE") return true;
        if (upper == "FALSE") return false;
    }
    ValueError(v, "True or False is expected");
}

const AnsiString& ValueAsIdent(const TPropValue& v) {
    if (v.kind != TPropValue::Kind::Ident) ValueError(v, "a name is expected");
    return v.text;
}

}  // namespace forms
