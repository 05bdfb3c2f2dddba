#pragma once
// String routines of the runtime.

#include <cstdint>
#include <string_view>

#include "rtl/system.h"

namespace rtl {

// ASCII casing: only a-z and A-Z change; every other byte is left alone.
AnsiString UpperCase(std::string_view s);
AnsiString LowerCase(std::string_view s);
char UpCase(char c);

AnsiString IntToStr(std::int64_t value);
// Raises EConvertError "'%s' is not a valid integer value" for text that is not an integer.
int StrToInt(std::string_view s);

}  // namespace rtl
