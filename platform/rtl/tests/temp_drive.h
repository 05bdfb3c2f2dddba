#pragma once
// A test fixture with drive C: pointed at a fresh temporary folder, which is also the current
// directory while the test runs.

#include <gtest/gtest.h>

#include "win/tests/sandbox.h"

namespace rtl::tests {

class TempDriveTest : public win::testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        UseDrives("C=" + Base());
        ChangeTo("");
    }
};

}  // namespace rtl::tests
