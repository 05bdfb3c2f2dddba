/*
 * Hands out a file's icon as a heap-allocated ShellIcon behind an HICON, and draws and frees such
 * handles. AssociatedIcon tries three sources in turn: the file's own icon, then its default
 * application's, then its type's entry in the large system list. ExtractAssociatedIconA turns the
 * Windows path into a host path, stats it and wraps the result. A handle stays valid from that
 * call until DestroyIcon deletes it, and RenderIcon only reads it in between.
 */
#include "shell/icons.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <string>

#include "shell/desktop_entries.h"
#include "shell/filetypes.h"
#include "shell/icontheme.h"
#include "shell/qt/imagelist_qt.h"
#include "win/drives.h"

namespace shell {

namespace {

// What an HICON handed out here points at.
struct ShellIcon {
    QIcon icon;
};

// The first of the names that gives a picture.
QIcon FirstIcon(const detail::IconNames& names) {
    EnsureIconTheme();
    for (const std::string& name : names) {
        const QString text = QString::fromStdString(name);
        // A name starting with '/' is a file path and counts only if it yields a 32 by 32 pixmap;
        // any other name counts only if the theme has it.
        if (name.front() == '/') {
            QIcon icon(text);
            if (!icon.pixmap(32, 32).isNull()) return icon;
        } else if (QIcon::hasThemeIcon(text)) {
            return QIcon::fromTheme(text);
        }
    }
    return {};
}

// Unlike the mode bits that FileTypeOf reads, access asks whether this process may execute the
// file.
bool IsProgram(const std::string& hostPath, const struct ::stat& st) {
    return S_ISREG(st.st_mode) && ::access(hostPath.c_str(), X_OK) == 0;
}

// The icon a file holds itself: a desktop entry's, or that of the application a program is.
detail::IconNames OwnIcon(const std::string& hostPath, const struct ::stat& st) {
    if (!S_ISREG(st.st_mode)) return {};
    if (detail::IsDesktopEntryName(hostPath)) return detail::EntryIcon(hostPath);
    if (IsProgram(hostPath, st)) return detail::IconOfEntryStarting(hostPath);
    return {};
}

QIcon AssociatedIcon(const std::string& hostPath, const struct ::stat& st) {
    QIcon icon = FirstIcon(OwnIcon(hostPath, st));
    // A program opens itself: only documents take their application's icon.
    if (icon.isNull() && !IsProgram(hostPath, st)) {
        icon = FirstIcon(detail::DefaultApplicationIcon(hostPath));
    }
    if (icon.isNull()) {
        // This is the last resort, the icon of the file's type, taken from the large list at
        // FileTypeOf's index.
        icon = ImageListIcon(SystemImageList(false), FileTypeOf(hostPath, st.st_mode).iconIndex);
    }
    return icon;
}

}  // namespace

HICON ExtractAssociatedIconA(win::HINSTANCE /*instance*/, win::LPSTR iconPath,
                             win::WORD* iconIndex) {
    // The index is zeroed before any early return, so callers read 0 even when nullptr comes back.
    if (iconIndex != nullptr) *iconIndex = 0;
    if (iconPath == nullptr) return nullptr;
    const auto hostPath = win::ToHostPath(iconPath);
    struct ::stat st {};
    if (!hostPath || ::stat(hostPath->c_str(), &st) != 0) return nullptr;
    QIcon icon = AssociatedIcon(*hostPath, st);
    if (icon.isNull()) return nullptr;
    return new ShellIcon{std::move(icon)};
}

win::BOOL DestroyIcon(HICON icon) {
    if (icon == nullptr) return win::FALSE;
    delete static_cast<ShellIcon*>(icon);
    return win::TRUE;
}

bool RenderIcon(HICON icon, int width, int height, std::vector<std::uint32_t>& pixels) {
    if (icon == nullptr || width <= 0 || height <= 0) return false;
    const QPixmap pixmap = static_cast<const ShellIcon*>(icon)->icon.pixmap(width, height);
    if (pixmap.isNull()) return false;
    QImage picture = pixmap.toImage();
    // A larger picture is shrunk with its proportions kept; a 48 by 32 picture asked for at 32 by
    // 32 becomes 32 by 21 and is drawn at offset (0, 5).
    if (picture.width() > width || picture.height() > height) {
        picture = picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImage canvas(width, height, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        // The painter is scoped so that painting ends before the canvas's scanlines are copied.
        QPainter painter(&canvas);
        painter.drawImage((width - picture.width()) / 2, (height - picture.height()) / 2, picture);
    }
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(canvas.constScanLine(y));
        std::copy(line, line + width, pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    return true;
}

}  // namespace shell
