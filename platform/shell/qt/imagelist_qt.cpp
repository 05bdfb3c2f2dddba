#include "shell/qt/imagelist_qt.h"

#include <vector>

#include "shell/icontheme.h"

namespace shell {

namespace {

// A picture is resolved at its first use: a theme icon cannot be looked up before the
// application's GUI exists, and most pictures of a big list are never drawn.
struct Icons : ImageList::Drawn {
    std::vector<QIcon> icons;
    std::vector<bool> resolved;
};

}  // namespace

QIcon ImageListIcon(const ImageList& list, int index) {
    const auto& pictures = list.Pictures();
    if (index < 0 || index >= static_cast<int>(pictures.size())) return {};
    auto& drawn = list.DrawnPictures();
    auto* cached = dynamic_cast<Icons*>(drawn.get());
    if (cached == nullptr) {
        drawn = std::make_unique<Icons>();
        cached = static_cast<Icons*>(drawn.get());
    }
    Icons& cache = *cached;
    if (cache.icons.size() < pictures.size()) {
        cache.icons.resize(pictures.size());
        cache.resolved.resize(pictures.size());
    }
    const auto i = static_cast<std::size_t>(index);
    if (!cache.resolved[i]) {
        const ImageList::Picture& picture = pictures[i];
        if (!picture.themeName.empty()) {
            EnsureIconTheme();
            cache.icons[i] = QIcon::fromTheme(QString::fromStdString(picture.themeName));
        } else if (!picture.file.empty()) {
            cache.icons[i] = QIcon(QString::fromStdString(picture.file));
        }
        cache.resolved[i] = true;
    }
    return cache.icons[i];
}

}  // namespace shell
