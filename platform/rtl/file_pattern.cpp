/*
 * Matches file names against a wildcard pattern once both are turned into case-folded code points,
 * so letters compare regardless of case. The constructor folds the pattern once. Matches folds
 * each name and runs a backtracking glob over the two. When the pattern ends in ".*", it retries
 * without that suffix.
 */
#include "rtl/file_pattern.h"

#include <QChar>

#include "win/ascii.h"

namespace rtl {

namespace {

// UTF-8 text as case-folded characters. A byte that starts no valid character stands for
// itself, above the Unicode range, so that it matches only the same byte.
std::u32string Folded(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // ASCII bytes are lowered by AsciiLower rather than folded through QChar.
        if (lead < 0x80) {
            out.push_back(static_cast<unsigned char>(win::AsciiLower(static_cast<char>(lead))));
            ++i;
            continue;
        }
        // The lead byte gives the sequence length. A stray continuation byte (0x80 to 0xBF) gives
        // 0, which marks it invalid.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        char32_t c = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
        // Leads from 0xF5 up, and sequences cut off by the end of the text, count as invalid.
        bool valid = length != 0 && i + length <= text.size() && lead < 0xF5;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3Fu);
        }
        if (!valid) {
            // For example, a lone 0xE9 becomes 0x1100E9, which equals only another lone 0xE9.
            out.push_back(0x110000u + lead);
            ++i;
            continue;
        }
        out.push_back(QChar::toCaseFolded(c));
        i += length;
    }
    return out;
}

bool Glob(std::u32string_view pattern, std::u32string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starP = std::u32string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u32string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

}  // namespace

// The raw pattern is compared, so only exactly "*" or "*.*" skips matching.
FilePattern::FilePattern(std::string_view pattern)
    : pattern_(Folded(pattern)), matchesAll_(pattern == "*" || pattern == "*.*") {}

bool FilePattern::Matches(std::string_view name) const {
    if (matchesAll_) return true;
    const std::u32string folded = Folded(name);
    if (Glob(pattern_, folded)) return true;
    const std::u32string_view p = pattern_;
    // For example, "readme.*" fails on "readme" because '.' is left unmatched, but its stem
    // "readme" matches.
    return p.size() >= 2 && p.substr(p.size() - 2) == U".*" &&
           Glob(p.substr(0, p.size() - 2), folded);
}

}  // namespace rtl
