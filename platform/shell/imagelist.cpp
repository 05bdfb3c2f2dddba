/*
 * Appending records only where a picture comes from and returns its new index; Clear also drops
 * what was drawn.
 */
#include "shell/imagelist.h"

namespace shell {

ImageList::~ImageList() = default;

int ImageList::AddThemeIcon(const std::string& name) {
    pictures_.push_back({name, {}});
    return Count() - 1;
}

int ImageList::AddFile(const std::string& path) {
    pictures_.push_back({{}, path});
    return Count() - 1;
}

void ImageList::Clear() {
    pictures_.clear();
    drawn_.reset();
}

}  // namespace shell
