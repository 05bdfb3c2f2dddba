// The mapping of the characters that a Windows name cannot hold to private-use characters.
#include "win/names.h"

#include <algorithm>

#include "win/types.h"

namespace win {

namespace {

constexpr std::string_view kHostOnly = "\\:*?\"<>|";  // the characters mapped
constexpr std::string_view kRefused = ":*?\"<>|";     // in a Windows name ('\' separates)

// U+F000 + c in UTF-8, for c below 0x80: EF, then 80 + the top bit of c, then 80 + its low six.
constexpr unsigned char kLead = 0xEF;
constexpr std::size_t kStandInSize = 3;

void AppendStandIn(std::string& name, char c) {
    const auto code = static_cast<unsigned char>(c);
    name += static_cast<char>(kLead);
    name += static_cast<char>(0x80 | (code >> 6));
    name += static_cast<char>(0x80 | (code & 0x3F));
}

// The character whose stand-in begins at `at`, if one does.
std::optional<char> StandInAt(std::string_view text, std::size_t at) {
    if (text.size() - at < kStandInSize) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto high = static_cast<unsigned char>(text[at + 1]);
    const auto low = static_cast<unsigned char>(text[at + 2]);
    if (lead != kLead || (high != 0x80 && high != 0x81) || (low & 0xC0) != 0x80)
        return std::nullopt;
    const char original = static_cast<char>(((high & 0x01) << 6) | (low & 0x3F));
    if (kHostOnly.find(original) == std::string_view::npos) return std::nullopt;
    return original;
}

}  // namespace

std::optional<std::string> WindowsNameOf(std::string_view hostName) {
    // Most names hold neither a mapped character nor the first byte of a stand-in: they stay as
    // they are, at the cost of one look at each byte.
    const bool plain = std::none_of(hostName.begin(), hostName.end(), [](char c) {
        return kHostOnly.find(c) != std::string_view::npos ||
               static_cast<unsigned char>(c) == kLead;
    });
    if (plain) return std::string(hostName);
    std::string name;
    name.reserve(hostName.size());
    for (std::size_t i = 0; i < hostName.size(); ++i) {
        const char c = hostName[i];
        if (kHostOnly.find(c) != std::string_view::npos) {
            AppendStandIn(name, c);
        } else if (StandInAt(hostName, i)) {
            return std::nullopt;
        } else {
            name += c;
        }
    }
    return name;
}

std::optional<std::string> HostNameOf(std::string_view windowsName) {
    if (windowsName.find_first_of(kRefused) != std::string_view::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    std::string name;
    name.reserve(windowsName.size());
    for (std::size_t i = 0; i < windowsName.size(); ++i) {
        if (const auto original = StandInAt(windowsName, i)) {
            name += *original;
            i += kStandInSize - 1;
        } else {
            name += windowsName[i];
        }
    }
    return name;
}

}  // namespace win
