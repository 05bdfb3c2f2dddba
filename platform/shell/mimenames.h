#pragma once
// Typing a file by its name alone as the shared MIME database does, without asking the database
// name by name: its compiled caches (mime.cache) are read once, and a name is matched against
// their literal names, their tree of name endings and their other patterns by the same rules
// and weights, with no regular expression built per name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

class MimeNameMatcher {
  public:
    // From the MIME folders that the database reads, most local first; null when one of them
    // has no cache that can be read, since the database then reads that folder's own sources.
    static std::unique_ptr<MimeNameMatcher> FromFolders(const std::vector<std::string>& folders);

    // From the folders this process's database reads; null where it could read others (its
    // cache turned off, or a folder without one).
    static std::unique_ptr<MimeNameMatcher> ForThisSystem();

    ~MimeNameMatcher();
    MimeNameMatcher(const MimeNameMatcher&) = delete;
    MimeNameMatcher& operator=(const MimeNameMatcher&) = delete;

    // The types that claim a file name (UTF-8, no folder), by the patterns of the greatest
    // weight and then the longest pattern: their indexes into TypeNames(), in ascending order,
    // which is the order of their names.
    void Match(std::string_view name, std::vector<int>& types) const;

    // Every type that a pattern names, sorted.
    const std::vector<std::string>& TypeNames() const;

  private:
    struct Data;
    explicit MimeNameMatcher(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
};

}  // namespace shell
