#include "shell/filetypes.h"

#include <sys/stat.h>

#include <QMimeDatabase>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <unordered_map>

#include "shell/icontheme.h"

namespace shell {

namespace {

constexpr const char* kUnknownIcon = "application-x-generic";

class Registry {
  public:
    Registry() { IconIndex(kUnknownIcon); }

    const FileType& TypeOf(const std::string& hostPath, unsigned mode) {
        if (!S_ISREG(mode)) return Named(KindOf(mode));
        const QString path = QString::fromStdString(hostPath);
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (const FileType* claimed = ClaimedType(name)) return *claimed;
        // A program gets a program's type and icon; its mode, already at hand, tells it.
        if ((mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0)
            return Named(QStringLiteral("application/x-executable"));
        return Unclaimed(name);
    }

    ImageList& List(bool small) { return small ? small_ : large_; }

  private:
    // Entries other than plain files are typed by their kind alone.
    static QString KindOf(unsigned mode) {
        if (S_ISDIR(mode)) return QStringLiteral("inode/directory");
        if (S_ISCHR(mode)) return QStringLiteral("inode/chardevice");
        if (S_ISBLK(mode)) return QStringLiteral("inode/blockdevice");
        if (S_ISFIFO(mode)) return QStringLiteral("inode/fifo");
        return QStringLiteral("inode/socket");
    }

    const FileType& Named(const QString& mimeName) { return TypeOf(db_.mimeTypeForName(mimeName)); }

    const FileType& TypeOf(const QMimeType& mime) {
        auto found = types_.find(mime.name());
        if (found != types_.end()) return found->second;
        FileType type{mime.comment().toStdString(), IconIndex(IconNameOf(mime))};
        return types_.emplace(mime.name(), std::move(type)).first->second;
    }

    // The type that the database's patterns give a name, or null when none claims it; a file's
    // content is never read. Most patterns are "*.ext", which look at the name from its first
    // dot on, so a name that no other pattern could match is typed once per such tail: a
    // folder of many files costs one database query per kind of file.
    const FileType* ClaimedType(const QString& name) {
        QString key = name;
        if (!OtherPatternMayMatch(name)) {
            const qsizetype dot = name.indexOf(QLatin1Char('.'));
            if (dot < 0) return nullptr;  // no "*.ext" pattern can match
            key = name.mid(dot);
        }
        auto found = claimed_.find(key);
        if (found == claimed_.end()) {
            // Of several types that claim a name equally, the database's own first choice.
            const QList<QMimeType> types = db_.mimeTypesForFileName(name);
            found =
                claimed_.emplace(std::move(key), types.isEmpty() ? nullptr : &TypeOf(types.front()))
                    .first;
        }
        return found->second;
    }

    // A name that no pattern claims: its extension in capitals followed by " File", or "File"
    // without one, with the icon of a file of unknown type; one record per extension.
    const FileType& Unclaimed(const QString& name) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toUpper();
        auto found = unclaimed_.find(extension);
        if (found == unclaimed_.end()) {
            const std::string typeName =
                extension.isEmpty() ? "File" : extension.toStdString() + " File";
            found =
                unclaimed_.emplace(extension, FileType{typeName, IconIndex(kUnknownIcon)}).first;
        }
        return found->second;
    }

    // Whether a pattern other than "*.ext" matches the name, letter case ignored (so that no
    // case-sensitive pattern is missed). The few such patterns are tried as one expression.
    bool OtherPatternMayMatch(const QString& name) {
        if (!otherPatternsRead_) {
            otherPatternsRead_ = true;
            QStringList alternatives;
            for (const QMimeType& type : db_.allMimeTypes()) {
                for (const QString& glob : type.globPatterns()) {
                    if (!IsExtensionPattern(glob))
                        alternatives << QRegularExpression::wildcardToRegularExpression(glob);
                }
            }
            otherPatterns_ = QRegularExpression(alternatives.join(QLatin1Char('|')),
                                                QRegularExpression::CaseInsensitiveOption);
            otherPatterns_.optimize();
        }
        return otherPatterns_.match(name).hasMatch();
    }

    static bool IsExtensionPattern(const QString& glob) {
        if (!glob.startsWith(QStringLiteral("*.")) || glob.size() < 3) return false;
        for (qsizetype i = 2; i < glob.size(); ++i) {
            const QChar c = glob[i];
            if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
                return false;
        }
        return true;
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
    std::unordered_map<QString, FileType> types_;           // by MIME type name
    std::unordered_map<QString, const FileType*> claimed_;  // by name tail or whole name
    std::unordered_map<QString, FileType> unclaimed_;       // by extension
    QRegularExpression otherPatterns_;
    bool otherPatternsRead_ = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

const FileType& FileTypeOf(const std::string& hostPath, unsigned mode) {
    return TheRegistry().TypeOf(hostPath, mode);
}

ImageList& SystemImageList(bool small) {
    return TheRegistry().List(small);
}

}  // namespace shell
