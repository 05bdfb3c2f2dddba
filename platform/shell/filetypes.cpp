#include "shell/filetypes.h"

#include <sys/stat.h>

#include <QMimeDatabase>
#include <QString>
#include <bitset>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "shell/icontheme.h"
#include "win/ascii.h"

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

// The length of the unit that opens a glob: a [set] with its brackets, else one byte (a
// letter, ? or *; a [ that no ] closes is a letter).
std::size_t UnitLength(std::string_view glob) {
    const std::size_t close = glob.front() == '[' ? glob.find(']', 2) : std::string_view::npos;
    return close != std::string_view::npos ? close + 1 : 1;
}

// Whether a unit other than * (a letter, ?, [set] with ranges, [!set]) matches a byte.
bool UnitMatches(std::string_view unit, char c) {
    if (unit.size() == 1) return unit.front() == '?' || unit.front() == c;
    const std::size_t close = unit.size() - 1;
    const bool negated = unit[1] == '!';
    bool in = false;
    for (std::size_t i = negated ? 2 : 1; i < close; ++i) {
        if (i + 2 < close && unit[i + 1] == '-') {
            in = in || (unit[i] <= c && c <= unit[i + 2]);
            i += 2;
        } else {
            in = in || unit[i] == c;
        }
    }
    return in != negated;
}

// How many bytes of a name a glob without stars matches (one per unit), or npos for a glob
// with a star.
std::size_t FixedWidth(std::string_view glob) {
    std::size_t width = 0;
    for (; !glob.empty(); glob.remove_prefix(UnitLength(glob)), ++width)
        if (glob.front() == '*') return std::string_view::npos;
    return width;
}

// Whether a glob (*, ?, [set] with ranges, [!set]) matches all of a name, byte by byte.
bool GlobMatches(std::string_view glob, std::string_view name) {
    if (glob.empty()) return name.empty();
    if (glob.front() == '*') {
        // A star followed by no other can only leave the name's last bytes to what follows it;
        // most patterns are so, and this keeps them from being tried at every position.
        const std::size_t width = FixedWidth(glob.substr(1));
        if (width != std::string_view::npos)
            return width <= name.size() &&
                   GlobMatches(glob.substr(1), name.substr(name.size() - width));
        const std::string_view rest = glob.substr(1);
        const bool letter = UnitLength(rest) == 1 && rest.front() != '?' && rest.front() != '*';
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            // What follows the star can only begin where its letter stands.
            if (letter && (skip = name.find(rest.front(), skip)) == std::string_view::npos) break;
            if (GlobMatches(rest, name.substr(skip))) return true;
        }
        return false;
    }
    if (name.empty()) return false;
    const std::size_t unit = UnitLength(glob);
    return UnitMatches(glob.substr(0, unit), name.front()) &&
           GlobMatches(glob.substr(unit), name.substr(1));
}

// A glob with the bytes that a name it matches may begin and end with: a name is mostly ruled
// out by these before the glob is tried.
class NameGlob {
  public:
    explicit NameGlob(std::string glob) : glob_(std::move(glob)) {
        std::string_view first;
        std::string_view last;
        for (std::string_view rest = glob_; !rest.empty(); rest.remove_prefix(last.size())) {
            last = rest.substr(0, UnitLength(rest));
            if (first.empty()) first = last;
        }
        Allow(first, firstBytes_);
        Allow(last, lastBytes_);
    }

    bool Matches(std::string_view name) const {
        if (name.empty()) return GlobMatches(glob_, name);
        return firstBytes_[Byte(name.front())] && lastBytes_[Byte(name.back())] &&
               GlobMatches(glob_, name);
    }

  private:
    static std::size_t Byte(char c) { return static_cast<unsigned char>(c); }

    static void Allow(std::string_view unit, std::bitset<256>& bytes) {
        if (unit.empty() || unit == "*") {
            bytes.set();
            return;
        }
        for (int b = 0; b < 256; ++b)
            bytes[static_cast<std::size_t>(b)] = UnitMatches(unit, static_cast<char>(b));
    }

    std::string glob_;
    std::bitset<256> firstBytes_;
    std::bitset<256> lastBytes_;
};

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
    // content is never read. Most patterns are "*.ext", which look at the name from its first
    // dot on, so a name that no other pattern could match is typed once per such tail: a
    // folder of many files costs one database query per kind of file.
    const FileType* ClaimedType(std::string_view name) {
        std::string_view key = name;
        if (!OtherPatternMayMatch(name)) {
            const std::size_t dot = name.find('.');
            if (dot == std::string_view::npos) return nullptr;  // no "*.ext" pattern can match
            key = name.substr(dot);
        }
        auto found = claimed_.find(key);
        if (found == claimed_.end()) {
            // Of several types that claim a name equally, the database's own first choice.
            const QList<QMimeType> types = db_.mimeTypesForFileName(FromBytes(name));
            found = claimed_.emplace(key, types.isEmpty() ? nullptr : &TypeOf(types.front())).first;
        }
        return found->second;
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

    // Whether a pattern other than "*.ext" matches the name, letter case ignored (so that no
    // case-sensitive pattern is missed): a literal name such as "makefile", or one of the few
    // other wildcard patterns.
    bool OtherPatternMayMatch(std::string_view name) {
        if (!otherPatternsRead_) ReadOtherPatterns();
        // Asked once per listed file: the small letters go into a buffer kept for the purpose.
        lower_.assign(name);
        for (char& c : lower_) c = win::AsciiLower(c);
        if (literalNames_.contains(lower_)) return true;
        for (const NameGlob& glob : otherGlobs_)
            if (glob.Matches(lower_)) return true;
        return false;
    }

    void ReadOtherPatterns() {
        otherPatternsRead_ = true;
        for (const QMimeType& type : db_.allMimeTypes()) {
            for (const QString& glob : type.globPatterns()) {
                if (glob.isEmpty() || IsExtensionPattern(glob)) continue;
                const std::string lower = win::AsciiLower(glob.toStdString());
                if (lower.find_first_of("*?[") == std::string::npos)
                    literalNames_.insert(lower);
                else
                    otherGlobs_.emplace_back(lower);
            }
        }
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
    std::unordered_map<QString, FileType> types_;   // by MIME type name
    ByBytes<const FileType*> claimed_;              // by name tail or whole name
    ByBytes<FileType> unclaimed_;                   // by extension
    std::unordered_set<std::string> literalNames_;  // in small letters
    std::vector<NameGlob> otherGlobs_;              // in small letters
    std::string lower_;                             // the name asked about, in small letters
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
