/*
 * Looks up a form class's published fields and handlers by name. The class's own lists are
 * searched first, then its chain of bases, so a derived class's entry hides a base entry of the
 * same name.
 */
#include "forms/formclass.h"

namespace forms {

std::vector<AnsiString> TPublishedMembers::FieldNames() const {
    std::vector<AnsiString> names;
    for (const Field& f : fields_) names.push_back(f.name);
    if (base_ != nullptr) {
        for (AnsiString& name : base_->FieldNames()) {
            // A base name that the class publishes itself is left out, since FindField would never
            // reach the base entry.
            if (FindOwnField(name) == nullptr) names.push_back(std::move(name));
        }
    }
    return names;
}

bool TPublishedMembers::SetField(TCustomForm& form, std::string_view name,
                                 TComponent* component) const {
    const Field* f = FindField(name);
    // Returns false both for an unknown name and for a component of the wrong type; the field is
    // left unchanged then.
    return f != nullptr && f->set(form, component);
}

std::any TPublishedMembers::BindHandler(TCustomForm& form, std::string_view name) const {
    for (const Handler& h : handlers_) {
        if (h.name == name) return h.bind(form);
    }
    // Gives an empty std::any when no class in the chain has the name.
    return base_ != nullptr ? base_->BindHandler(form, name) : std::any();
}

const TPublishedMembers::Field* TPublishedMembers::FindOwnField(std::string_view name) const {
    for (const Field& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

const TPublishedMembers::Field* TPublishedMembers::FindField(std::string_view name) const {
    if (const Field* own = FindOwnField(name)) return own;
    return base_ != nullptr ? base_->FindField(name) : nullptr;
}

}  // namespace forms
