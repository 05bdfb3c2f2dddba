// Macros > Save and Load: the records of Macros.mac in the current directory.

#include "editor_fixture.h"
#include "rtl/files.h"
#include "rtl/tests/file_size_limit.h"

namespace macroeditor_tests {
namespace {

using Entries = std::vector<AnsiString>;

// One record of the file: the length, the entry, then fill up to 256 bytes.
std::string RecordOf(const std::string& entry, char fill = '\0') {
    // A record is 256 bytes: the length in byte 0, the entry from byte 1, then fill. For example,
    // "AHi" gives 3, then A, H and i, then 252 fill bytes. Entries here stay at or below 255
    // bytes.
    std::string record(256, fill);
    record[0] = static_cast<char>(entry.size());
    record.replace(1, entry.size(), entry);
    return record;
}

class MacroFile : public Editor {
  protected:
    std::string MacFile() const { return ReadText("c/Macros.mac"); }
    void WriteMacFile(const std::string& bytes) const { WriteText("c/Macros.mac", bytes); }
};

// Each entry is the key letter followed by the text. The typed line break is stored as CR LF.
// ClearMac empties the list, so the order seen after LoadMac comes from the file.
TEST_F(MacroFile, SaveWritesARecordPerMacroAndLoadBringsThemBackInOrder) {
    Record("a", "Hi");
    Record("b", "two\nlines");
    Record("Z", "z");
    Choose(Main().SaveMac);
    EXPECT_TRUE(driver::Boxes().empty());
    EXPECT_EQ(MacFile(), RecordOf("AHi") + RecordOf("Btwo\r\nlines") + RecordOf("Zz"));
    // The first four bytes are the length byte 3 followed by "AHi".
    EXPECT_EQ(MacFile().substr(0, 4), std::string("\x03"
                                                  "AHi",
                                                  4));

    Choose(Main().ClearMac);
    Choose(Main().LoadMac);
    EXPECT_EQ(Macros(), (Entries{"AHi", "Btwo\r\nlines", "Zz"}));
    EXPECT_TRUE(driver::Boxes().empty());
    Play('B');
    EXPECT_EQ(Text(), "two\r\nlines");
}

TEST_F(MacroFile, ATextOf255CharactersLosesItsLastOneInTheFile) {
    const std::string text(255, 'x');
    // The entry is "A" plus 255 characters, 256 bytes in all, one more than a record holds. The
    // list in memory keeps the whole entry until the file is loaded back.
    Record("a", text);
    ASSERT_EQ(Macros(), Entries{"A" + text});
    Choose(Main().SaveMac);
    EXPECT_EQ(MacFile(), RecordOf("A" + text.substr(0, 254)));
    Choose(Main().LoadMac);
    EXPECT_EQ(Macros(), Entries{"A" + text.substr(0, 254)});
}

// A record ends on a whole character: one that the 255th byte would split stays out whole.
TEST_F(MacroFile, ACharacterThatCrossesTheRecordsEndIsLeftOutWhole) {
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {std::string(253, 'x') + "\u00e9", std::string(253, 'x')},
        {std::string(252, 'x') + "\u20ac", std::string(252, 'x')},
        {std::string(251, 'x') + "\u20ac", std::string(251, 'x') + "\u20ac"},
        {std::string(252, 'x') + "\u00e9", std::string(252, 'x') + "\u00e9"},
    };
    for (const auto& c : cases) {
        Choose(Main().ClearMac);
        Record("l", c.text);
        ASSERT_EQ(Macros(), Entries{"L" + c.text});
        // The file is created empty, so each save asks the overwrite question, which is answered
        // Yes.
        WriteMacFile("");
        driver::AnswerNextBox(forms::mrYes);
        Choose(Main().SaveMac);
        EXPECT_EQ(MacFile(), RecordOf("L" + c.kept)) << c.text.size();
        Choose(Main().LoadMac);
        EXPECT_EQ(Macros(), Entries{"L" + c.kept}) << c.text.size();
    }
}

TEST_F(MacroFile, SaveWithoutMacrosSaysSoAndLeavesTheFile) {
    WriteMacFile(RecordOf("Aold"));
    Choose(Main().SaveMac);
    EXPECT_EQ(LastBox(), "There are no macros to save!");
    EXPECT_EQ(MacFile(), RecordOf("Aold"));
}

// The order is No, Cancel, Yes, and the three records are rewritten before each pass. Yes leaves a
// single record, with none of the old ones after it.
TEST_F(MacroFile, SaveOntoAnExistingFileAsksAndOnlyYesReplacesItWhole) {
    const std::string old = RecordOf("Aone") + RecordOf("Btwo") + RecordOf("Cthree");
    Record("x", "new");
    const struct {
        forms::TModalResult answer;
        bool replaces;
    } answers[] = {{forms::mrNo, false}, {forms::mrCancel, false}, {forms::mrYes, true}};
    for (const auto& a : answers) {
        WriteMacFile(old);
        driver::ClearBoxes();
        driver::AnswerNextBox(a.answer);
        Choose(Main().SaveMac);
        ASSERT_EQ(driver::Boxes().size(), 1u);
        EXPECT_EQ(LastBox(), "Macros.mac already exists. Save anyway?");
        EXPECT_EQ(MacFile(), a.replaces ? RecordOf("Xnew") : old);
    }
}

TEST_F(MacroFile, LoadWithoutAFileSaysSoAndKeepsTheMacros) {
    Record("a", "kept");
    MakeFolder("c/Macros.mac");  // a folder of that name is no file
    Choose(Main().LoadMac);
    EXPECT_EQ(LastBox(), "Sorry. Macro file \"Macros.mac\" does not exist!");
    EXPECT_EQ(driver::Boxes().back().info.Type, forms::mtInformation);
    EXPECT_EQ(Macros(), Entries{"Akept"});
}

// A load replaces the whole list, so "q" is gone. The length byte decides each entry, and bytes
// past it are ignored, as with the '#' fill. Duplicates and lower-case keys load as they are.
TEST_F(MacroFile, LoadTakesEveryRecordAsItStands) {
    Record("q", "in memory");
    const struct {
        const char* what;
        std::string bytes;
        Entries entries;
    } files[] = {
        {"empty file", "", {}},
        {"length 0 and 5 with bytes after the length",
         RecordOf("") + RecordOf("Kabcd", '#'),
         {"", "Kabcd"}},
        {"duplicate and lower-case keys",
         RecordOf("Afirst") + RecordOf("Asecond") + RecordOf("alow"),
         {"Afirst", "Asecond", "alow"}},
    };
    for (const auto& f : files) {
        WriteMacFile(f.bytes);
        Choose(Main().LoadMac);
        EXPECT_EQ(Macros(), f.entries) << f.what;
    }
    EXPECT_TRUE(driver::Boxes().empty());
}

TEST_F(MacroFile, LoadedEntriesPlayBackByTheirFirstMatch) {
    WriteMacFile(RecordOf("") + RecordOf("alow") + RecordOf("Afirst") + RecordOf("Asecond") +
                 RecordOf(std::string("Nn\0ul", 5)));
    Choose(Main().LoadMac);
    // The Left key puts the caret between "<" and ">". Playing 'A' matches neither the empty entry
    // nor "alow", and plays "Afirst".
    TypeInMemo("<>");
    driver::PressKey(forms::VK_LEFT);
    Play('A');
    EXPECT_EQ(Text(), "<first>");
    // Recording A takes out the first A and appends the new one: the older second plays now.
    driver::WhenModal([] {
        driver::ProcessEvents();
        driver::Type("a");
        // Shift+End selects the text loaded for the first A, so typing "third" replaces it.
        driver::PressKey(forms::VK_END, forms::ssShift);  // the text of the first A, replaced
        driver::Type("third");
        driver::Click(*Dialog().OKBtn);
    });
    driver::PressKey('R', forms::ssCtrl);
    EXPECT_EQ(Macros(), (Entries{"", "alow", "Asecond", std::string("Nn\0ul", 5), "Athird"}));
    driver::PressKey(forms::VK_HOME);
    Play('A');
    EXPECT_EQ(Text(), "second<first>");
    // A text that holds a zero byte goes in up to it, and the rest of the line stays.
    Play('N');
    EXPECT_EQ(Text(), "secondn<first>");
}

TEST_F(MacroFile, APartRecordAtTheEndIsReportedAfterTheWholeOnes) {
    // The 88 extra bytes make no whole record. The two whole records still load before the error
    // box, and a later save writes only those two.
    WriteMacFile(RecordOf("Aone") + RecordOf("Btwo") + std::string(88, 'x'));
    Choose(Main().LoadMac);
    EXPECT_EQ(LastBox(), "Read beyond end of file.");
    EXPECT_EQ(Macros(), (Entries{"Aone", "Btwo"}));
    driver::AnswerNextBox(forms::mrYes);
    Choose(Main().SaveMac);
    EXPECT_EQ(MacFile(), RecordOf("Aone") + RecordOf("Btwo"));
}

TEST_F(MacroFile, AFileHeldDenyingWritesNowLoadsAndOneThatCannotBeReadKeepsTheMacros) {
    Record("a", "kept");
    WriteMacFile(RecordOf("Bfile"));
    {
        // Loading reads only, so a file that may not be written loads.
        const rtl::THandle held =
            rtl::FileOpen("C:\\Macros.mac", rtl::fmOpenRead | rtl::fmShareDenyWrite);
        ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
        Choose(Main().LoadMac);
        rtl::FileClose(held);
        EXPECT_TRUE(driver::Boxes().empty());
        EXPECT_EQ(Macros(), Entries{"Bfile"});
    }
    // This recording appends "Akept" to the loaded list. The failed load below leaves the list
    // unchanged.
    Record("a", "kept");
    {
        const rtl::THandle held =
            rtl::FileOpen("C:\\Macros.mac", rtl::fmOpenReadWrite | rtl::fmShareExclusive);
        ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
        Choose(Main().LoadMac);
        rtl::FileClose(held);
        EXPECT_EQ(LastBox(), "I/O error 32.");
        EXPECT_EQ(Macros(), (Entries{"Bfile", "Akept"}));
    }
}

// The lower-case file is found and then rewritten under its own name when the user answers Yes. No
// second file is created.
TEST_F(MacroFile, TheFileIsFoundWhateverItsLetterCase) {
    WriteText("c/macros.mac", RecordOf("Alower"));
    Choose(Main().LoadMac);
    EXPECT_EQ(Macros(), Entries{"Alower"});
    Record("b", "new");
    driver::AnswerNextBox(forms::mrYes);
    Choose(Main().SaveMac);
    EXPECT_EQ(LastBox(), "Macros.mac already exists. Save anyway?");
    EXPECT_EQ(Names("c"), std::vector<std::string>{"macros.mac"});
    EXPECT_EQ(ReadText("c/macros.mac"), RecordOf("Alower") + RecordOf("Bnew"));
}

TEST_F(MacroFile, SaveRefusalsAndAFullDiskLeaveTheOldFileAsItWas) {
    Record("a", "one");
    Record("b", "two");
    MakeFolder("c/sub/Macros.mac");
    // Loading a missing name still moves the current directory into sub, where a folder named
    // Macros.mac blocks the save. The next load moves back to C:.
    Load("C:\\sub\\missing.txt");  // the current directory follows the dialog
    Choose(Main().SaveMac);
    EXPECT_EQ(LastBox(), "File access denied.");

    WriteMacFile(RecordOf("Xold"));
    Load("C:\\missing.txt");
    {
        // Held open by this program without sharing writes: refused, nothing written.
        const rtl::THandle held =
            rtl::FileOpen("C:\\Macros.mac", rtl::fmOpenRead | rtl::fmShareDenyWrite);
        ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
        driver::AnswerNextBox(forms::mrYes);
        Choose(Main().SaveMac);
        rtl::FileClose(held);
        EXPECT_EQ(LastBox(), "File access denied.");
        EXPECT_EQ(MacFile(), RecordOf("Xold"));
    }
    {
        // 300 bytes hold one 256-byte record and 44 bytes of the next. The failed save leaves the
        // old file, the folder listing and the list in memory as they were.
        rtl::tests::FileSizeLimit full(300);  // room for one record and a part
        driver::AnswerNextBox(forms::mrYes);
        Choose(Main().SaveMac);
    }
    EXPECT_EQ(LastBox(), "Disk full.");
    EXPECT_EQ(MacFile(), RecordOf("Xold"));
    EXPECT_EQ(Names("c"), (std::vector<std::string>{"Macros.mac", "sub"}));
    EXPECT_EQ(Macros(), (Entries{"Aone", "Btwo"}));
}

// The macro file follows the current directory, which the last chosen file moved to docs.
TEST_F(MacroFile, SaveAndLoadUseTheFolderOfTheFileChosenLast) {
    WriteText("c/docs/a.txt", "a");
    Record("a", "here");
    Load("C:\\docs\\a.txt");
    Choose(Main().SaveMac);
    EXPECT_EQ(ReadText("c/docs/Macros.mac"), RecordOf("Ahere"));
    EXPECT_FALSE(Exists("c/Macros.mac"));
}

}  // namespace
}  // namespace macroeditor_tests
