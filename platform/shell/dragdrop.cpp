#include "shell/dragdrop_host.h"

#include <cstdint>
#include <cstring>
#include <map>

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
std::size_t CutLength(const std::string& name, std::size_t limit) {
    if (name.size() <= limit) return name.size();
    std::size_t length = limit;
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) --length;
    return length;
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
    const std::size_t length = CutLength(name, size - 1);
    std::memcpy(buffer, name.data(), length);
    buffer[length] = '\0';
    return static_cast<win::UINT>(length);
}

void DragFinish(HDROP drop) {
    Table().drops.erase(reinterpret_cast<std::uintptr_t>(drop));
}

void SetAcceptFilesHandler(AcceptFilesHandler handler) {
    Handler() = handler;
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
