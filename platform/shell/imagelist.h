#pragma once
// An image list: a row of same-sized small pictures addressed by index, the thing an
// HIMAGELIST handle names. Controls draw an item's picture by its index; the system's icon list
// (fileinfo.h) and a form's TImageList are both image lists.
//
// The list holds what each picture is, not its pixels, so that it needs no window system: the
// toolkit that draws it (shell/qt/imagelist_qt.h) keeps what it makes of the pictures with it.

#include <memory>
#include <string>
#include <vector>

namespace shell {

class ImageList {
  public:
    ImageList(int width, int height) : width_(width), height_(height) {}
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
    int Count() const { return static_cast<int>(pictures_.size()); }

    // Appends a picture and returns its index. A theme icon is looked up in the desktop's icon
    // theme when it is first drawn; a file is read then too (a path or a ":/" resource).
    int AddThemeIcon(const std::string& name);
    int AddFile(const std::string& path);
    void Clear();

    // A picture: the name of a theme icon, else the path of a file.
    struct Picture {
        std::string themeName;
        std::string file;
    };
    const std::vector<Picture>& Pictures() const { return pictures_; }

    // What the drawing toolkit has made of the pictures so far. Appending keeps it; Clear drops
    // it, since an index may then name another picture.
    class Drawn {
      public:
        virtual ~Drawn() = default;
    };
    std::unique_ptr<Drawn>& DrawnPictures() const { return drawn_; }

  private:
    int width_;
    int height_;
    std::vector<Picture> pictures_;
    mutable std::unique_ptr<Drawn> drawn_;
};

using HIMAGELIST = ImageList*;

}  // namespace shell
