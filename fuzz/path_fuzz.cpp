// Windows path translation both ways. The input is taken as a Windows path, as a host path on
// drive C:, and as one name in either form. Every host name has a Windows name, valid UTF-8
// without a control character, that comes back as that host name, unless it already holds a
// stand-in; a Windows name that has a host form is that host name's one Windows name.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unicode/utf8.h>

#include "sandbox.h"
#include "win/drives.h"
#include "win/fileapi.h"
#include "win/names.h"

namespace {

// True when every character is well-formed UTF-8 and none is a control character.
bool IsValidUtf8WithoutControls(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0x20) return false;
    }
    return true;
}

// A private-use character U+F000 + b that stands for a byte b in Windows names: a control, one
// of \ : * ? " < > |, or a byte from 0x80 up.
bool HoldsStandIn(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0xF000 || c > 0xF0FF) continue;
        const UChar32 b = c - 0xF000;
        if ((b >= 1 && b < 0x20) || b >= 0x80 ||
            std::string_view("\\:*?\"<>|").find(static_cast<char>(b)) != std::string_view::npos)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseSandboxDrive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = text.substr(0, text.find('\0'));  // the system's strings end at NUL

    win::ToHostPath(path);
    win::GetFullPathName(path);
    win::GetFileAttributesA(path.c_str());
    win::ToWindowsPath(path);
    win::ToWindowsPath(win::GetCurrentDirectory() + "/" + path);

    // One name: a host name holds no '/', a Windows name no '\'.
    const std::string hostName = path.substr(0, path.find('/'));
    if (const auto windowsName = win::WindowsNameOf(hostName)) {
        if (win::HostNameOf(*windowsName) != hostName) std::abort();
        if (!IsValidUtf8WithoutControls(*windowsName)) std::abort();
    } else if (!HoldsStandIn(hostName)) {
        std::abort();
    }
    const std::string windowsName = path.substr(0, path.find('\\'));
    if (const auto host = win::HostNameOf(windowsName)) {
        if (win::WindowsNameOf(*host) != windowsName) std::abort();
    }
    return 0;
}
