/*
 * Wraps a shell image list whose pictures all share one size; the component owns it and creates it
 * at the default 16 by 16. Changing either dimension clears the list and resizes it in place, so
 * the handle that controls hold stays the same. The resource property Images fills the list one
 * path per picture, in order.
 */
#include "forms/imagelist.h"

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "shell/imagelist.h"

namespace forms {

// width_ and height_ are declared before list_, so they already hold 16 when the list is built.
TImageList::TImageList(TComponent* AOwner)
    : TComponent(AOwner), list_(std::make_unique<shell::ImageList>(width_, height_)) {}

TImageList::~TImageList() = default;

void TImageList::SetWidth(int value) {
    // A size that is zero, negative or unchanged is ignored, and the pictures stay.
    if (value == width_ || value <= 0) return;
    width_ = value;
    Resize();
}

void TImageList::SetHeight(int value) {
    if (value == height_ || value <= 0) return;
    height_ = value;
    Resize();
}

// A handle lent to a control stays valid: only its pictures go.
void TImageList::Resize() {
    list_->Clear();
    list_->SetSize(width_, height_);
}

int TImageList::Count() const {
    return list_->Count();
}

int TImageList::AddFile(const AnsiString& path) {
    return list_->AddFile(path);
}

void TImageList::Clear() {
    list_->Clear();
}

void TImageList::SetImages(const std::vector<AnsiString>& paths) {
    // The list is cleared first, so the paths replace any earlier pictures and are added from
    // index 0.
    list_->Clear();
    for (const AnsiString& path : paths) list_->AddFile(path);
}

namespace {

// Images = [":/forms/images/folder-closed.png", ":/forms/images/folder-open.png"]

}  // namespace

void RegisterImageListClasses() {
    TClassRegistrar<TImageList>("TImageList", "")
        .Int("Width", &TImageList::SetWidth)
        .Int("Height", &TImageList::SetHeight)
        .Property("Images", [](TImageList& c, const TPropValue& v, TReader&) {
            if (v.kind != TPropValue::Kind::List)
                ValueError(v, "a list [...] of picture paths is expected");
            std::vector<AnsiString> paths;
            for (const TPropValue& element : v.list) paths.push_back(ValueAsString(element));
            c.SetImages(paths);
        });
}

}  // namespace forms
