#pragma once
// A benchmark's temporary folder: made empty, removed with everything in it when it goes.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "win/drives.h"

namespace bench {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrow-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Drive C: is this folder from now on, and it is the current directory.
    void BecomeDriveC() const {
        ::setenv("KESTROW_DRIVES", ("C=" + path_.string()).c_str(), 1);
        win::ReloadDrives();
        std::filesystem::current_path(path_);
    }

  private:
    std::filesystem::path path_;
};

}  // namespace bench
