#include "shell/dragdrop_host.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>

#include "win/drives.h"

namespace shell {

namespace {

// Drops are known by a number that is never used again, so that a stale or doubly released
// handle finds nothing instead of freed memory.
struct DropTable {
    std::map<std::uintptr_t, std::vector<std::string>> drops;
    std::uintptr_t lastId = 0;
};

DropTable& Table() {
    static DropTable table;
    return table;
}

AcceptFilesHandler& Handler() {
    static AcceptFilesHandler handler = nullptr;
    return handler;
}

const std::vector<std::string>* FindDrop(HDROP drop) {
    const auto& drops = Table().drops;
    const auto it = drops.find(reinterpret_cast<std::uintptr_t>(drop));
    return it == drops.end() ? nullptr : &it->second;
}

// The longest prefix of name that fits in limit bytes and does not end inside a UTF-8 character.
std::size_t CutLength(std::string_view name, std::size_t limit) {
    if (name.size() <= limit) return name.size();
    std::size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
    return length;
}

// Marks a name that was too long for the buffer: no Windows name holds it, so no lookup finds a
// file by the marked name, and no file search takes it for a wildcard.
constexpr char kCutMark = '|';

// A name too long for limit bytes, as it goes into the buffer. Cut short, it could name another
// file, one that exists; so it becomes a name that names none: as much of its beginning as
// fits, the mark, and its extension, which a program that goes by the extension still sees.
std::string NameThatDoesNotFit(std::string_view name, std::size_t limit) {
    if (limit == 0) return {};
    const std::size_t dot = name.find_last_of(".\\:");
    std::string_view extension;
    if (dot != std::string_view::npos && name[dot] == '.') extension = name.substr(dot);
    if (extension.size() + 1 > limit) extension = {};
    std::string marked(name.substr(0, CutLength(name, limit - 1 - extension.size())));
    marked += kCutMark;
    marked += extension;
    return marked;
}

// "%41" and the like become their bytes; a '%' without two hex digits stays as it is.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// The host path that a file URI names on this machine: file:///path, file://localhost/path or
// file:/path. std::nullopt for any other URI.
std::optional<std::string> LocalFileOf(std::string_view uri) {
    constexpr std::string_view kScheme = "file:";
    if (uri.size() < kScheme.size() || strncasecmp(uri.data(), kScheme.data(), kScheme.size()) != 0)
        return std::nullopt;
    std::string_view rest = uri.substr(kScheme.size());
    rest = rest.substr(0, rest.find_first_of("?#"));  // a query or fragment is no part of a name
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        const bool localhost = host.size() == 9 && strncasecmp(host.data(), "localhost", 9) == 0;
        if (!host.empty() && !localhost) return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/')) return std::nullopt;
    std::string path = PercentDecoded(rest);
    if (path.find('\0') != std::string::npos) return std::nullopt;  // no host name holds a NUL
    return path;
}

}  // namespace

void DragAcceptFiles(win::HWND window, win::BOOL accept) {
    if (Handler() != nullptr) Handler()(window, accept != win::FALSE);
}

win::UINT DragQueryFileA(HDROP drop, win::UINT file, win::LPSTR buffer, win::UINT size) {
    const std::vector<std::string>* names = FindDrop(drop);
    if (file == 0xFFFFFFFF) return names == nullptr ? 0 : static_cast<win::UINT>(names->size());
    if (names == nullptr || file >= names->size()) {
        if (buffer != nullptr && size > 0) buffer[0] = '\0';
        return 0;
    }
    const std::string& name = (*names)[file];
    if (buffer == nullptr) return static_cast<win::UINT>(name.size());
    if (size == 0) return 0;
    const std::size_t limit = size - 1;
    const std::string marked = name.size() > limit ? NameThatDoesNotFit(name, limit) : name;
    std::memcpy(buffer, marked.data(), marked.size());
    buffer[marked.size()] = '\0';
    return static_cast<win::UINT>(marked.size());
}

void DragFinish(HDROP drop) {
    Table().drops.erase(reinterpret_cast<std::uintptr_t>(drop));
}

void SetAcceptFilesHandler(AcceptFilesHandler handler) {
    Handler() = handler;
}

std::vector<std::string> LocalFilesOfUriList(std::string_view uriList) {
    std::vector<std::string> paths;
    std::size_t i = 0;
    while (i < uriList.size()) {
        const std::size_t end = std::min(uriList.find_first_of("\r\n", i), uriList.size());
        const std::string_view line = uriList.substr(i, end - i);
        i = end + 1;
        if (line.empty() || line.front() == '#') continue;  // blank, or a comment
        if (auto path = LocalFileOf(line)) paths.push_back(std::move(*path));
    }
    return paths;
}

std::vector<std::string> DroppedFileNames(const std::vector<std::string>& hostPaths) {
    std::vector<std::string> names;
    for (std::string hostPath : hostPaths) {
        // A folder comes as ".../name/"; its Windows name has no trailing backslash.
        while (hostPath.size() > 1 && hostPath.back() == '/') hostPath.pop_back();
        if (auto name = win::ToWindowsPath(hostPath)) names.push_back(std::move(*name));
    }
    return names;
}

HDROP CreateDrop(std::vector<std::string> names) {
    DropTable& table = Table();
    const std::uintptr_t id = ++table.lastId;
    table.drops.emplace(id, std::move(names));
    return reinterpret_cast<HDROP>(id);
}

std::size_t LiveDrops() {
    return Table().drops.size();
}

}  // namespace shell
