#pragma once
// The name part of a search path with the system's wildcards: '*' stands for any run of
// characters, '?' for exactly one; a final ".*" also matches a name without that dot, so "*.*"
// matches every name. Letters match regardless of case.

#include <string>
#include <string_view>

#include "rtl/system.h"

namespace rtl {

class FilePattern {
  public:
    explicit FilePattern(std::string_view pattern);
    bool Matches(std::string_view name) const;

  private:
    std::u32string pattern_;  // case-folded characters
    bool matchesAll_ = false;
};

}  // namespace rtl
