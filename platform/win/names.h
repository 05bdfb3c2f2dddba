#pragma once
// One name (a path component) in Windows form and in host form.
//
// A host name may hold what a Windows name cannot: the characters \ : * ? " < > |, control
// characters 1 to 31, and bytes that are not part of valid UTF-8. Each of them stands in the
// Windows name as the private-use character U+F000 plus its byte (U+F03A for ':', U+F00A for a
// line feed, U+F0E9 for a stray byte E9), and back, so that such a file has a Windows name that
// reaches it and no other file. The characters and the controls lie below 0x80 and stray bytes
// at or above it, so no two share a stand-in. A host name that already holds one of those
// private-use characters has no Windows name: its own name would come back as another.

#include <optional>
#include <string>
#include <string_view>

namespace win {

// The Windows form of a host name; std::nullopt for a name that has none.
std::optional<std::string> WindowsNameOf(std::string_view hostName);

// The host form of a Windows name; std::nullopt (ERROR_INVALID_NAME set) for a name that is not
// the Windows form of any host name: one holding a character that Windows refuses in names
// (: * ? " < > |), a control character, a byte that is not part of valid UTF-8, or stand-ins
// that would make a name whose own Windows form is another.
std::optional<std::string> HostNameOf(std::string_view windowsName);

}  // namespace win
