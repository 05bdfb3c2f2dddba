#pragma once
// lstrcmpA: the system's locale-aware "word sort" of names.
//
// Letters compare before case ("Apps" < "beta" < "Zip"); when two names differ only in case,
// lower case comes first; hyphen and apostrophe are ignored at the first level; digits and
// punctuation come before letters; the order is total and deterministic.

#include <string>
#include <string_view>

namespace win {

int lstrcmpA(const char* a, const char* b);  // < 0, 0 or > 0
int CompareNames(std::string_view a, std::string_view b);

// A byte string whose plain comparison (memcmp order) gives the same order as lstrcmpA, for
// sorting many names without going through the collator on every comparison.
std::string NameSortKey(std::string_view name);

}  // namespace win
