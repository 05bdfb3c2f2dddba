#pragma once
// TImageList: a form's row of same-sized small pictures (16 by 16 unless set otherwise),
// addressed by index. Its Handle is the image list itself, as controls take it.

#include <memory>
#include <vector>

#include "forms/component.h"

namespace shell {
class ImageList;
}

namespace forms {

class TImageList : public TComponent {
  public:
    explicit TImageList(TComponent* AOwner);
    ~TImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A new size empties the list.
    void SetWidth(int value);
    void SetHeight(int value);
    int Count() const;

    // Appends the picture in a file or an embedded resource (":/..."); returns its index.
    int AddFile(const AnsiString& path);
    void Clear();
    // The resource property Images: the pictures' paths, in index order.
    void SetImages(const std::vector<AnsiString>& paths);

    shell::ImageList* Handle() const { return list_.get(); }

  private:
    void Resize();

    int width_ = 16;
    int height_ = 16;
    std::unique_ptr<shell::ImageList> list_;
};

}  // namespace forms
