/*
 * Casing forwards to the win ASCII helpers, IntToStr uses std::to_string, and StrToInt parses
 * decimal text with std::from_chars.
 */
#include "rtl/strutils.h"

#include <charconv>

#include "rtl/exceptions.h"
#include "win/ascii.h"

namespace rtl {

char UpCase(char c) {
    return win::AsciiUpper(c);
}

AnsiString UpperCase(std::string_view s) {
    return win::AsciiUpper(s);
}

AnsiString LowerCase(std::string_view s) {
    return win::AsciiLower(s);
}

AnsiString IntToStr(std::int64_t value) {
    return std::to_string(value);
}

int StrToInt(std::string_view s) {
    int value = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars accepts no plus sign, so one is skipped here; a value out of int range, trailing
    // text or "+" alone still throws.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    if (s.empty() || ec != std::errc() || end != last)
        throw EConvertError(Format(SInvalidInteger, {s}));
    return value;
}

}  // namespace rtl
