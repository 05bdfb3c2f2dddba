/*
 * Decodes one UTF-8 character at a byte offset, rejecting malformed, overlong and surrogate forms
 * with 0, and counts the characters in a string.
 */
#include "forms/utf8.h"

namespace forms {

// The offset must lie inside text; 0xC3 0xA9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9, length 2.
int DecodeUtf8(std::string_view text, std::size_t at, char32_t& character) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    if (b0 < 0x80) {
        character = b0;
        return 1;
    }
    int n = 0;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of text is rejected.
    if (at + static_cast<std::size_t>(n) > text.size()) return 0;
    for (int k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are no characters.
    if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    character = cp;
    return n;
}

int CharacterCount(std::string_view text) {
    int count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const int n = Utf8Length(text, at);
        // A length of zero or less moves one byte, so each bad byte counts as one character and
        // the loop always ends.
        at += static_cast<std::size_t>(n > 0 ? n : 1);
    }
    return count;
}

}  // namespace forms
