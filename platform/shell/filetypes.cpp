#include "shell/filetypes.h"

#include <sys/stat.h>

#include <QMimeDatabase>
#include <QString>
#include <unordered_map>

#include "shell/icontheme.h"

namespace shell {

namespace {

constexpr const char* kUnknownIcon = "application-x-generic";

class Registry {
public:
    Registry() { IconIndex(kUnknownIcon); }

    const FileType& TypeOf(const std::string& hostPath, unsigned mode) {
        const QMimeType mime = MimeTypeOf(hostPath, mode);
        auto found = types_.find(mime.name());
        if (found != types_.end()) return found->second;
        FileType type{mime.comment().toStdString(), IconIndex(IconNameOf(mime))};
        return types_.emplace(mime.name(), std::move(type)).first->second;
    }

    ImageList& List(bool small) { return small ? small_ : large_; }

private:
    // Special files are typed by their kind alone: their content is never read (a FIFO's read
    // would block).
    QMimeType MimeTypeOf(const std::string& hostPath, unsigned mode) {
        if (S_ISDIR(mode)) return db_.mimeTypeForName(QStringLiteral("inode/directory"));
        if (S_ISCHR(mode)) return db_.mimeTypeForName(QStringLiteral("inode/chardevice"));
        if (S_ISBLK(mode)) return db_.mimeTypeForName(QStringLiteral("inode/blockdevice"));
        if (S_ISFIFO(mode)) return db_.mimeTypeForName(QStringLiteral("inode/fifo"));
        if (S_ISSOCK(mode)) return db_.mimeTypeForName(QStringLiteral("inode/socket"));
        const QString path = QString::fromStdString(hostPath);
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        // The name's pattern settles the type when exactly one type claims it; only then is
        // the file left unread.
        const QList<QMimeType> byName = db_.mimeTypesForFileName(name);
        if (byName.size() == 1) return byName.front();
        return db_.mimeTypeForFile(path, QMimeDatabase::MatchDefault);
    }

    static std::string IconNameOf(const QMimeType& mime) {
        for (const QString& name : {mime.iconName(), mime.genericIconName()}) {
            const std::string icon = name.toStdString();
            if (!icon.empty() && HasThemeIcon(icon)) return icon;
        }
        return kUnknownIcon;
    }

    int IconIndex(const std::string& iconName) {
        auto found = iconIndexes_.find(iconName);
        if (found != iconIndexes_.end()) return found->second;
        const int index = small_.AddThemeIcon(iconName);
        large_.AddThemeIcon(iconName);
        iconIndexes_.emplace(iconName, index);
        return index;
    }

    QMimeDatabase db_;
    ImageList small_{16, 16};
    ImageList large_{32, 32};
    std::unordered_map<std::string, int> iconIndexes_;
    std::unordered_map<QString, FileType> types_;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

const FileType& FileTypeOf(const std::string& hostPath, unsigned mode) {
    return TheRegistry().TypeOf(hostPath, mode);
}

ImageList& SystemImageList(bool small) { return TheRegistry().List(small); }

}  // namespace shell
