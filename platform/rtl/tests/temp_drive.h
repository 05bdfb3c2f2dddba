#pragma once
// A test fixture with drive C: pointed at a fresh temporary folder, which is also the current
// directory while the test runs.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "win/drives.h"

namespace rtl::tests {

class TempDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kestrow-rtl-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        if (const char* old = std::getenv("KESTROW_DRIVES")) oldDrives_ = old;
        setenv("KESTROW_DRIVES", ("C=" + root_.string()).c_str(), 1);
        win::ReloadDrives();
        oldCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
    }

    void TearDown() override {
        std::filesystem::current_path(oldCwd_);
        if (oldDrives_) setenv("KESTROW_DRIVES", oldDrives_->c_str(), 1);
        else unsetenv("KESTROW_DRIVES");
        win::ReloadDrives();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path Host(const std::string& relative) const { return root_ / relative; }

    void WriteHostFile(const std::string& relative, std::string_view bytes) const {
        std::ofstream out(Host(relative), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << relative;
    }

    std::string ReadHostFile(const std::string& relative) const {
        std::ifstream in(Host(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void MakeHostFolder(const std::string& relative) const {
        std::filesystem::create_directories(Host(relative));
    }

    std::filesystem::path root_;

private:
    std::optional<std::string> oldDrives_;
    std::filesystem::path oldCwd_;
};

}  // namespace rtl::tests
