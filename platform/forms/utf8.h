#pragma once
// Characters of the 8-bit text: a valid UTF-8 sequence is one character, and so is every byte
// that is part of none (a Latin-1 byte, a stray continuation byte).

#include <cstddef>
#include <string_view>

namespace forms {

// The length of the valid UTF-8 sequence at `at` and its character; 0 when none starts there.
int DecodeUtf8(std::string_view text, std::size_t at, char32_t& character);
inline int Utf8Length(std::string_view text, std::size_t at) {
    char32_t character = 0;
    return DecodeUtf8(text, at, character);
}
// The characters of a text.
int CharacterCount(std::string_view text);

}  // namespace forms
