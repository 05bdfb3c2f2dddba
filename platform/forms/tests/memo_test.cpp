// The memo: its lines as shown (a wrapped paragraph is a line per piece), byte counts with a
// hard break as CR LF, the edit-control queries, loading a file, and typing.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "forms/application.h"
#include "forms/formclass.h"
#include "forms/memo.h"
#include "testing/driver.h"
#include "testing/pictures.h"
#include "win/tests/sandbox.h"

namespace {

using namespace forms;
using rtl::TStrings;

// A form filled by a memo, with drive C: on a temporary folder.
struct MemoTest : win::testing::DriveSandbox {
    TForm* form = nullptr;
    TMemo* memo = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        // The sandbox maps drive C: to the folder "c", so "C:\\x" is written and read as "c/x".
        DriveSandbox::SetUp();
        MakeFolder("c");
        UseDrives("C=c");
        Application->CreateForm(form);
        form->SetBounds(10, 10, 400, 300);
        memo = new TMemo(form);
        memo->SetName("Memo1");
        memo->SetParent(form);
        memo->SetAlign(alClient);
        driver::StartApplication();
        // The memo gets the focus so typed keys reach it.
        driver::Focus(*memo);
    }

    // The message of the E that action raises; "" when it raises none.
    template <class E, class F>
    static std::string MessageOf(F action) {
        try {
            // An exception of any other type passes through and fails the test.
            action();
        } catch (const E& e) {
            return e.Message();
        }
        return "";
    }

    // lParam is always 0; the queries sent through this take only wParam.
    LRESULT Send(UINT msg, WPARAM wParam) { return SendMessageA(memo->Handle(), msg, wParam, 0); }
    LRESULT LineFromChar(int index) { return Send(EM_LINEFROMCHAR, static_cast<WPARAM>(index)); }
    LRESULT LineIndex(int line) { return Send(EM_LINEINDEX, static_cast<WPARAM>(line)); }
};

TEST_F(MemoTest, TheTextAreaShowsTheMemosColour) {
    // Near the lower right corner, away from any text.
    const TPoint blank{memo->ClientWidth() - 40, memo->ClientHeight() - 20};
    EXPECT_EQ(driver::ShownColorAt(*memo, blank), clWhite);
    memo->SetColor(clRed);
    EXPECT_EQ(driver::ShownColorAt(*memo, blank), clRed);
}

TEST_F(MemoTest, AddedLinesFollowTheTextOnLinesOfTheirOwn) {
    const struct {
        const char* text;
        const char* added;
        const char* expected;
    } cases[] = {
        {"", "x", "x\r\n"},
        {"x\r\n", "y", "x\r\ny\r\n"},
        {"abc", "x", "abc\r\nx"},  // no final break: one comes first
        {"abc\r\nx", "y", "abc\r\nx\r\ny"},
        {"abc\r\n\r\n", "x", "abc\r\n\r\nx\r\n"},
    };
    // Add puts a break before its line only when the text does not end in one, and after it only
    // when the old text was empty or ended in one: "abc" plus "x" gives "abc\r\nx".
    for (const auto& c : cases) {
        memo->SetText(c.text);
        memo->Lines()->Add(c.added);
        EXPECT_EQ(memo->Text(), c.expected) << "after " << c.text;
    }
}

TEST_F(MemoTest, AddFollowsTypedTextWithoutAFinalBreak) {
    driver::Type("typed");
    memo->Lines()->Add("C:\\a.txt");
    EXPECT_EQ(memo->Text(), "typed\r\nC:\\a.txt");
    EXPECT_EQ(driver::ShownText(*memo), "typed\nC:\\a.txt");
}

// Add gives the new line's number and leaves the caret at the end; a line holding breaks
// becomes several, and the capacity cuts what does not fit.
TEST_F(MemoTest, AddGivesTheNewLinesNumberSplitsBreaksAndStopsAtTheCapacity) {
    TStrings& lines = *memo->Lines();
    memo->SetText("abc");
    // Lone CR, lone LF and CR LF each split; the result is the first new line's index, and the
    // final break adds no empty line.
    EXPECT_EQ(lines.Add("x\ry\nz\r\n"), 1);
    EXPECT_EQ(memo->Text(), "abc\r\nx\r\ny\r\nz\r\n");
    EXPECT_EQ(lines.Add("w"), 4);
    EXPECT_EQ(memo->Text(), "abc\r\nx\r\ny\r\nz\r\nw\r\n");
    EXPECT_EQ(memo->SelStart(), static_cast<int>(memo->Text().size()));
    EXPECT_EQ(memo->SelLength(), 0);
    EXPECT_EQ(driver::ShownText(*memo), "abc\nx\ny\nz\nw\n");

    std::string full;
    // Lines of 100 bytes, 98 letters and CR LF, until the text reaches the capacity.
    while (full.size() < static_cast<std::size_t>(kMemoCapacity))
        full += std::string(98, 'a') + "\r\n";
    // Cut to leave room for exactly three bytes: a CR LF and one letter.
    full.resize(static_cast<std::size_t>(kMemoCapacity) - 3);
    // A cut ending on a break byte is made a letter, so the text has no final break and Add must
    // put one before "xyz".
    if (full.back() == '\r' || full.back() == '\n') full.back() = 'a';
    memo->SetText(full);
    lines.Add("xyz");
    // Only CR LF and "x" fit; "yz" is cut and the caret ends at the capacity.
    EXPECT_EQ(memo->Text(), full + "\r\nx");
    EXPECT_EQ(memo->SelStart(), kMemoCapacity);
}

TEST_F(MemoTest, LinesReadAndChangeTheText) {
    TStrings& lines = *memo->Lines();
    memo->SetText("a\r\nb\r\nc");
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[1], "b");
    // Indexes past either end read as empty strings.
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[-1], "");
    lines.Insert(1, "x");
    EXPECT_EQ(memo->Text(), "a\r\nx\r\nb\r\nc");
    lines.Put(1, "XY");
    EXPECT_EQ(memo->Text(), "a\r\nXY\r\nb\r\nc");
    lines.Delete(1);
    EXPECT_EQ(memo->Text(), "a\r\nb\r\nc");
    // Deleting the last line keeps the break before it, so the text ends in CR LF.
    lines.Delete(2);
    EXPECT_EQ(memo->Text(), "a\r\nb\r\n");
    EXPECT_EQ(lines.Count(), 2);  // the empty last line does not count
    EXPECT_EQ(lines.Text(), "a\r\nb\r\n");
    lines.Clear();
    EXPECT_EQ(memo->Text(), "");
    EXPECT_EQ(lines.Count(), 0);
}

TEST_F(MemoTest, LoneCrAndLfBecomeBreaksAndTheTextEndsAtNul) {
    // The length 24 includes the NUL and "five", which SetText drops.
    memo->SetText(std::string("one\rtwo\nthree\r\nfour\0five", 24));
    EXPECT_EQ(memo->Text(), "one\r\ntwo\r\nthree\r\nfour");
    EXPECT_EQ(memo->Lines()->Count(), 4);
}

TEST_F(MemoTest, LineQueriesCountBytesWithCrLfBreaks) {
    memo->SetText("\xC3\xA9t\xC3\xA9\r\n\r\nb");  // "été": 5 bytes
    EXPECT_EQ(LineIndex(0), 0);
    EXPECT_EQ(LineIndex(1), 7);
    EXPECT_EQ(LineIndex(2), 9);
    // A line past the last gives -1.
    EXPECT_EQ(LineIndex(3), -1);
    EXPECT_EQ(LineFromChar(5), 0);  // the CR
    EXPECT_EQ(LineFromChar(6), 0);  // the LF
    EXPECT_EQ(LineFromChar(7), 1);
    EXPECT_EQ(LineFromChar(9), 2);
    // A position past the end gives the last line.
    EXPECT_EQ(LineFromChar(500), 2);
}

TEST_F(MemoTest, AWrappedParagraphIsALinePerPieceAndItsBreaksCountNoByte) {
    // The narrow form makes the paragraph wrap.
    form->SetBounds(10, 10, 160, 300);
    const std::string paragraph = "one two three four five six seven eight nine ten eleven twelve";
    memo->SetText("alpha\r\n" + paragraph + "\r\nend");
    TStrings& lines = *memo->Lines();
    const int count = lines.Count();
    ASSERT_GE(count, 4) << "the paragraph should wrap";
    EXPECT_EQ(lines[0], "alpha");
    EXPECT_EQ(lines[count - 1], "end");
    std::string joined;
    int start = 7;  // after "alpha" CR LF
    for (int line = 1; line < count - 1; ++line) {
        EXPECT_EQ(LineIndex(line), start) << line;
        EXPECT_EQ(LineFromChar(start), line);
        EXPECT_EQ(LineFromChar(start + static_cast<int>(lines[line].size()) - 1), line);
        joined += lines[line];
        // Wrapped pieces are consecutive: no bytes lie between one piece and the next.
        start += static_cast<int>(lines[line].size());
    }
    EXPECT_EQ(joined, paragraph);
    // The hard break before "end" adds its two bytes.
    EXPECT_EQ(LineIndex(count - 1), start + 2);
    EXPECT_EQ(Send(EM_GETLINECOUNT, 0), count);
    // The text keeps no break where the paragraph only wraps.
    EXPECT_EQ(memo->Text(), "alpha\r\n" + paragraph + "\r\nend");
}

// Every line question, answered for every line, agrees with what the window shows after each
// kind of edit: the memo keeps its count of bytes and lines as edits come, and lays out again
// what a new width or wrapping changes.
TEST_F(MemoTest, LineQueriesAgreeWithTheShownLinesThroughEveryKindOfEdit) {
    const std::string paragraph =
        "one two three four five six seven \xC3\xA9t\xC3\xA9 eight nine \xE2\x82\xAC ten eleven "
        "twelve";
    TStrings& lines = *memo->Lines();
    const struct {
        const char* step;
        std::function<void()> edit;
    } steps[] = {
        {"set", [&] { memo->SetText("alpha\r\n" + paragraph + "\r\n\xC3\xA9t\xC3\xA9 end"); }},
        {"narrow", [&] { form->SetBounds(10, 10, 160, 300); }},
        {"add", [&] { lines.Add(paragraph); }},
        {"insert", [&] { lines.Insert(1, "inserted"); }},
        {"delete", [&] { lines.Delete(0); }},
        {"put", [&] { lines.Put(2, "put \xF0\x9F\x98\x80 here"); }},
        {"type",
         [&] {
             memo->SetSelStart(3);
             // Typed LFs arrive as Enter and become hard breaks.
             driver::Type("xy\nz\n");
         }},
        {"backspace",
         [&] {
             for (int i = 0; i < 4; ++i) driver::PressKey(VK_BACK);
         }},
        {"replace across lines",
         [&] {
             memo->SetSelStart(2);
             memo->SetSelLength(40);
             driver::Type("Q");
         }},
        {"paste",
         [&] {
             driver::PutOnClipboard("p1\np\xC3\xA9\n" + paragraph);
             driver::PressKey('V', ssCtrl);
         }},
        {"undo",
         [&] {
             driver::PressKey('Z', ssCtrl);
             driver::PressKey('Z', ssCtrl);
         }},
        {"narrower", [&] { form->SetBounds(10, 10, 110, 300); }},
        {"no wrap", [&] { memo->SetWordWrap(false); }},
        {"wrap, wider",
         [&] {
             memo->SetWordWrap(true);
             form->SetBounds(10, 10, 260, 300);
         }},
        {"clear and add",
         [&] {
             lines.Clear();
             for (const char* line : {"a", "", "\xC3\xA9"}) lines.Add(line);
         }},
    };
    for (const auto& step : steps) {
        step.edit();
        SCOPED_TRACE(step.step);
        const std::vector<driver::ShownLine> shown = driver::ShownLines(*memo);
        // The memo's line count must equal the number of lines shown.
        ASSERT_EQ(Send(EM_GETLINECOUNT, 0), static_cast<LRESULT>(shown.size()));
        for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
            EXPECT_EQ(lines[i], shown[i].text) << i;
            EXPECT_EQ(LineIndex(i), shown[i].start) << i;
            EXPECT_EQ(LineFromChar(shown[i].start), i) << i;
        }
        // One past the last line gives -1.
        EXPECT_EQ(LineIndex(static_cast<int>(shown.size())), -1);
        // Ctrl+End reaching the text's size checks the kept byte count against the text.
        driver::PressKey(VK_END, ssCtrl);
        EXPECT_EQ(memo->SelStart(), static_cast<int>(memo->Text().size()));
    }
}

// A long paragraph is wrapped again only around an edit: its lines must still be the ones that
// laying it out afresh gives, wherever the edit falls.
TEST_F(MemoTest, EditsInALongParagraphKeepItsLinesAsAFreshLayoutGivesThem) {
    std::string paragraph;
    // Words of 90 x's every seventh word make some lines break inside a word and shift where the
    // rest break; the paragraph reaches 100000 bytes.
    for (int i = 0; paragraph.size() < 100'000; ++i)
        paragraph += i % 7 == 0 ? std::string(90, 'x') + " " : "word" + std::to_string(i) + " ";
    memo->SetText("top\r\n" + paragraph + "\r\nend");
    const auto expectFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        const std::vector<driver::ShownLine> shown = driver::ShownLines(*memo);
        ASSERT_EQ(Send(EM_GETLINECOUNT, 0), static_cast<LRESULT>(shown.size()));
        for (int i = 0; i < static_cast<int>(shown.size()); ++i)
            ASSERT_EQ(LineIndex(i), shown[i].start) << i;
    };
    expectFresh("loaded");
    // The start of the middle line, so edits fall at a line's start.
    const int middle = LineIndex(Send(EM_GETLINECOUNT, 0) / 2);
    const struct {
        const char* step;
        int at;
        int length;  // selected before typing
        const char* typed;
    } edits[] = {
        {"a letter at a line's start", middle, 0, "q"},
        {"a blank at a line's start", middle, 0, " "},
        {"a backspace at a line's start", middle + 1, 0, "\b"},
        {"a long word in the middle", middle + 50, 0, "abcdefghijklmnopqrstuvwxyz0123456789"},
        {"a run taken out", middle - 400, 800, "z"},
        {"at the paragraph's start", 5, 0, "start "},
    };
    for (const auto& e : edits) {
        memo->SetSelStart(e.at);
        memo->SetSelLength(e.length);
        driver::Type(e.typed);
        expectFresh(e.step);
    }
}

TEST_F(MemoTest, WithoutWordWrapALongLineStaysOneLine) {
    form->SetBounds(10, 10, 160, 300);
    memo->SetWordWrap(false);
    memo->SetText("one two three four five six seven eight nine ten eleven twelve");
    // The line stays whole though wider than the window.
    EXPECT_EQ(memo->Lines()->Count(), 1);
}

TEST_F(MemoTest, MinusOneAsksForTheSelectionStartAndTheCaretLine) {
    memo->SetText("abcd\r\nefgh");
    memo->SetSelStart(3);
    driver::PressKey(VK_RIGHT, ssShift);
    driver::PressKey(VK_RIGHT, ssShift);
    driver::PressKey(VK_RIGHT, ssShift);  // selects "d", the break, and "e"
    win::DWORD start = 99, end = 99;
    const LRESULT both = SendMessageA(memo->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                      reinterpret_cast<LPARAM>(&end));
    // The selection covers "d", CR LF and "e": 3 plus 4 gives 7.
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 7u);
    // The result packs the end into the high word and the start into the low word.
    EXPECT_EQ(both, (7 << 16) | 3);
    EXPECT_EQ(memo->SelStart(), 3);
    EXPECT_EQ(memo->SelLength(), 4);
    EXPECT_EQ(memo->SelText(), "d\r\ne");
    EXPECT_EQ(LineFromChar(-1), 0);  // where the selection starts
    EXPECT_EQ(LineIndex(-1), 6);     // the line the caret is on
}

TEST_F(MemoTest, ASelectionAskedPastTheEndStopsAtTheEnd) {
    memo->SetText("hello world");
    memo->SetSelStart(5);
    memo->SetSelLength(std::numeric_limits<int>::max());  // "the rest", as code often asks
    EXPECT_EQ(memo->SelStart(), 5);
    EXPECT_EQ(memo->SelText(), " world");
    memo->SetSelStart(100);
    // A start past the end stops at the text's 11 bytes.
    EXPECT_EQ(memo->SelStart(), 11);
    EXPECT_EQ(memo->SelLength(), 0);
}

TEST_F(MemoTest, TheCaretMovesByWholeCharactersAndBreaks) {
    memo->SetText("\xC3\xA9\r\nb");
    memo->SetSelStart(0);
    driver::PressKey(VK_RIGHT);
    // The two-byte letter is crossed at once, to 2.
    EXPECT_EQ(memo->SelStart(), 2);
    driver::PressKey(VK_RIGHT);
    // The CR LF is crossed as one step, from 2 to 4.
    EXPECT_EQ(memo->SelStart(), 4);
    memo->SetSelStart(3);  // inside the break: its start
    EXPECT_EQ(memo->SelStart(), 2);
}

TEST_F(MemoTest, KeyEventsReachTheHandlersAndEnterMakesABreak) {
    memo->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("down " + std::to_string(key));
    };
    memo->OnKeyPress = [&](TObject*, char& key) {
        log.push_back("press " + std::to_string(key));
        // A key set to 0 in OnKeyPress is dropped, so '#' never reaches the text.
        if (key == '#') key = 0;
    };
    memo->OnKeyUp = [&](TObject*, WORD& key, TShiftState) {
        log.push_back("up " + std::to_string(key));
    };
    driver::Type("a#\nb");
    EXPECT_EQ(memo->Text(), "a\r\nb");
    // The key code of A is 65; the character pressed is 97, lower case.
    EXPECT_EQ(log[0], "down 65");
    EXPECT_EQ(log[1], "press 97");
    EXPECT_EQ(log[2], "up 65");
    // Enter arrives in OnKeyPress as 13.
    EXPECT_NE(std::find(log.begin(), log.end(), "press 13"), log.end());
    log.clear();
    driver::PressKey('A', ssCtrl);
    EXPECT_EQ(log.back(), "up 17");  // the release of Ctrl too
}

TEST_F(MemoTest, MaxLengthCountsBytesAndABreakAsTwo) {
    memo->SetMaxLength(5);
    driver::Type("ab\ncd");
    // "ab", CR LF and "c" make 5 bytes, so "d" is refused.
    EXPECT_EQ(memo->Text(), "ab\r\nc");
    // Code may set more.
    memo->SetText("abcdefg");
    EXPECT_EQ(memo->Text(), "abcdefg");
}

TEST_F(MemoTest, PastingStopsAtMaxLength) {
    memo->SetMaxLength(6);
    memo->SetText("ab");
    memo->SetSelStart(2);
    driver::PutOnClipboard(
        "c\nd\xC3\xA9"
        "f");
    driver::PressKey('V', ssCtrl);
    // The limit of 6 takes "ab", "c", CR LF and "d".
    EXPECT_EQ(memo->Text(), "abc\r\nd");  // the two bytes of the next letter would not fit
}

TEST_F(MemoTest, ReadOnlyRefusesTyping) {
    memo->SetText("keep");
    memo->SetReadOnly(true);
    driver::Type("x");
    EXPECT_EQ(memo->Text(), "keep");
}

TEST_F(MemoTest, TheTextSetBeforeTheWindowIsThereIsKeptAndLinesMakeTheWindow) {
    auto* other = new TMemo(form);
    // The LF becomes CR LF even with no window.
    other->SetText("one\ntwo");
    EXPECT_FALSE(other->HandleAllocated());
    EXPECT_EQ(other->Text(), "one\r\ntwo");
    other->SetParent(form);
    // Asking for the lines creates the window.
    EXPECT_EQ(other->Lines()->Count(), 2);
    EXPECT_TRUE(other->HandleAllocated());
    EXPECT_EQ(other->Text(), "one\r\ntwo");
    // Taken off the form, it loses its window and keeps what was typed into it.
    driver::Focus(*other);
    // The caret is at the start, so "x" goes before "one".
    driver::Type("x");
    other->SetParent(nullptr);
    EXPECT_FALSE(other->HandleAllocated());
    EXPECT_EQ(other->Text(), "xone\r\ntwo");
}

TEST_F(MemoTest, LoadFromFileReplacesTheTextWithBreaksMadeCrLfUpToNul) {
    driver::Type("old text");
    // The length 21 includes the NUL and "after", which loading drops.
    WriteText("c/notes.txt", std::string("one\rtwo\nthree\r\n\0after", 21));
    memo->Lines()->LoadFromFile("C:\\notes.txt");
    EXPECT_EQ(memo->Text(), "one\r\ntwo\r\nthree\r\n");
    // The window shows each CR LF as a single line feed.
    EXPECT_EQ(driver::ShownText(*memo), "one\ntwo\nthree\n");
}

TEST_F(MemoTest, AMissingFileCannotBeOpened) {
    memo->SetText("kept");
    // The message names the path as given, and the old text stays.
    EXPECT_EQ(MessageOf<rtl::EFOpenError>([&] { memo->Lines()->LoadFromFile("C:\\missing.txt"); }),
              "Cannot open file C:\\missing.txt");
    EXPECT_EQ(memo->Text(), "kept");
}

TEST_F(MemoTest, TextBeyondTheCapacityAfterItsBreaksAreMadeCrLfIsRefused) {
    memo->SetText("kept");
    // Half the capacity in LFs, each of which becomes two bytes.
    WriteText("c/big.txt", std::string(kMemoCapacity / 2 + 1, '\n'));
    EXPECT_EQ(
        MessageOf<rtl::EInvalidOperation>([&] { memo->Lines()->LoadFromFile("C:\\big.txt"); }),
        "Text exceeds memo capacity");
    EXPECT_EQ(memo->Text(), "kept");
}

TEST_F(MemoTest, SaveToFileWritesTheTextAsItIs) {
    // The narrow memo wraps, yet the file gets only the one hard break.
    form->SetBounds(10, 10, 160, 300);
    const std::string text = "one two three four five six seven eight nine ten\r\nlast";
    memo->SetText(text);
    memo->Lines()->SaveToFile("C:\\saved.txt");
    EXPECT_EQ(ReadText("c/saved.txt"), text);
}

// The window's wrapping, read from what it shows: a line breaks after its last blank that lets
// it fit; blanks stay at its end; a word longer than the line breaks inside it.
TEST_F(MemoTest, WrappingBreaksAfterBlanksAndInsideAWordLongerThanTheLine) {
    form->SetBounds(10, 10, 160, 300);
    const std::string longWord(80, 'w');
    const std::string blanks(60, ' ');
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> starts;  // the first lines as shown; the rest is checked below
    } cases[] = {
        {"a long word after a short one goes to a line of its own",
         "to " + longWord + " and",
         {"to "}},
        {"blanks stay at the end of their line, however many",
         "a" + blanks + "b",
         {"a" + blanks, "b"}},
        {"letters without a blank", std::string(200, 'm'), {}},
        {"words", "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        memo->SetText(c.text);
        const std::vector<driver::ShownLine> shown = driver::ShownLines(*memo);
        // Every case must wrap at this width.
        ASSERT_GT(shown.size(), 1u);
        std::string joined;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::string& line = shown[i].text;
            ASSERT_FALSE(line.empty()) << i;
            // Starts are consecutive byte offsets: wrapping adds no bytes.
            EXPECT_EQ(shown[i].start, static_cast<int>(joined.size())) << i;
            // A break falls after a blank, or inside a word that has no blank before it on its
            // line.
            if (i + 1 < shown.size() && line.back() != ' ') {
                EXPECT_EQ(line.find(' '), std::string::npos) << i << ": " << line;
            }
            if (i > 0) {
                // Blanks stay at the end of the line before, so no wrapped line starts with one.
                EXPECT_NE(line[0], ' ') << i;
            }
            joined += line;
        }
        EXPECT_EQ(joined, c.text);
        for (std::size_t i = 0; i < c.starts.size(); ++i) EXPECT_EQ(shown[i].text, c.starts[i]);
    }
    // Letters of one kind fill every line but the last alike.
    memo->SetText(std::string(200, 'm'));
    const std::vector<driver::ShownLine> letters = driver::ShownLines(*memo);
    for (std::size_t i = 1; i + 1 < letters.size(); ++i)
        EXPECT_EQ(letters[i].text.size(), letters[0].text.size()) << i;
}

TEST_F(MemoTest, AResizeWrapsTheTextAgain) {
    form->SetBounds(10, 10, 160, 300);
    memo->SetText(std::string(300, 'm') + "\r\none two three four five six seven eight nine ten");
    const std::size_t narrow = driver::ShownLines(*memo).size();
    const std::size_t firstNarrow = driver::ShownLines(*memo)[0].text.size();
    form->SetBounds(10, 10, 320, 300);
    const std::vector<driver::ShownLine> wide = driver::ShownLines(*memo);
    // A wider memo shows fewer lines, and the first holds more.
    EXPECT_LT(wide.size(), narrow);
    EXPECT_GT(wide[0].text.size(), firstNarrow);
    EXPECT_EQ(Send(EM_GETLINECOUNT, 0), static_cast<LRESULT>(wide.size()));
    // The line queries follow the new layout.
    for (int i = 0; i < static_cast<int>(wide.size()); ++i) EXPECT_EQ(LineIndex(i), wide[i].start);
}

// Bytes that are not UTF-8, control characters and the line and paragraph separators stay in
// the text as they were, break no line, and show as a mark rather than as nothing.
TEST_F(MemoTest, EveryByteComesBackAsItWasAndShows) {
    const std::string bytes = "caf\xE9 \x80 \x01 \xE2\x80\xA9 \xE2\x80\xA8 \xC3";
    memo->SetText(bytes);
    EXPECT_EQ(memo->Text(), bytes);
    EXPECT_EQ(driver::ShownText(*memo), bytes);
    EXPECT_EQ(memo->Lines()->Count(), 1);
    // Through the clipboard and back.
    driver::PressKey('A', ssCtrl);
    driver::PressKey('C', ssCtrl);
    driver::PressKey(VK_END, ssCtrl);
    driver::PressKey('V', ssCtrl);
    // Selecting all, copying and pasting at the end doubles the bytes exactly.
    EXPECT_EQ(memo->Text(), bytes + bytes);

    // A stray byte paints where nothing would.
    const auto inked = [&] {
        int count = 0;
        // Samples every other pixel of the top-left 30 by 24 area: 180 points.
        for (int x = 0; x < 30; x += 2)
            for (int y = 0; y < 24; y += 2) {
                if (driver::ShownColorAt(*memo, TPoint{x, y}) != clWhite) ++count;
            }
        return count;
    };
    memo->SetText("");
    const int empty = inked();
    memo->SetText("\xE9");
    // The lone byte must turn more than four more samples from white.
    EXPECT_GT(inked(), empty + 4);
}

TEST_F(MemoTest, BackspaceAndDeleteTakeWholeCharactersAndBreaks) {
    memo->SetText("a\xC3\xA9\xE9\r\nb");
    memo->SetSelStart(5);  // after the E9 byte, before the break
    // Delete takes the whole CR LF.
    driver::PressKey(VK_DELETE);
    EXPECT_EQ(memo->Text(),
              "a\xC3\xA9\xE9"
              "b");
    // Backspace takes the lone byte as one character.
    driver::PressKey(VK_BACK);
    EXPECT_EQ(memo->Text(),
              "a\xC3\xA9"
              "b");
    // Then the two-byte letter goes at once.
    driver::PressKey(VK_BACK);
    EXPECT_EQ(memo->Text(), "ab");
}

TEST_F(MemoTest, TheClipboardKeysCutCopyAndPaste) {
    memo->SetText("one two");
    memo->SetSelStart(0);
    memo->SetSelLength(4);
    driver::PressKey(VK_INSERT, ssCtrl);  // copy "one "
    driver::PressKey(VK_END, ssCtrl);
    driver::PressKey(VK_INSERT, ssShift);  // paste
    EXPECT_EQ(memo->Text(), "one twoone ");
    memo->SetSelStart(4);
    memo->SetSelLength(3);
    driver::PressKey(VK_DELETE, ssShift);  // cut "two"
    EXPECT_EQ(memo->Text(), "one one ");
    // The cut left the caret at 4, so "two" is pasted back there; the Ctrl+X after it has nothing
    // selected.
    driver::PressKey('V', ssCtrl);
    driver::PressKey('X', ssCtrl);  // nothing selected: nothing cut
    EXPECT_EQ(memo->Text(), "one twoone ");
}

TEST_F(MemoTest, UndoTakesBackTheUsersLastChange) {
    memo->SetText("start ");
    memo->SetSelStart(6);
    driver::Type("abc");
    driver::PressKey(VK_BACK);
    EXPECT_EQ(memo->Text(), "start ab");
    // Each Ctrl+Z takes back one change: first the backspace, then the typing of "abc".
    driver::PressKey('Z', ssCtrl);
    EXPECT_EQ(memo->Text(), "start abc");
    driver::PressKey('Z', ssCtrl);
    EXPECT_EQ(memo->Text(), "start ");
    driver::PressKey('Z', ssCtrl);  // what code set stays
    EXPECT_EQ(memo->Text(), "start ");
}

TEST_F(MemoTest, ReadOnlyKeepsTheTextButLetsTheUserSelectAndCopy) {
    memo->SetText("keep");
    memo->SetReadOnly(true);
    memo->SetSelStart(0);
    driver::PressKey(VK_RIGHT, ssShift);
    driver::PressKey(VK_RIGHT, ssShift);
    // Delete, Backspace and Ctrl+X change nothing in a read-only memo.
    driver::PressKey(VK_DELETE);
    driver::PressKey(VK_BACK);
    driver::PressKey('X', ssCtrl);
    // Copying still works: the later paste adds the selected "ke".
    driver::PressKey('C', ssCtrl);
    EXPECT_EQ(memo->Text(), "keep");
    memo->SetReadOnly(false);
    driver::PressKey(VK_END, ssCtrl);
    driver::PressKey('V', ssCtrl);
    EXPECT_EQ(memo->Text(), "keepke");
}

TEST_F(MemoTest, MouseClicksPlaceTheCaretADragSelectsAndADoubleClickSelectsAWord) {
    memo->SetText("alpha beta gamma");
    memo->SetSelStart(8);
    // A click near the left edge of the first line puts the caret at 0.
    driver::Click(*memo, TPoint{4, 8});
    EXPECT_EQ(memo->SelStart(), 0);
    // The wait keeps the next press from counting as a second click.
    driver::LetDoubleClickTimePass();
    driver::MouseDown(*memo, mbLeft, TPoint{4, 8});
    driver::MouseMove(*memo, TPoint{memo->ClientWidth() - 10, 8});
    driver::MouseUp(*memo, mbLeft, TPoint{memo->ClientWidth() - 10, 8});
    EXPECT_EQ(memo->SelText(), "alpha beta gamma");
    driver::LetDoubleClickTimePass();
    // x 6 falls inside "alpha".
    driver::DoubleClick(*memo, TPoint{6, 8});
    EXPECT_EQ(memo->SelText(), "alpha");
}

TEST_F(MemoTest, ARightClickOffersTheEditMenu) {
    memo->SetText("one two");
    memo->SetSelStart(4);
    memo->SetSelLength(3);
    // The menu item captions are matched with their & marks.
    driver::WhenModal([] { driver::ChooseMenuItem("Cu&t"); });
    driver::RightClick(*memo, TPoint{10, 8});
    EXPECT_EQ(memo->Text(), "one ");
    driver::WhenModal([] { driver::ChooseMenuItem("&Paste"); });
    driver::RightClick(*memo, TPoint{10, 8});
    EXPECT_EQ(memo->Text(), "one two");
    // Undo takes back the paste.
    driver::WhenModal([] { driver::ChooseMenuItem("&Undo"); });
    driver::RightClick(*memo, TPoint{10, 8});
    EXPECT_EQ(memo->Text(), "one ");
    driver::WhenModal([] { driver::ChooseMenuItem("Select &All"); });
    driver::RightClick(*memo, TPoint{10, 8});
    EXPECT_EQ(memo->SelText(), "one ");
}

class TMemoForm : public TForm {
  public:
    using TForm::TForm;
    TMemo* Memo1 = nullptr;
    static const TFormDescription<TMemoForm>& Description() {
        // The resource path is never read here: the form text is passed to ReadFormText directly.
        static const TFormDescription<TMemoForm> description("TMemoForm", ":/none",
                                                             {{"Memo1", &TMemoForm::Memo1}}, {});
        return description;
    }
};

TEST(MemoResource, SetsLinesScrollBarsAndTheEditSettings) {
    TMemoForm form(nullptr);
    ReadFormText(form, TMemoForm::Description(), R"(
object MemoForm: TMemoForm
  object Memo1: TMemo
    Lines.Strings = [""]
    ScrollBars = ssVertical
    WordWrap = False
    ReadOnly = True
    MaxLength = 255
  end
end
)",
                 "MemoForm.form");
    ASSERT_NE(form.Memo1, nullptr);
    EXPECT_EQ(form.Memo1->Text(), "\r\n");  // one empty line
    EXPECT_EQ(form.Memo1->ScrollBars(), ssVertical);
    EXPECT_FALSE(form.Memo1->WordWrap());
    EXPECT_TRUE(form.Memo1->ReadOnly());
    EXPECT_EQ(form.Memo1->MaxLength(), 255);
}

}  // namespace
