// The main of tests that run forms: starts the window system, and gives every test a fresh
// application (no forms, no hooks, no queued answers).

#include <gtest/gtest.h>

#include <cstdlib>

#include "forms/application.h"
#include "forms/library_access.h"
#include "forms/qt/factory.h"
#include "testing/driver.h"

namespace {

class FreshApplication : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { driver::Reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { driver::Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
    // Tests run on the offscreen platform unless told otherwise (also when ctest lists them).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    forms::Application->Initialize();
    driver::OnUnansweredModal(
        [](const std::string& what) { ADD_FAILURE() << "Nothing answers the " << what; });
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshApplication);
    const int result = RUN_ALL_TESTS();
    forms::TLibraryAccess::ResetApplication();
    forms::qt::ShutdownApplication();
    return result;
}
