#include "shell/filetypes.h"

#include <sys/stat.h>

#include <QMimeDatabase>
#include <QString>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/icontheme.h"
#include "shell/mimenames.h"

namespace shell {

namespace {

constexpr const char* kUnknownIcon = "application-x-generic";

// Maps keyed by byte strings that a string_view finds without a copy.
struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using ByBytes = std::unordered_map<std::string, T, BytesHash, std::equal_to<>>;

QString FromBytes(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

class Registry {
  public:
    Registry() { IconIndex(kUnknownIcon); }

    const FileType& TypeOf(const std::string& hostPath, unsigned mode) {
        if (!S_ISREG(mode)) return Named(KindOf(mode));
        const std::string_view name = std::string_view(hostPath).substr(hostPath.rfind('/') + 1);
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
    // content is never read. Of several types that claim a name equally, the database's own
    // first choice: the first by name that it knows.
    const FileType* ClaimedType(std::string_view name) {
        if (!matcherBuilt_) {
            matcherBuilt_ = true;
            matcher_ = MimeNameMatcher::ForThisSystem();
            if (matcher_) byMatcherType_.assign(matcher_->TypeNames().size(), nullptr);
        }
        if (!matcher_) {
            // The database reads sources that the matcher does not: asked name by name.
            const QList<QMimeType> types = db_.mimeTypesForFileName(FromBytes(name));
            return types.isEmpty() ? nullptr : &TypeOf(types.front());
        }
        matcher_->Match(name, matched_);
        for (const int type : matched_)
            if (const FileType* known = MatcherType(type)) return known;
        return nullptr;
    }

    // The record of a type the matcher names, null for one the database does not know.
    const FileType* MatcherType(int type) {
        const FileType*& known = byMatcherType_[static_cast<std::size_t>(type)];
        if (known == nullptr) {
            const std::string& name = matcher_->TypeNames()[static_cast<std::size_t>(type)];
            const QMimeType mime = db_.mimeTypeForName(QString::fromLatin1(name));
            known = mime.isValid() ? &TypeOf(mime) : &kNoType;
        }
        return known == &kNoType ? nullptr : known;
    }

    // A name that no pattern claims: its extension in capitals followed by " File", or "File"
    // without one, with the icon of a file of unknown type; one record per extension.
    const FileType& Unclaimed(std::string_view name) {
        const std::size_t dot = name.rfind('.');
        const std::string_view extension =
            dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
        auto found = unclaimed_.find(extension);
        if (found == unclaimed_.end()) {
            const std::string typeName =
                extension.empty() ? "File" : FromBytes(extension).toUpper().toStdString() + " File";
            found =
                unclaimed_.emplace(extension, FileType{typeName, IconIndex(kUnknownIcon)}).first;
        }
        return found->second;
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
    std::unordered_map<QString, FileType> types_;  // by MIME type name
    ByBytes<FileType> unclaimed_;                  // by extension
    std::unique_ptr<MimeNameMatcher> matcher_;     // null where the database must be asked
    bool matcherBuilt_ = false;
    std::vector<const FileType*> byMatcherType_;  // by the matcher's type number, once known
    std::vector<int> matched_;                    // the types that claim the name asked about
    static const FileType kNoType;                // stands for a type the database lacks
};

const FileType Registry::kNoType;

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
