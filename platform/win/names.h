#pragma once
// One name (a path component) in Windows form and in host form.
//
// A host name may hold characters that a Windows name cannot: \ : * ? " < > |. Each of them
// stands in the Windows name as the private-use character U+F000 plus its code (U+F03A for
// ':'), and back, so that such a file has a Windows name that reaches it and no other file. A
// host name that already holds one of those private-use characters has no Windows name: its
// own name would come back as another.

#include <optional>
#include <string>
#include <string_view>

namespace win {

// The Windows form of a host name; std::nullopt for a name that has none.
std::optional<std::string> WindowsNameOf(std::string_view hostName);

// The host form of a Windows name; std::nullopt (ERROR_INVALID_NAME set) for a name holding a
// character that Windows refuses in names: : * ? " < > |.
std::optional<std::string> HostNameOf(std::string_view windowsName);

}  // namespace win
