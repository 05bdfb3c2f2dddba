// The mapping of what a Windows name cannot hold to private-use characters.
#include "win/names.h"

#include <algorithm>
#include <cstdint>

#include <unicode/utf8.h>

#include "win/types.h"

namespace win {

namespace {

constexpr std::string_view kHostOnly = "\\:*?\"<>|";  // the characters mapped
constexpr UChar32 kStandInBase = 0xF000;

bool IsControl(unsigned char byte) {
    return byte >= 0x01 && byte <= 0x1F;
}

// A byte below 0x80 that stands in a Windows name as U+F000 plus itself.
bool IsMappedAscii(unsigned char byte) {
    return IsControl(byte) || kHostOnly.find(static_cast<char>(byte)) != std::string_view::npos;
}

// The byte that a private-use character stands for, if it stands for one: a mapped character
// or control, or any byte from 0x80 up (a stray byte).
std::optional<unsigned char> StoodFor(UChar32 c) {
    if (c < kStandInBase || c > kStandInBase + 0xFF) return std::nullopt;
    const auto byte = static_cast<unsigned char>(c - kStandInBase);
    if (byte >= 0x80 || IsMappedAscii(byte)) return byte;
    return std::nullopt;
}

// U+F000 + byte in UTF-8: EF, then 80 + its top two bits, then 80 + its low six.
void AppendStandIn(std::string& name, unsigned char byte) {
    name += static_cast<char>(0xEF);
    name += static_cast<char>(0x80 | (byte >> 6));
    name += static_cast<char>(0x80 | (byte & 0x3F));
}

// Names of printable ASCII without a mapped character are the same in both worlds, and most
// names are such: they cost one look at each byte.
bool IsPlain(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && !IsMappedAscii(byte);
    });
}

}  // namespace

std::optional<std::string> WindowsNameOf(std::string_view hostName) {
    if (IsPlain(hostName)) return std::string(hostName);
    std::string name;
    name.reserve(hostName.size() + 8);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(hostName.data());
    const auto length = static_cast<std::int32_t>(hostName.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        if (bytes[i] < 0x80) {
            if (IsMappedAscii(bytes[i])) {
                AppendStandIn(name, bytes[i]);
            } else {
                name += static_cast<char>(bytes[i]);
            }
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            // Each byte of an ill-formed sequence stands for itself.
            for (std::int32_t k = start; k < i; ++k) AppendStandIn(name, bytes[k]);
        } else if (StoodFor(c)) {
            return std::nullopt;
        } else {
            name.append(hostName.substr(static_cast<std::size_t>(start),
                                        static_cast<std::size_t>(i - start)));
        }
    }
    return name;
}

std::optional<std::string> HostNameOf(std::string_view windowsName) {
    if (IsPlain(windowsName)) return std::string(windowsName);
    std::string name;
    name.reserve(windowsName.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(windowsName.data());
    const auto length = static_cast<std::int32_t>(windowsName.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (const auto byte = c < 0 ? std::nullopt : StoodFor(c)) {
            name += static_cast<char>(*byte);
        } else {
            name.append(windowsName.substr(static_cast<std::size_t>(start),
                                           static_cast<std::size_t>(i - start)));
        }
    }
    // Only the one Windows form of a host name reaches it: a name that maps back to another
    // form holds what Windows refuses (a ':' or a control as itself, a stray byte) or stand-ins
    // of bytes that make valid UTF-8 together, which would be a second name for that file.
    if (WindowsNameOf(name) != windowsName) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    return name;
}

}  // namespace win
