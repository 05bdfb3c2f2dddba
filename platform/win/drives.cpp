/*
 * Builds the process's drive table from KESTROW_DRIVES when that is set, else from the text of
 * /proc/self/mounts. The table is loaded on first use into a function-local static. FindDrive,
 * DriveOfHostPath and CurrentDrive all read that one table. ReloadDrives assigns a new vector, so
 * a Drive pointer returned earlier does not outlive a reload.
 */
#include "win/drives.h"
#include "win/ascii.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace win {

namespace {

std::string WithoutTrailingSlash(std::string root) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

// Roots are kept in canonical form, so that the current directory (which the kernel gives
// canonical) finds its drive even when the table names a folder through a symbolic link.
std::string Canonical(const std::string& root) {
    char resolved[PATH_MAX];
    // When realpath fails, for instance on a folder that does not exist, the root is kept as
    // written.
    if (::realpath(root.c_str(), resolved) != nullptr) return resolved;
    return root;
}

void SortByLetter(std::vector<Drive>& drives) {
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
}

// /proc/self/mounts writes space, tab, newline and backslash as \ooo.
std::string DecodeMountField(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // An escape needs all three octal digits present: "\040" gives 0*64 + 4*8 + 0 = 32, a
        // space, so "/media/my\040disk" becomes "/media/my disk"; anything else is copied byte by
        // byte.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 +
                                         (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool IsRemovableMountPoint(const std::string& dir) {
    for (const std::string_view base : {"/media/", "/run/media/", "/mnt/"}) {
        // Something must follow the base, so only folders below these places count, never the
        // bases themselves.
        if (dir.size() > base.size() && dir.compare(0, base.size(), base) == 0) return true;
    }
    return false;
}

std::vector<Drive> LoadTable() {
    // When the variable is set, its table replaces the mounts entirely, including C.
    if (const char* spec = std::getenv("KESTROW_DRIVES")) return ParseDriveTable(spec);
    std::ifstream mounts("/proc/self/mounts");
    std::ostringstream text;
    text << mounts.rdbuf();
    return DefaultDrives(text.str());
}

std::vector<Drive>& Table() {
    static std::vector<Drive> table = LoadTable();
    return table;
}

}  // namespace

std::vector<Drive> ParseDriveTable(std::string_view spec) {
    std::vector<Drive> drives;
    while (!spec.empty()) {
        // With no ';' left, find gives npos, and min turns that into the whole rest.
        const std::size_t end = std::min(spec.find(';'), spec.size());
        const std::string_view entry = spec.substr(0, end);
        spec.remove_prefix(std::min(end + 1, spec.size()));
        // An entry needs a letter, '=' and an absolute folder; "C=" and "1=/x" are skipped.
        if (entry.size() < 3 || !IsAsciiLetter(entry[0]) || entry[1] != '=' || entry[2] != '/')
            continue;
        const char letter = AsciiUpper(entry[0]);
        // A later entry for a letter replaces an earlier one: "C=/a;C=/b" keeps /b.
        std::erase_if(drives, [letter](const Drive& d) { return d.letter == letter; });
        drives.push_back({letter, Canonical(WithoutTrailingSlash(std::string(entry.substr(2))))});
    }
    SortByLetter(drives);
    return drives;
}

std::vector<Drive> DefaultDrives(std::string_view mountsText) {
    std::vector<Drive> drives{{'C', "/"}};
    char next = 'D';
    std::istringstream lines{std::string(mountsText)};
    std::string line;
    // Letters stop at Z; mounts beyond that get no drive.
    while (next <= 'Z' && std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, dir;
        if (!(fields >> device >> dir)) continue;
        dir = WithoutTrailingSlash(DecodeMountField(dir));
        if (!IsRemovableMountPoint(dir)) continue;
        if (std::any_of(drives.begin(), drives.end(),
                        [&](const Drive& d) { return d.root == dir; }))
            continue;  // a filesystem mounted over another at the same place keeps one letter
        drives.push_back({next++, dir});
    }
    return drives;
}

const std::vector<Drive>& Drives() {
    return Table();
}

void ReloadDrives() {
    Table() = LoadTable();
}

const Drive* FindDrive(char letter) {
    letter = AsciiUpper(letter);
    for (const Drive& d : Table()) {
        if (d.letter == letter) return &d;
    }
    return nullptr;
}

// The drive with the longest root wins: with "/" and "/media/x", "/media/x/a" goes to the latter.
// The '/' boundary check keeps root "/mnt/usb" from holding "/mnt/usb2".
const Drive* DriveOfHostPath(std::string_view hostPath) {
    const Drive* best = nullptr;
    for (const Drive& d : Table()) {
        const std::string& root = d.root;
        const bool holds =
            root == "/" ? !hostPath.empty() && hostPath.front() == '/'
                        : hostPath.starts_with(root) &&
                              (hostPath.size() == root.size() || hostPath[root.size()] == '/');
        if (holds && (best == nullptr || root.size() > best->root.size())) best = &d;
    }
    return best;
}

char CurrentDrive() {
    char cwd[PATH_MAX];
    // When the current directory cannot be read, the result is 0, the same as lying on no drive.
    if (::getcwd(cwd, sizeof cwd) == nullptr) return 0;
    const Drive* d = DriveOfHostPath(cwd);
    return d != nullptr ? d->letter : 0;
}

}  // namespace win
