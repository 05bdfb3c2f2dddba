#pragma once
// An image list: a row of same-sized small pictures addressed by index, the thing an
// HIMAGELIST handle names. Controls draw an item's picture by its index; the system's icon list
// (fileinfo.h) and a form's TImageList are both image lists.

#include <memory>
#include <string>

namespace shell {

class ImageList {
  public:
    ImageList(int width, int height);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Sets the size the pictures are drawn at.
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int Count() const;

    // Appends a picture and returns its index. A theme icon is looked up in the desktop's icon
    // theme when it is first drawn; a file is read then too (a path or a ":/" resource).
    int AddThemeIcon(const std::string& name);
    int AddFile(const std::string& path);
    void Clear();

    struct Impl;
    Impl& impl() const { return *impl_; }

  private:
    int width_;
    int height_;
    std::unique_ptr<Impl> impl_;
};

using HIMAGELIST = ImageList*;

}  // namespace shell
