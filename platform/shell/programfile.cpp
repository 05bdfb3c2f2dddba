#include "shell/programfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>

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

bool NameSaysDocument(const std::string& hostPath) {
    gboolean uncertain = FALSE;
    const std::unique_ptr<char, GFree> type(
        g_content_type_guess(hostPath.c_str(), nullptr, 0, &uncertain));
    if (!type || uncertain || g_content_type_is_unknown(type.get())) return false;
    return !g_content_type_is_a(type.get(), "application/x-executable");
}

}  // namespace

bool IsProgramFile(const std::string& hostPath) {
    return HoldsProgram(hostPath) && !NameSaysDocument(hostPath);
}

}  // namespace shell::detail
