#include "shell/imagelist.h"

#include <vector>

#include "shell/icontheme.h"
#include "shell/qt/imagelist_qt.h"

namespace shell {

namespace {

// A picture is resolved at its first use: a theme icon cannot be looked up before the
// application's GUI exists, and most pictures of a big list are never drawn.
struct Entry {
    QString themeName;
    QString file;
    QIcon icon;
    bool resolved = false;
};

}  // namespace

struct ImageList::Impl {
    std::vector<Entry> entries;
};

ImageList::ImageList(int width, int height)
    : width_(width), height_(height), impl_(std::make_unique<Impl>()) {}

ImageList::~ImageList() = default;

int ImageList::Count() const {
    return static_cast<int>(impl_->entries.size());
}

int ImageList::AddThemeIcon(const std::string& name) {
    impl_->entries.push_back({QString::fromStdString(name), {}, {}, false});
    return Count() - 1;
}

int ImageList::AddFile(const std::string& path) {
    impl_->entries.push_back({{}, QString::fromStdString(path), {}, false});
    return Count() - 1;
}

void ImageList::Clear() {
    impl_->entries.clear();
}

QIcon ImageListIcon(const ImageList& list, int index) {
    auto& entries = list.impl().entries;
    if (index < 0 || index >= static_cast<int>(entries.size())) return {};
    Entry& entry = entries[static_cast<std::size_t>(index)];
    if (!entry.resolved) {
        if (!entry.themeName.isEmpty()) {
            EnsureIconTheme();
            entry.icon = QIcon::fromTheme(entry.themeName);
        } else if (!entry.file.isEmpty()) {
            entry.icon = QIcon(entry.file);
        }
        entry.resolved = true;
    }
    return entry.icon;
}

}  // namespace shell
