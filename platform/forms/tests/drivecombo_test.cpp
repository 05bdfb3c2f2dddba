// The drive box: its list of drives, made at the first operation that needs it, and the change
// event that comes then and whenever the drive really changes.

#include <gtest/gtest.h>

#include "forms/application.h"
#include "testing/driver.h"
#include "treeform.h"
#include "win/tests/sandbox.h"

namespace {

using namespace forms;
using Log = std::vector<std::string>;

TTreeForm* TreeForm = nullptr;

// Drives C: and D: at temporary folders, with the current directory on D:.
class DriveBox : public win::testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        MakeFolder("c");
        MakeFolder("d");
        MakeFolder("elsewhere");
        UseDrives("C=c;D=d");
        ChangeTo("d");
        Application->CreateForm(TreeForm);
        box = TreeForm->DriveComboBox1;
    }

    TDriveComboBox* box = nullptr;
};

TEST_F(DriveBox, TheFirstUseListsTheDrivesAndReportsTheCurrentDriveThenTheNewOne) {
    EXPECT_EQ(TreeForm->log, Log{}) << "nothing happens before the box is used";
    box->SetDrive('C');
    EXPECT_EQ(TreeForm->log, (Log{"drive d", "drive c"}));
    EXPECT_EQ(box->Drive(), 'c');
    const rtl::TStrings* items = box->Items();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Get(0).substr(0, 2), "c:");
    EXPECT_EQ(items->Get(1).substr(0, 2), "d:");
    EXPECT_EQ(box->ItemIndex(), 0);
}

TEST_F(DriveBox, SettingTheDriveThatIsSelectedRaisesNothing) {
    box->SetDrive('d');  // the current drive: only the first use's change
    box->SetDrive('D');
    EXPECT_EQ(TreeForm->log, (Log{"drive d"}));
    box->SetDrive('c');
    box->SetDrive('C');
    EXPECT_EQ(TreeForm->log, (Log{"drive d", "drive c"}));
}

TEST_F(DriveBox, ShowingTheWindowListsABoxThatNobodyUsed) {
    driver::StartApplication();
    EXPECT_EQ(TreeForm->log, (Log{"drive d"}));
    EXPECT_EQ(driver::ShownText(*box).substr(0, 2), "d:");
}

TEST_F(DriveBox, ItemIndexMovesTheShownEntryWithoutAChange) {
    box->SetItemIndex(0);
    EXPECT_EQ(TreeForm->log, (Log{"drive d"}));
    EXPECT_EQ(box->Drive(), 'd');
    driver::StartApplication();
    EXPECT_EQ(driver::ShownText(*box).substr(0, 2), "c:");
}

TEST_F(DriveBox, PickingAnotherDriveRaisesTheChangeAndTheSameDriveNothing) {
    driver::StartApplication();
    TreeForm->log.clear();
    driver::Focus(*box);
    driver::PressKey(VK_UP);  // from d: to c:
    EXPECT_EQ(box->Drive(), 'c');
    EXPECT_EQ(TreeForm->log, (Log{"drive c"}));
    driver::PressKey(VK_UP);  // already at the first entry
    EXPECT_EQ(TreeForm->log, (Log{"drive c"}));
}

TEST_F(DriveBox, WithTheCurrentDirectoryOnNoDriveTheBoxHasNoDrive) {
    ChangeTo("elsewhere");
    box->SetItemIndex(-1);
    EXPECT_EQ(TreeForm->log, (Log{"drive none"}));
    EXPECT_EQ(box->Drive(), 0);
}

}  // namespace
