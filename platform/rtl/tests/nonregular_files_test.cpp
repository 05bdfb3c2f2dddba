// Loading a text or record file that is no file: a FIFO with or without a writer, a device.
// Each load is refused at once, as an open of the name fails, and leaves the entry alone.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "rtl/recordfile.h"
#include "temp_drive.h"

namespace rtl {
namespace {

class SpecialFiles : public tests::TempDriveTest {
  protected:
    void SetUp() override {
        TempDriveTest::SetUp();
        ASSERT_EQ(::mkfifo(Host("held.fifo").c_str(), 0666), 0);
        writer_ = ::open(Host("held.fifo").c_str(), O_RDWR | O_NONBLOCK);  // stays open
        ASSERT_GE(writer_, 0);
        ASSERT_EQ(::mkfifo(Host("lonely.fifo").c_str(), 0666), 0);
        std::filesystem::create_symlink("/dev/zero", Host("zero"));
    }
    void TearDown() override {
        ::close(writer_);
        TempDriveTest::TearDown();
    }

    static constexpr const char* kNames[] = {"held.fifo", "lonely.fifo", "zero"};

  private:
    int writer_ = -1;
};

TEST_F(SpecialFiles, ATextLoadCannotOpenThem) {
    for (const char* name : kNames) {
        TStringList list;
        list.Add("kept");
        try {
            list.LoadFromFile(name);
            ADD_FAILURE() << name;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), "Cannot open file " + AnsiString(name));
        }
        EXPECT_EQ(list.Text(), "kept\r\n");
    }
    EXPECT_TRUE(std::filesystem::is_fifo(Host("lonely.fifo")));
}

TEST_F(SpecialFiles, ARecordFileCannotOpenThem) {
    for (const char* name : kNames) {
        TRecordFile file(256);
        file.AssignFile(name);
        for (const bool rewrite : {false, true}) {
            try {
                rewrite ? file.Rewrite() : file.Reset();
                ADD_FAILURE() << name;
            } catch (const EInOutError& e) {
                EXPECT_EQ(e.ErrorCode(), 5) << name;  // access denied
            }
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(Host("held.fifo")));
}

}  // namespace
}  // namespace rtl
