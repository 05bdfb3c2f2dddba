/*
 * Keeps the ownership tree. A component joins its owner's list when constructed and leaves it in
 * its destructor, after first deleting its own components from the back of its list. Name lookup
 * compares upper-cased names. Insert and Remove call Notification, which passes each removal on to
 * the owner's other components unless the owner is being destroyed.
 */
#include "forms/component.h"

#include <algorithm>

#include "rtl/strutils.h"

namespace forms {

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner != nullptr) AOwner->Insert(this);
}

TComponent::~TComponent() {
    // Set first, so that as each owned component is deleted and calls Remove on this owner, the
    // owner does not notify siblings that are being deleted too.
    destroying_ = true;
    DestroyComponents();
    if (owner_ != nullptr) owner_->Remove(this);
}

void TComponent::SetName(const AnsiString& name) {
    name_ = name;
}

TComponent* TComponent::Components(int index) const {
    return components_.at(static_cast<std::size_t>(index));
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    // An empty name matches nothing, not even an unnamed component.
    if (name.empty()) return nullptr;
    const AnsiString wanted = rtl::UpperCase(name);
    for (TComponent* c : components_) {
        if (rtl::UpperCase(c->Name()) == wanted) return c;
    }
    return nullptr;
}

void TComponent::DestroyComponents() {
    // Deletes from the back. Each delete shrinks the list through Remove, so the loop ends once
    // the list is empty.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        last->BeforeDestruction();
        delete last;  // its destructor takes it off the list
    }
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Loaded() {
    loading_ = false;
}

void TComponent::Notification(TComponent* component, bool inserted) {
    // The owner tells its other components, so that none keeps a reference to one that is gone.
    if (inserted || destroying_) return;
    for (TComponent* c : components_) {
        if (c != component) c->Notification(component, false);
    }
}

void TComponent::Insert(TComponent* component) {
    components_.push_back(component);
    component->owner_ = this;
    Notification(component, true);
}

void TComponent::Remove(TComponent* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it != components_.end()) components_.erase(it);
    component->owner_ = nullptr;
    if (!destroying_) Notification(component, false);
}

}  // namespace forms
