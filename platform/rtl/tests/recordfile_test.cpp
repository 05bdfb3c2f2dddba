/*
 * Tests TRecordFile, which reads and writes fixed-size records (256 bytes here) in files on a
 * temporary drive C:. Each test assigns a name, opens with Rewrite or Reset, moves whole records
 * with Write and Read, and closes. Failures surface as EInOutError, whose code IoErrorOf extracts.
 * The tests cover four things: how a failed Read or Write closes the file, how open failures carry
 * system codes, which sharing modes an open file grants to others, and that a rewrite which fails
 * or is never closed leaves the old contents in place.
 */
#include <gtest/gtest.h>

#include <array>

#include "file_size_limit.h"
#include "rtl/exceptions.h"
#include "rtl/files.h"
#include "rtl/recordfile.h"
#include "temp_drive.h"

namespace rtl {
namespace {

using Record = std::array<char, 256>;

// Every byte of the record is fill, so a record read back can be checked whole against
// RecordOf(r[0]).
Record RecordOf(char fill) {
    Record r;
    r.fill(fill);
    return r;
}

// The code of the EInOutError that f raises; -1 when it raises none.
template <class F>
int IoErrorOf(F&& f) {
    try {
        f();
    } catch (const EInOutError& e) {
        return e.ErrorCode();
    }
    // Reached only when f returns normally, so -1 cannot be confused with any I/O code these tests
    // expect.
    return -1;
}

class RecordFile : public tests::TempDriveTest {};

TEST_F(RecordFile, WritesAndReadsBackWholeRecords) {
    TRecordFile out(256);
    out.AssignFile("Macros.mac");
    out.Rewrite();
    // A freshly rewritten file is empty, so Eof is already true before any write.
    EXPECT_TRUE(out.Eof());
    for (char c : {'a', 'b', 'c'}) out.Write(RecordOf(c).data());
    out.CloseFile();
    // Three 256-byte records make 768 bytes, with nothing stored between or after them.
    EXPECT_EQ(ReadText("Macros.mac").size(), 768u);

    TRecordFile in(256);
    // The file was written as Macros.mac and is read as C:\MACROS.MAC, so this checks that letter
    // case does not matter and that a bare name resolves in the current folder, the root of C:.
    in.AssignFile("C:\\MACROS.MAC");
    in.Reset();
    std::string fills;
    // Eof turns true right after the third record, so the loop collects "abc" and no more.
    while (!in.Eof()) {
        Record r{};
        in.Read(r.data());
        fills += r[0];
        EXPECT_EQ(r, RecordOf(r[0]));
    }
    in.CloseFile();
    EXPECT_EQ(fills, "abc");
}

TEST_F(RecordFile, ShortReadIsError100AndClosesTheFile) {
    // 600 bytes hold two whole records (512 bytes) and 88 more, so the third read finds only part
    // of a record.
    WriteText("Macros.mac", std::string(600, 'x'));
    TRecordFile f(256);
    f.AssignFile("Macros.mac");
    f.Reset();
    Record r{};
    f.Read(r.data());
    f.Read(r.data());
    // Eof stays false with 88 bytes left, even though they are too few for a record.
    EXPECT_FALSE(f.Eof());
    EXPECT_EQ(IoErrorOf([&] { f.Read(r.data()); }), 100);
    // The failed read closed the file, so CloseFile has nothing to do and a further Read raises
    // 103 instead of reading on.
    EXPECT_FALSE(f.IsOpen());
    f.CloseFile();  // nothing left to close
    EXPECT_EQ(IoErrorOf([&] { f.Read(r.data()); }), 103);
}

TEST_F(RecordFile, OpenErrorsCarryTheSystemCode) {
    TRecordFile f(256);
    f.AssignFile("Macros.mac");
    // System codes pass straight through: Reset on a missing file gives 2, and Rewrite on a name
    // that is a folder gives 5.
    EXPECT_EQ(IoErrorOf([&] { f.Reset(); }), 2);

    MakeFolder("Folder.mac");
    f.AssignFile("Folder.mac");
    EXPECT_EQ(IoErrorOf([&] { f.Rewrite(); }), 5);

    // Another handle that denies writing keeps the file from being opened for writing.
    WriteText("Macros.mac", std::string(256, 'x'));
    const THandle held = FileOpen("C:\\Macros.mac", fmOpenRead | fmShareDenyWrite);
    ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
    f.AssignFile("Macros.mac");
    try {
        f.Reset();
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 32);
        // A code with no message of its own reads as "I/O error" followed by the number.
        EXPECT_EQ(e.Message(), "I/O error 32");
    }
    FileClose(held);
    // Reset with no mode succeeds once the denying handle is closed.
    f.Reset();
    // While open, others may read it but not write it.
    const THandle reader = FileOpen("C:\\Macros.mac", fmOpenRead | fmShareDenyNone);
    EXPECT_NE(reader, win::INVALID_HANDLE_VALUE);
    FileClose(reader);
    EXPECT_EQ(FileOpen("C:\\Macros.mac", fmOpenWrite | fmShareDenyNone), win::INVALID_HANDLE_VALUE);
    f.CloseFile();
}

TEST_F(RecordFile, AFailedRewriteLeavesTheOldFileAsItWas) {
    const std::string old = std::string(256, 'o') + std::string(256, 'p');
    WriteText("Macros.mac", old);
    TRecordFile f(256);
    f.AssignFile("Macros.mac");
    {
        // Room for one record and 44 bytes: the second record is cut short.
        f.Rewrite();
        tests::FileSizeLimit limit(300);
        f.Write(RecordOf('a').data());
        // A write that stores only part of a record raises 101, and the failure closes the file.
        EXPECT_EQ(IoErrorOf([&] { f.Write(RecordOf('b').data()); }), 101);
    }
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ReadText("Macros.mac"), old);

    // A write that stores nothing carries the system's code.
    {
        f.Rewrite();
        // With the limit at exactly 256 the first record fits and the second stores no byte, so
        // the system's disk-full code comes through instead of 101.
        tests::FileSizeLimit limit(256);
        f.Write(RecordOf('a').data());
        EXPECT_EQ(IoErrorOf([&] { f.Write(RecordOf('b').data()); }),
                  static_cast<int>(win::ERROR_DISK_FULL));
    }
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ReadText("Macros.mac"), old);
    // After a failed rewrite the folder holds only the old file, so whatever Rewrite wrote into
    // leaves no second name behind.
    EXPECT_EQ(Names(""), std::vector<std::string>{"Macros.mac"});  // nothing left beside it

    // Records written but never closed replace nothing either.
    {
        TRecordFile unfinished(256);
        unfinished.AssignFile("Macros.mac");
        unfinished.Rewrite();
        // The object is destroyed without CloseFile, and the old contents survive that
        // destruction.
        unfinished.Write(RecordOf('c').data());
    }
    EXPECT_EQ(ReadText("Macros.mac"), old);
}

TEST_F(RecordFile, ResetForReadingOnlyOpensAFileOthersHoldDenyingWrites) {
    WriteText("Macros.mac", std::string(256, 'x'));
    const THandle held = FileOpen("C:\\Macros.mac", fmOpenRead | fmShareDenyWrite);
    ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
    TRecordFile f(256);
    f.AssignFile("macros.MAC");
    // Reset with no mode also asks to write, so a handle denying writes makes it fail with 32,
    // even though the lower-case name reaches the same file.
    EXPECT_EQ(IoErrorOf([&] { f.Reset(); }), 32);
    f.Reset(fmOpenRead);
    Record r{};
    f.Read(r.data());
    EXPECT_EQ(r, RecordOf('x'));
    // A file opened with fmOpenRead rejects Write with 5.
    EXPECT_EQ(IoErrorOf([&] { f.Write(r.data()); }), 5);
    FileClose(held);
}

}  // namespace
}  // namespace rtl
