// The wildcard matcher of file searches: the input is a pattern and a name, split at the first
// NUL. A name without wildcards matches itself as a pattern.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rtl/file_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = text.find('\0');
    const std::string_view pattern = text.substr(0, split);
    const std::string_view name =
        split == std::string_view::npos ? std::string_view() : text.substr(split + 1);

    rtl::FilePattern(pattern).Matches(name);
    if (name.find_first_of("*?") == std::string_view::npos && !rtl::FilePattern(name).Matches(name))
        std::abort();
    return 0;
}
