#include "shell/filetypes.h"

#include <sys/stat.h>

#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStringList>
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
        const QList<QMimeType> byName = TypesByName(name);
        if (byName.size() == 1) return byName.front();
        // Several types claim the name: the content chooses among them. None does: the content
        // alone decides, and the patterns need not be tried again.
        return db_.mimeTypeForFile(path, byName.isEmpty() ? QMimeDatabase::MatchContent
                                                          : QMimeDatabase::MatchDefault);
    }

    // The types that claim a name by its patterns. Most patterns are "*.ext", which look at the
    // name from its first dot on; a name that no other pattern could match is typed once per
    // such tail, so that a folder of many files costs one database query per kind of file.
    QList<QMimeType> TypesByName(const QString& name) {
        if (OtherPatternMayMatch(name)) return db_.mimeTypesForFileName(name);
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot < 0) return {};  // no "*.ext" pattern can match
        const QString tail = name.mid(dot);
        auto found = typesByTail_.find(tail);
        if (found == typesByTail_.end())
            found = typesByTail_.emplace(tail, db_.mimeTypesForFileName(name)).first;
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
            if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[')) return false;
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
    std::unordered_map<QString, FileType> types_;
    std::unordered_map<QString, QList<QMimeType>> typesByTail_;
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

ImageList& SystemImageList(bool small) { return TheRegistry().List(small); }

}  // namespace shell
