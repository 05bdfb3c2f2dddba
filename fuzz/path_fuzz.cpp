// Windows path translation both ways. The input is taken as a Windows path, as a host path on
// drive C:, and as one name in either form; a name that has a form in the other world comes
// back from it unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sandbox.h"
#include "win/drives.h"
#include "win/fileapi.h"
#include "win/names.h"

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
    }
    const std::string windowsName = path.substr(0, path.find('\\'));
    if (const auto host = win::HostNameOf(windowsName)) {
        if (win::WindowsNameOf(*host) != windowsName) std::abort();
    }
    return 0;
}
