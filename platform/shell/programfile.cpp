#include "shell/programfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include <gio/gio.h>

namespace shell::detail {

namespace {

bool HoldsProgram(const std::string& hostPath) {
    // Non-blocking, in case the name has just become a FIFO.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    char head[4] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    return (got >= 2 && std::memcmp(head, "#!", 2) == 0) || (got == 4 && std::memcmp(head,
                                                                                     "\x7f"
                                                                                     "ELF",
                                                                                     4) == 0);
}

struct GFree {
    void operator()(gpointer block) const { g_free(block); }
};

// The name as Windows reads it: trailing dots and blanks are no part of it, so that
// "photo.jpg " and "notes.txt." are the documents they look like.
std::string_view TrimmedAsWindowsDoes(std::string_view name) {
    const std::size_t end = name.find_last_not_of(". ");
    return end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
}

// A control character or a byte that is not part of valid UTF-8 makes a name that no program
// would be given and that the lists show with stand-ins.
bool HoldsControlOrStrayByte(std::string_view name) {
    const auto* bytes = reinterpret_cast<const guchar*>(name.data());
    if (g_utf8_validate(reinterpret_cast<const gchar*>(bytes), static_cast<gssize>(name.size()),
                        nullptr) == FALSE)
        return true;
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// A name without an extension, or with one of a program type in the shared MIME database
// (a type derived from application/x-executable: shell, Python, Perl scripts and the like).
bool IsProgramName(std::string_view hostName) {
    const std::string_view name = TrimmedAsWindowsDoes(hostName);
    if (name.empty() || HoldsControlOrStrayByte(hostName)) return false;
    if (name.find('.') == std::string_view::npos) return true;
    const std::unique_ptr<char, GFree> type(
        g_content_type_guess(std::string(name).c_str(), nullptr, 0, nullptr));
    return type && g_content_type_is_a(type.get(), "application/x-executable");
}

}  // namespace

bool IsProgramFile(const std::string& hostPath) {
    const std::size_t slash = hostPath.find_last_of('/');
    const std::string_view name =
        slash == std::string::npos ? hostPath : std::string_view(hostPath).substr(slash + 1);
    return IsProgramName(name) && HoldsProgram(hostPath);
}

}  // namespace shell::detail
