/*
 * Tests the string helpers: case mapping of ASCII letters only, StrToInt rejecting malformed or
 * out-of-range text, Format's placeholders, EInOutError messages by code, and how TStringList
 * splits lines and keeps objects paired with their strings.
 */
#include <gtest/gtest.h>

#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"

namespace rtl {
namespace {

TEST(AsciiCasing, ChangesOnlyAsciiLetters) {
    // Only a-z and A-Z change; the bytes after the hyphen are not ASCII and pass through
    // unchanged.
    EXPECT_EQ(UpperCase("abc xyz-\xC3\xA9\xE4"), "ABC XYZ-\xC3\xA9\xE4");
    EXPECT_EQ(LowerCase("ABC XYZ-\xC3\x89"), "abc xyz-\xC3\x89");
}

TEST(StrToInt, RejectsTextThatIsNoInteger) {
    EXPECT_EQ(StrToInt("-42"), -42);
    // Each rejected input raises EConvertError, with SInvalidInteger filled with that input. The
    // inputs are empty text, trailing junk, a leading space and a value too large for a 32-bit
    // int.
    for (const char* bad : {"", "4x", " 4", "99999999999"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), Format(SInvalidInteger, {bad}));
        }
    }
}

TEST(Format, FillsPlaceholdersInOrder) {
    EXPECT_EQ(Format("Cannot open file %s", {"C:\\a b.txt"}), "Cannot open file C:\\a b.txt");
    // "%%" yields one percent sign and takes no argument.
    EXPECT_EQ(Format("%s of %s, 100%%", {"1", "2"}), "1 of 2, 100%");
}

TEST(InOutError, MessageByCode) {
    const std::pair<int, const char*> table[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {32, "I/O error 32"},
        {0, "I/O error 0"},
    };
    // Codes with no text of their own, 0 included, read "I/O error" followed by the number.
    for (const auto& [code, text] : table) {
        EInOutError e(code);
        EXPECT_EQ(e.Message(), text);
        EXPECT_EQ(e.ErrorCode(), code);
    }
}

TEST(StringList, TextEndsEveryLineWithCrLfAndSplitsAnyLineEnd) {
    TStringList list;
    list.Add("one");
    list.Add("");
    list.Add("three");
    // Every line, the empty one and the last included, ends with CR LF.
    EXPECT_EQ(list.Text(), "one\r\n\r\nthree\r\n");

    // CR, LF and CR LF each end exactly one line. So "\r\n\r\n" after c gives one empty line, and
    // the final LF adds no empty sixth line.
    list.SetText("a\rb\nc\r\n\r\nd\n");
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list[0], "a");
    EXPECT_EQ(list[3], "");
    EXPECT_EQ(list[4], "d");
}

TEST(StringList, ObjectsFollowTheirStrings) {
    TStringList list;
    TStringList a, b;
    list.AddObject("x", &a);
    list.AddObject("y", &b);
    list.InsertObject(0, "w", nullptr);
    // Deleting index 1 removes "x" together with &a, so "y" moves to index 1 and keeps &b.
    list.Delete(1);
    EXPECT_EQ(list.IndexOf("y"), 1);
    EXPECT_EQ(list.Objects(1), &b);
    EXPECT_EQ(list.IndexOfObject(&a), -1);
    // IndexOf compares with letter case, so "Y" is not found.
    EXPECT_EQ(list.IndexOf("Y"), -1);
    // An index beyond Count raises EInvalidOperation.
    EXPECT_THROW(list.Delete(5), EInvalidOperation);
}

}  // namespace
}  // namespace rtl
