#pragma once
// A test fixture with drive C: pointed at a fresh temporary folder, which is also the current
// directory while the test runs.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "win/tests/sandbox.h"

namespace rtl::tests {

class TempDriveTest : public win::testing::DriveSandbox {
protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        UseDrives("C=" + Base());
        ChangeTo("");
    }

    void WriteHostFile(const std::string& relative, std::string_view bytes) const {
        std::ofstream out(Host(relative), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << relative;
    }

    std::string ReadHostFile(const std::string& relative) const { return ReadText(relative); }
    void MakeHostFolder(const std::string& relative) const { MakeFolder(relative); }
};

}  // namespace rtl::tests
