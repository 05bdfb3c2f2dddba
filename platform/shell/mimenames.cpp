#include "shell/mimenames.h"

#include <QChar>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

namespace shell {

namespace {

// The cache's bytes, read with every offset checked: a damaged cache is refused, never read
// past its end.
class CacheBytes {
  public:
    explicit CacheBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}

    std::optional<std::uint32_t> U32(std::uint64_t offset) const {
        if (offset + 4 > Size()) return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData()) + offset;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
    }

    std::optional<std::uint32_t> U16(std::uint64_t offset) const {
        const auto both = U32(offset);
        return both ? std::optional<std::uint32_t>(*both >> 16) : std::nullopt;
    }

    // A string ended by NUL, its bytes read as Latin-1 as the database reads them.
    std::optional<QString> Text(std::uint64_t offset) const {
        if (offset >= Size()) return std::nullopt;
        const char* start = bytes_.constData() + offset;
        const void* end = std::memchr(start, '\0', Size() - offset);
        if (end == nullptr) return std::nullopt;
        return QString::fromLatin1(start, static_cast<const char*>(end) - start);
    }

  private:
    std::uint64_t Size() const { return static_cast<std::uint64_t>(bytes_.size()); }

    QByteArray bytes_;
};

// How the database matches a pattern: by its shape, as it sorts them.
enum class Shape { Literal, Suffix, Prefix, Vdr, Anim, Other };

Shape ShapeOf(const QString& pattern) {
    if (pattern.isEmpty()) return Shape::Other;
    const qsizetype stars = pattern.count(QLatin1Char('*'));
    if (!pattern.contains(QLatin1Char('[')) && !pattern.contains(QLatin1Char('?'))) {
        if (stars == 1 && pattern.front() == QLatin1Char('*')) return Shape::Suffix;
        if (stars == 1 && pattern.back() == QLatin1Char('*')) return Shape::Prefix;
        if (stars == 0) return Shape::Literal;
    }
    if (pattern == QLatin1String("[0-9][0-9][0-9].vdr")) return Shape::Vdr;
    if (pattern == QLatin1String("*.anim[1-9j]")) return Shape::Anim;
    return Shape::Other;
}

using Text = std::u16string_view;

Text View(const QString& s) {
    return Text(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

// Wildcard patterns other than a star at one end are matched as the database matches them, by
// a regular expression that ignores letter case. For a name of ASCII letters and a pattern of
// ASCII letters, stars, ? and plain [sets] that comes to a comparison of letters with case
// folded, done here without one.
char16_t AsciiFold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

char16_t AsciiOtherCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c - u'A' + u'a');
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - u'a' + u'A');
    return c;
}

// The length of the unit that opens a glob: a [set] with its brackets, else one letter.
std::size_t UnitLength(Text glob) {
    if (glob.front() != u'[') return 1;
    const std::size_t close = glob.find(u']', glob.size() > 1 && glob[1] == u'!' ? 3 : 2);
    return close != Text::npos ? close + 1 : 1;
}

bool InSet(Text set, char16_t c) {
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (i + 2 < set.size() && set[i + 1] == u'-') {
            if (set[i] <= c && c <= set[i + 2]) return true;
            i += 2;
        } else if (set[i] == c) {
            return true;
        }
    }
    return false;
}

bool UnitMatches(Text unit, char16_t c) {
    if (unit.size() == 1) return unit.front() == u'?' || AsciiFold(unit.front()) == AsciiFold(c);
    const bool negated = unit[1] == u'!';
    const Text set = unit.substr(negated ? 2 : 1, unit.size() - (negated ? 3 : 2));
    return (InSet(set, c) || InSet(set, AsciiOtherCase(c))) != negated;
}

// How many letters a glob without a star matches, or npos for a glob with one.
std::size_t FixedWidth(Text glob) {
    std::size_t width = 0;
    for (; !glob.empty(); glob.remove_prefix(UnitLength(glob)), ++width)
        if (glob.front() == u'*') return Text::npos;
    return width;
}

bool GlobMatches(Text glob, Text name) {
    while (!glob.empty() && glob.front() != u'*') {
        const std::size_t unit = UnitLength(glob);
        if (name.empty() || !UnitMatches(glob.substr(0, unit), name.front())) return false;
        glob.remove_prefix(unit);
        name.remove_prefix(1);
    }
    if (glob.empty()) return name.empty();
    glob.remove_prefix(1);
    // A star with no other after it leaves the name's last letters to what follows it, one a
    // unit: only that one place is tried.
    if (const std::size_t width = FixedWidth(glob); width != Text::npos)
        return width <= name.size() && GlobMatches(glob, name.substr(name.size() - width));
    for (std::size_t skip = 0; skip <= name.size(); ++skip)
        if (GlobMatches(glob, name.substr(skip))) return true;
    return false;
}

// Whether a pattern is within what GlobMatches reads as the database's expression does: ASCII,
// no escapes or slashes, and every [set] closed, not empty, without ^, [ or a reversed range.
bool IsPlainGlob(const QString& pattern) {
    const Text glob = View(pattern);
    for (std::size_t i = 0; i < glob.size(); ++i) {
        const char16_t c = glob[i];
        if (c >= 0x80 || c == u'\\' || c == u'/' || c == u']') return false;
        if (c != u'[') continue;
        const std::size_t unit = UnitLength(glob.substr(i));
        if (unit == 1) return false;
        const bool negated = glob[i + 1] == u'!';
        const Text set = glob.substr(i + (negated ? 2 : 1), unit - (negated ? 3 : 2));
        for (std::size_t j = 0; j < set.size(); ++j) {
            const char16_t s = set[j];
            if (s >= 0x80 || s == u'\\' || s == u'/' || s == u'[' || s == u'^') return false;
            if (j + 2 < set.size() && set[j + 1] == u'-' && set[j] > set[j + 2]) return false;
        }
        i += unit - 1;
    }
    return true;
}

// The name being typed: as given, and in small letters as the database folds it.
struct Name {
    Text exact;
    Text folded;
    bool ascii = true;
    QString qExact;  // for names beyond ASCII, which go to the expressions
    QString qFolded;
};

struct Pattern {
    QString text;  // as it is compared: in small letters unless letter case counts
    int type = 0;
    int weight = 0;
    int length = 0;  // as written in the cache, which ranks matches of equal weight
    bool caseSensitive = false;
    Shape shape = Shape::Other;
    bool plain = false;  // an Other pattern that GlobMatches reads for ASCII names
    std::optional<QRegularExpression> expression;

    bool Matches(const Name& name) const {
        const Text s = caseSensitive ? name.exact : name.folded;
        const Text t = View(text);
        if (t.empty()) return false;
        switch (shape) {
            case Shape::Literal:
                return s == t;
            case Shape::Suffix:
                return s.size() + 1 >= t.size() && s.ends_with(t.substr(1));
            case Shape::Prefix:
                return s.size() + 1 >= t.size() && s.starts_with(t.substr(0, t.size() - 1));
            case Shape::Vdr:
                return s.size() == 7 && QChar(s[0]).isDigit() && QChar(s[1]).isDigit() &&
                       QChar(s[2]).isDigit() && s.substr(3) == u".vdr";
            case Shape::Anim: {
                if (s.size() < 6) return false;
                const char16_t last = s.back();
                return ((QChar(last).isDigit() && last != u'0') || last == u'j') &&
                       s.substr(s.size() - 6, 5) == u".anim";
            }
            case Shape::Other:
                if (name.ascii && plain) return GlobMatches(t, s);
                return expression->match(caseSensitive ? name.qExact : name.qFolded).hasMatch();
        }
        return false;
    }
};

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(Text s) const { return std::hash<Text>{}(s); }
};
using Literals = std::unordered_map<std::u16string, std::vector<int>, TextHash, std::equal_to<>>;

// A list of patterns in the cache's order; those that are a whole name are found by lookup.
struct PatternList {
    std::vector<Pattern> patterns;
    Literals folded;  // indexes of literal names that ignore letter case, by their small letters
    Literals exact;   // indexes of literal names whose letter case counts
    std::vector<int> others;

    void Index() {
        for (int i = 0; i < static_cast<int>(patterns.size()); ++i) {
            const Pattern& p = patterns[static_cast<std::size_t>(i)];
            if (p.shape != Shape::Literal) {
                others.push_back(i);
                continue;
            }
            const Text text = View(p.text);
            (p.caseSensitive ? exact : folded)[std::u16string(text)].push_back(i);
        }
    }
};

// A node of the tree of name endings, read from the last letter back; a child whose letter
// is 0 is a leaf that names a type.
struct TreeNode {
    std::uint32_t letter = 0;  // as stored; compared as one UTF-16 unit
    std::uint32_t first = 0;   // children, in nodes
    std::uint32_t count = 0;
    int type = 0;  // of a leaf
    int weight = 0;
    bool caseSensitive = false;
};

struct Folder {
    PatternList literals;
    PatternList globs;
    std::vector<TreeNode> nodes;
    std::uint32_t firstRoot = 0;
    std::uint32_t roots = 0;
};

// The best matches so far, ranked as the database ranks them: by weight, then by the length of
// the pattern; a type once passed over for a weightier match is not taken later.
struct Matches {
    std::vector<int> best;
    std::vector<int> seen;
    int weight = 0;
    int length = 0;

    void Clear() {
        best.clear();
        seen.clear();
        weight = 0;
        length = 0;
    }

    void Add(int type, int typeWeight, int patternLength) {
        if (std::find(seen.begin(), seen.end(), type) != seen.end()) return;
        if (typeWeight < weight) {
            seen.push_back(type);
            return;
        }
        bool replace = typeWeight > weight;
        if (!replace) {
            if (patternLength < length) return;
            replace = patternLength > length;
        }
        if (replace) {
            best.clear();
            length = patternLength;
            weight = typeWeight;
        }
        if (std::find(best.begin(), best.end(), type) == best.end()) {
            best.push_back(type);
            seen.push_back(type);
        }
    }
};

// Reads one folder's cache; the type names it meets are numbered in names.
class CacheReader {
  public:
    CacheReader(const CacheBytes& bytes, std::map<QString, int>& names)
        : bytes_(bytes), names_(names) {}

    std::optional<Folder> Read() {
        const auto major = bytes_.U16(0);
        const auto minor = bytes_.U16(2);
        if (!major || !minor || *major != 1 || *minor < 1 || *minor > 2) return std::nullopt;
        const auto literals = bytes_.U32(12);
        const auto tree = bytes_.U32(16);
        const auto globs = bytes_.U32(20);
        if (!literals || !tree || !globs) return std::nullopt;
        Folder folder;
        const auto roots = bytes_.U32(*tree);
        const auto firstRoot = bytes_.U32(std::uint64_t{*tree} + 4);
        if (!ReadList(*literals, folder.literals) || !ReadList(*globs, folder.globs) || !roots ||
            !firstRoot)
            return std::nullopt;
        const auto first = ReadNodes(*firstRoot, *roots, 0, folder.nodes);
        if (!first) return std::nullopt;
        folder.firstRoot = *first;
        folder.roots = *roots;
        return folder;
    }

  private:
    static constexpr std::uint32_t kMaxEntries = 1u << 20;
    static constexpr int kMaxDepth = 256;

    std::optional<int> Type(std::uint32_t offset) {
        auto name = bytes_.Text(offset);
        if (!name) return std::nullopt;
        return names_.emplace(*name, static_cast<int>(names_.size())).first->second;
    }

    bool ReadList(std::uint32_t offset, PatternList& list) {
        const auto count = bytes_.U32(offset);
        if (!count || *count > kMaxEntries) return false;
        for (std::uint32_t i = 0; i < *count; ++i) {
            const std::uint64_t entry = std::uint64_t{offset} + 4 + 12 * std::uint64_t{i};
            const auto patternOffset = bytes_.U32(entry);
            const auto typeOffset = bytes_.U32(entry + 4);
            const auto flags = bytes_.U32(entry + 8);
            if (!patternOffset || !typeOffset || !flags) return false;
            const auto written = bytes_.Text(*patternOffset);
            const auto type = Type(*typeOffset);
            if (!written || !type) return false;
            Pattern p;
            p.caseSensitive = (*flags & 0x100) != 0;
            p.text = p.caseSensitive ? *written : written->toLower();
            p.type = *type;
            p.weight = static_cast<int>(*flags & 0xff);
            p.length = static_cast<int>(written->size());
            p.shape = ShapeOf(p.text);
            if (p.shape == Shape::Other) {
                p.plain = IsPlainGlob(p.text);
                p.expression = QRegularExpression::fromWildcard(p.text);
            }
            list.patterns.push_back(std::move(p));
        }
        list.Index();
        return true;
    }

    // Places count nodes read at offset side by side in nodes, their children after them;
    // returns where they begin.
    std::optional<std::uint32_t> ReadNodes(std::uint32_t offset, std::uint32_t count, int depth,
                                           std::vector<TreeNode>& nodes) {
        if (depth > kMaxDepth || count > kMaxEntries || nodes.size() + count > kMaxEntries)
            return std::nullopt;
        const auto first = static_cast<std::uint32_t>(nodes.size());
        nodes.resize(nodes.size() + count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t at = std::uint64_t{offset} + 12 * std::uint64_t{i};
            const auto letter = bytes_.U32(at);
            const auto second = bytes_.U32(at + 4);
            const auto third = bytes_.U32(at + 8);
            if (!letter || !second || !third) return std::nullopt;
            TreeNode node;
            node.letter = *letter;
            if (*letter == 0) {
                const auto type = Type(*second);
                if (!type) return std::nullopt;
                node.type = *type;
                node.weight = static_cast<int>(*third & 0xff);
                node.caseSensitive = (*third & 0x100) != 0;
            } else {
                const auto children = ReadNodes(*third, *second, depth + 1, nodes);
                if (!children) return std::nullopt;
                node.first = *children;
                node.count = *second;
            }
            nodes[first + i] = node;
        }
        return first;
    }

    const CacheBytes& bytes_;
    std::map<QString, int>& names_;
};

// Finds the longest ending of the name, read back from letter at, that the tree holds with a
// type to give, and adds those types; the name's first letter opens no ending of its own.
bool MatchEnding(const Folder& folder, std::uint32_t first, std::uint32_t count, Text name,
                 std::ptrdiff_t at, bool anyCase, Matches& matches) {
    const char16_t letter = name[static_cast<std::size_t>(at)];
    std::ptrdiff_t low = 0;
    std::ptrdiff_t high = static_cast<std::ptrdiff_t>(count) - 1;
    while (low <= high) {
        const std::ptrdiff_t mid = (low + high) / 2;
        const TreeNode& node = folder.nodes[first + static_cast<std::size_t>(mid)];
        const auto stored = static_cast<char16_t>(node.letter);
        if (stored < letter) {
            low = mid + 1;
        } else if (stored > letter) {
            high = mid - 1;
        } else {
            --at;
            bool found =
                at > 0 && MatchEnding(folder, node.first, node.count, name, at, anyCase, matches);
            if (found) return true;
            // Leaves come first among the children; all those of this ending count.
            for (std::uint32_t i = 0; i < node.count; ++i) {
                const TreeNode& leaf = folder.nodes[node.first + i];
                if (leaf.letter != 0) break;
                if (!anyCase && leaf.caseSensitive) continue;
                matches.Add(leaf.type, leaf.weight, static_cast<int>(name.size()) - at);
                found = true;
            }
            return found;
        }
    }
    return false;
}

}  // namespace

struct MimeNameMatcher::Data {
    std::vector<Folder> folders;
    std::vector<std::string> typeNames;
    // What one match works with, kept between names; one thread matches at a time.
    mutable Matches matches;
    mutable std::vector<int> hits;
    mutable std::u16string exact;
    mutable std::u16string folded;

    void MatchList(const PatternList& list, const Name& name) const {
        hits.clear();
        if (const auto found = list.folded.find(name.folded); found != list.folded.end())
            hits.insert(hits.end(), found->second.begin(), found->second.end());
        if (const auto found = list.exact.find(name.exact); found != list.exact.end())
            hits.insert(hits.end(), found->second.begin(), found->second.end());
        for (const int i : list.others)
            if (list.patterns[static_cast<std::size_t>(i)].Matches(name)) hits.push_back(i);
        // In the cache's order, as the database meets them.
        std::sort(hits.begin(), hits.end());
        for (const int i : hits) {
            const Pattern& p = list.patterns[static_cast<std::size_t>(i)];
            matches.Add(p.type, p.weight, p.length);
        }
    }
};

MimeNameMatcher::MimeNameMatcher(std::unique_ptr<Data> data) : data_(std::move(data)) {}

MimeNameMatcher::~MimeNameMatcher() = default;

std::unique_ptr<MimeNameMatcher> MimeNameMatcher::FromFolders(
    const std::vector<std::string>& folders) {
    auto data = std::make_unique<Data>();
    std::map<QString, int> names;
    for (const std::string& folder : folders) {
        QFile file(QString::fromStdString(folder) + QStringLiteral("/mime.cache"));
        if (!file.open(QIODevice::ReadOnly)) return nullptr;
        const CacheBytes bytes(file.readAll());
        auto read = CacheReader(bytes, names).Read();
        if (!read) return nullptr;
        data->folders.push_back(std::move(*read));
    }
    // Types are numbered in the order of their names, so that sorted numbers are sorted names.
    std::vector<int> renumbered(names.size());
    for (const auto& [name, number] : names) {
        renumbered[static_cast<std::size_t>(number)] = static_cast<int>(data->typeNames.size());
        data->typeNames.push_back(name.toStdString());
    }
    for (Folder& folder : data->folders) {
        for (PatternList* list : {&folder.literals, &folder.globs})
            for (Pattern& p : list->patterns) p.type = renumbered[static_cast<std::size_t>(p.type)];
        for (TreeNode& node : folder.nodes)
            if (node.letter == 0) node.type = renumbered[static_cast<std::size_t>(node.type)];
    }
    return std::unique_ptr<MimeNameMatcher>(new MimeNameMatcher(std::move(data)));
}

std::unique_ptr<MimeNameMatcher> MimeNameMatcher::ForThisSystem() {
    if (!qEnvironmentVariableIsEmpty("QT_NO_MIME_CACHE")) return nullptr;
    const QStringList found =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                                  QStandardPaths::LocateDirectory);
    std::vector<std::string> folders;
    bool freedesktop = false;
    for (const QString& folder : found) {
        folders.push_back(folder.toStdString());
        freedesktop = freedesktop ||
                      QFileInfo::exists(folder + QStringLiteral("/packages/freedesktop.org.xml"));
    }
    // Without the shared database's own types the database falls back to a copy of its own.
    if (!freedesktop) return nullptr;
    return FromFolders(folders);
}

void MimeNameMatcher::Match(std::string_view name, std::vector<int>& types) const {
    types.clear();
    if (name.empty()) return;
    Data& d = *data_;
    Name n;
    n.ascii = std::all_of(name.begin(), name.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (n.ascii) {
        // Widened in place, in buffers kept between names.
        d.exact.resize(name.size());
        d.folded.resize(name.size());
        for (std::size_t i = 0; i < name.size(); ++i) {
            d.exact[i] = static_cast<char16_t>(name[i]);
            d.folded[i] = AsciiFold(d.exact[i]);
        }
        n.exact = d.exact;
        n.folded = d.folded;
    } else {
        n.qExact = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        n.qFolded = n.qExact.toLower();
        n.exact = View(n.qExact);
        n.folded = View(n.qFolded);
    }
    // Literal names first; then the tree of endings, with letter case folded and then as given;
    // then the other patterns; each only while nothing has matched, folder after folder.
    Matches& m = d.matches;
    m.Clear();
    for (const Folder& folder : d.folders) {
        d.MatchList(folder.literals, n);
        if (m.best.empty()) {
            MatchEnding(folder, folder.firstRoot, folder.roots, n.folded,
                        static_cast<std::ptrdiff_t>(n.folded.size()) - 1, false, m);
            if (m.best.empty())
                MatchEnding(folder, folder.firstRoot, folder.roots, n.exact,
                            static_cast<std::ptrdiff_t>(n.exact.size()) - 1, true, m);
        }
        if (m.best.empty()) d.MatchList(folder.globs, n);
    }
    types = m.best;
    std::sort(types.begin(), types.end());
}

const std::vector<std::string>& MimeNameMatcher::TypeNames() const {
    return data_->typeNames;
}

}  // namespace shell
