// The system's word sort of names, on ICU.
#include "win/collate.h"

#include <algorithm>
#include <cstring>

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

namespace win {

namespace {

// Hyphen and apostrophe weigh nothing until letters, accents and case have all been compared
// ("co-op" sorts with "coop"); then the name with fewer of them comes first.
bool IsIgnored(char c) {
    return c == '-' || c == '\'';
}

std::size_t IgnoredCount(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), IsIgnored));
}

std::string WithoutIgnored(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::copy_if(s.begin(), s.end(), std::back_inserter(out), [](char c) { return !IsIgnored(c); });
    return out;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

class NameCollator {
  public:
    NameCollator(const NameCollator&) = delete;
    NameCollator& operator=(const NameCollator&) = delete;

    // One collator for the process, made at first use; ICU allows comparing on it from any thread.
    static const NameCollator& Instance() {
        static const NameCollator collator;
        return collator;
    }

    // Letters, accents and case of the names with hyphens and apostrophes taken out.
    int CompareLetters(std::string_view a, std::string_view b) const {
        if (collator_ == nullptr) return 0;
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()), &status);
        if (U_FAILURE(status)) return 0;
        return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
    }

    // The ICU sort key of the same, its closing zero byte included: no other zero byte occurs
    // in it, so keys that follow it in a longer key cannot change the order it gives. `extra`
    // more bytes are to follow: room for them is made at once.
    void AppendLetterKey(std::string_view text, std::string& key, std::size_t extra) const {
        if (collator_ == nullptr) return;
        // Names are short: their UTF-16 form and their key fit buffers on the stack.
        UChar shortChars[128];
        std::u16string longChars;
        UChar* chars = shortChars;
        if (text.size() > std::size(shortChars)) {
            longChars.resize(text.size());
            chars = reinterpret_cast<UChar*>(longChars.data());
        }
        const auto capacity = static_cast<int32_t>(std::max(text.size(), std::size(shortChars)));
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(chars, capacity, &length, text.data(),
                             static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
        if (U_FAILURE(status)) return;
        std::uint8_t buffer[256];
        int32_t size = ucol_getSortKey(collator_, chars, length, buffer, sizeof buffer);
        if (size <= static_cast<int32_t>(sizeof buffer)) {
            key.reserve(key.size() + static_cast<std::size_t>(size) + extra);
            key.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
            return;
        }
        const std::size_t at = key.size();
        key.resize(at + static_cast<std::size_t>(size));
        size = ucol_getSortKey(collator_, chars, length,
                               reinterpret_cast<std::uint8_t*>(key.data() + at), size);
        key.resize(at + static_cast<std::size_t>(size));
    }

  private:
    NameCollator() {
        // The POSIX locale's tailoring is plain code point order; the root order stands in for it.
        const char* locale = uloc_getDefault();
        if (locale == nullptr || *locale == '\0' || std::strstr(locale, "POSIX") != nullptr)
            locale = "";
        UErrorCode status = U_ZERO_ERROR;
        collator_ = ucol_open(locale, &status);
        if (U_FAILURE(status)) {
            ucol_close(collator_);
            collator_ = nullptr;
            return;
        }
        // Letters first, then accents, then case with lower case first; punctuation and digits
        // are not ignorable and sort before letters.
        ucol_setAttribute(collator_, UCOL_STRENGTH, UCOL_TERTIARY, &status);
        ucol_setAttribute(collator_, UCOL_CASE_FIRST, UCOL_LOWER_FIRST, &status);
        ucol_setAttribute(collator_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    }
    ~NameCollator() { ucol_close(collator_); }

    UCollator* collator_ = nullptr;
};

// Only names whose letters, accents and case are equal get this far; the fewer hyphens and
// apostrophes the earlier, and the bytes make the order total.
int CompareRest(std::string_view a, std::string_view b) {
    const std::size_t ia = IgnoredCount(a);
    const std::size_t ib = IgnoredCount(b);
    if (ia != ib) return ia < ib ? -1 : 1;
    return Sign(a.compare(b));
}

}  // namespace

int CompareNames(std::string_view a, std::string_view b) {
    const NameCollator& collator = NameCollator::Instance();
    const bool plain =
        std::none_of(a.begin(), a.end(), IsIgnored) && std::none_of(b.begin(), b.end(), IsIgnored);
    const int letters = plain ? collator.CompareLetters(a, b)
                              : collator.CompareLetters(WithoutIgnored(a), WithoutIgnored(b));
    return letters != 0 ? letters : CompareRest(a, b);
}

int lstrcmpA(const char* a, const char* b) {
    return CompareNames(a != nullptr ? a : "", b != nullptr ? b : "");
}

std::string NameSortKey(std::string_view name) {
    std::string key;
    const std::size_t ignored = IgnoredCount(name);
    const std::size_t rest = 4 + name.size();
    if (ignored == 0)
        NameCollator::Instance().AppendLetterKey(name, key, rest);
    else
        NameCollator::Instance().AppendLetterKey(WithoutIgnored(name), key, rest);
    // The count in four bytes, high byte first, so that byte order is numeric order.
    const auto count = static_cast<std::uint32_t>(ignored);
    for (int shift = 24; shift >= 0; shift -= 8) key += static_cast<char>((count >> shift) & 0xFF);
    key.append(name);
    return key;
}

}  // namespace win
