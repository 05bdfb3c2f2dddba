/*
 * Tests the packed file date: how it unpacks to whole days plus a fraction of a day, its text
 * form, the last write time of a file and the clamping of host times. The time zone and locale are
 * fixed by the test main.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>

#include "rtl/dates.h"
#include "rtl/exceptions.h"
#include "temp_drive.h"

namespace rtl {
namespace {

// Packs a time as the tests expect it: years after 1980 from bit 25, month from 21, day from 16,
// hour from 11, minute from 5, and seconds halved in the low bits, so 6 and 7 seconds both store
// 3.
constexpr int Packed(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<int>(
        (static_cast<unsigned>(year - 1980) << 25) | (static_cast<unsigned>(month) << 21) |
        (static_cast<unsigned>(day) << 16) | (static_cast<unsigned>(hour) << 11) |
        (static_cast<unsigned>(minute) << 5) | static_cast<unsigned>(second / 2));
}

// 2024-01-05 is day 45296 after 1899-12-30.
constexpr TDateTime kJan5 = 45296.0;

TEST(FileDate, UnpacksToDaysAndFractionOfDay) {
    const TDateTime t = FileDateToDateTime(Packed(2024, 1, 5, 15, 4, 6));
    // 15:04:06 is 54246 seconds, so the fraction is 54246 / 86400, about 0.62785.
    EXPECT_NEAR(t, kJan5 + (15 * 3600 + 4 * 60 + 6) / 86400.0, 1e-9);
    EXPECT_EQ(FileDateToDateTime(Packed(1980, 1, 1, 0, 0, 0)), 29221.0);
    EXPECT_THROW(FileDateToDateTime(Packed(2024, 13, 5, 0, 0, 0)), EConvertError);
    EXPECT_THROW(FileDateToDateTime(Packed(2023, 2, 29, 0, 0, 0)), EConvertError);
    EXPECT_THROW(FileDateToDateTime(Packed(2024, 1, 5, 24, 0, 0)), EConvertError);
}

TEST(DateTimeToStr, ShortDateBlankLongTimeAndTheDateAloneAtMidnight) {
    const struct {
        TDateTime value;
        const char* text;
    } table[] = {
        {kJan5 + (15 * 3600 + 4 * 60 + 6) / 86400.0, "1/5/24 3:04:06 PM"},
        {kJan5, "1/5/24"},
        {kJan5 + 2 / 86400.0, "1/5/24 12:00:02 AM"},
        {kJan5 + 0.5, "1/5/24 12:00:00 PM"},
        {kJan5 + 86399.0 / 86400.0, "1/5/24 11:59:59 PM"},
        {0.0, "12/30/99"},
    };
    for (const auto& row : table) EXPECT_EQ(DateTimeToStr(row.value), row.text) << row.value;
}

class FileAgeTest : public tests::TempDriveTest {};

TEST_F(FileAgeTest, LastWriteInLocalTimeInTwoSecondSteps) {
    WriteText("a.txt", "x");
    // 2024-01-05 20:04:07 UTC is 15:04:07 five hours west.
    const timespec times[2] = {{1704485047, 0}, {1704485047, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Host("a.txt").c_str(), times, 0), 0);

    const int age = FileAge("C:\\A.TXT");
    // The write time has 7 seconds, but the packed form holds only even seconds, so 6 comes back,
    // in local time five hours west.
    EXPECT_EQ(age, Packed(2024, 1, 5, 15, 4, 6));
    EXPECT_EQ(DateTimeToStr(FileDateToDateTime(age)), "1/5/24 3:04:06 PM");

    MakeFolder("dir");
    EXPECT_EQ(FileAge("C:\\dir"), -1);
    EXPECT_EQ(FileAge("C:\\missing.txt"), -1);
}

TEST(FileDateFromUnixTime, ClampsToThePackedRange) {
    // Times before the packed range give its first value, and times after it give its last, with
    // the last even second, 58.
    EXPECT_EQ(FileDateFromUnixTime(0), Packed(1980, 1, 1, 0, 0, 0));
    // 2200-01-01 UTC
    EXPECT_EQ(FileDateFromUnixTime(7258118400), Packed(2107, 12, 31, 23, 59, 58));
}

}  // namespace
}  // namespace rtl
