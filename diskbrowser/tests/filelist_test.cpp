// The file list's rows and the status bar.
#include <sys/stat.h>

#include "DiskBrowserFixture.h"
#include "shell/fileinfo.h"

namespace browsertest {
namespace {

using namespace forms;

// Checks the file list's columns and the status bar against files made on drive C before the
// window starts. Each case creates files, calls Start, then reads a row by its caption. Column 1
// holds the size, 2 the shell's type name, 3 the attribute letters and 4 the date and time. Panel
// 0 counts files and the selected folder's subfolders, and panel 1 names the item last picked by a
// left click.
TEST_F(DiskBrowser, SizesAreWholeKilobytesAndNeverLessThanOne) {
    const struct {
        const char* name;
        std::size_t bytes;
        const char* shown;
    } cases[] = {{"b0", 0, "1KB"},
                 {"b1023", 1023, "1KB"},
                 {"b2047", 2047, "1KB"},
                 {"b2048", 2048, "2KB"},
                 {"b10240", 10240, "10KB"}};
    for (const auto& c : cases) File(std::string("c/") + c.name, c.bytes);
    dbrowse::TForm1& form = Start();
    // Sizes are whole kilobytes rounded down with a floor of one: 2047 bytes shows 1KB, 2048 shows
    // 2KB, and an empty file still shows 1KB.
    for (const auto& c : cases) EXPECT_EQ(Row(*form.ListView1, c.name).at(1), c.shown) << c.name;
}

TEST_F(DiskBrowser, AttributeLettersComeInTheOrderRHSA) {
    OrdinaryUser user;
    File("c/plain.txt");
    File("c/.hidden");
    File("c/locked.txt");
    File("c/.locked");
    ::chmod(Host("c/locked.txt").c_str(), 0444);
    ::chmod(Host("c/.locked").c_str(), 0444);
    // A named pipe is no regular file; it is expected to show S alone, without the A that each
    // regular file here carries.
    ASSERT_EQ(::mkfifo(Host("c/pipe").c_str(), 0666), 0);
    dbrowse::TForm1& form = Start();
    const struct {
        const char* name;
        const char* letters;
    } cases[] = {{"plain.txt", "A"},
                 {".hidden", "HA"},
                 {"locked.txt", "RA"},
                 {".locked", "RHA"},
                 {"pipe", "S"}};
    for (const auto& c : cases) EXPECT_EQ(Row(*form.ListView1, c.name).at(3), c.letters) << c.name;
}

TEST_F(DiskBrowser, NamesAreShownInSmallLettersAToZOnly) {
    File("c/README.TXT");
    File("c/\xC3\x89T\xC3\x89.Txt");  // ÉTÉ.Txt
    File("c/Apps");
    dbrowse::TForm1& form = Start();
    // Only A to Z are lowered: É keeps its capital while the T between and the extension become
    // small.
    EXPECT_EQ(Captions(*form.ListView1),
              (std::vector<std::string>{"apps", "\xC3\x89t\xC3\x89.txt", "readme.txt"}));
}

TEST_F(DiskBrowser, TypeAndIconAreTheShellsForTheFileAsNamedOnDisk) {
    WriteText("c/Notes.TXT", "some text\n");
    WriteText("c/page.html", "<html><body>x</body></html>\n");
    dbrowse::TForm1& form = Start();
    for (const auto& [shown, host] :
         {std::pair{"notes.txt", "c/Notes.TXT"}, {"page.html", "c/page.html"}}) {
        shell::SHFILEINFOA info{};
        // The shell is asked about the name as it is on disk: "c/Notes.TXT" without its first two
        // characters gives C:\Notes.TXT, not the lowered caption.
        shell::SHGetFileInfoA(("C:\\" + std::string(host).substr(2)).c_str(), 0, &info, sizeof info,
                              shell::SHGFI_SYSICONINDEX | shell::SHGFI_TYPENAME);
        ASSERT_NE(std::string(info.szTypeName), "") << host;
        EXPECT_EQ(Row(*form.ListView1, shown).at(2), info.szTypeName) << shown;
        EXPECT_EQ(ItemOf(*form.ListView1, shown)->ImageIndex(), info.iIcon) << shown;
    }
    // The two files must get different type names, or the column check above could pass with any
    // fixed text.
    EXPECT_NE(Row(*form.ListView1, "notes.txt").at(2), Row(*form.ListView1, "page.html").at(2));
}

TEST_F(DiskBrowser, AFileWrittenAtMidnightShowsItsDateAlone) {
    File("c/midnight.txt");
    File("c/noon.txt");
    File("c/late.txt");
    SetTime("c/midnight.txt", LocalTime(2021, 3, 14, 0, 0, 0));
    SetTime("c/noon.txt", LocalTime(2021, 3, 14, 12, 30, 45));
    SetTime("c/late.txt", LocalTime(2021, 3, 14, 23, 59, 58));
    dbrowse::TForm1& form = Start();
    // Midnight is shown as the date alone, so its text is the prefix the other two rows must start
    // with.
    const std::string date = Row(*form.ListView1, "midnight.txt").at(4);
    const std::string noon = Row(*form.ListView1, "noon.txt").at(4);
    const std::string late = Row(*form.ListView1, "late.txt").at(4);
    ASSERT_FALSE(date.empty());
    // The same day: the date, one blank, the time.
    EXPECT_EQ(noon.substr(0, date.size() + 1), date + " ") << noon;
    EXPECT_EQ(late.substr(0, date.size() + 1), date + " ") << late;
    // At 12:30:45 the minutes 30 appear and the odd second 45 is shown as 44.
    EXPECT_NE(noon.find("30", date.size()), std::string::npos) << noon;
    EXPECT_NE(noon.find("44", date.size()), std::string::npos) << noon;  // seconds in steps of two
    EXPECT_NE(late.find("58", date.size()), std::string::npos) << late;
}

TEST_F(DiskBrowser, TheStatusCountsFilesWithNoSingularAndTheSelectedNodesFolders) {
    Folder("c/Empty/One");
    Folder("c/Empty/Two");
    Folder("c/Single");
    File("c/Single/only.txt");
    File("c/a.txt");
    dbrowse::TForm1& form = Start();
    // At the root, a.txt is the one file and Empty and Single are the two subfolders; even a count
    // of one reads files.
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "1 files [2 subdirectories]");

    ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Single"}));
    // Single holds no folders, so the bracketed part is left out rather than shown as zero.
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "1 files");

    TTreeNode* empty = NodeOf(*form.TreeView1, {"Empty"});
    // Empty is expanded first so its two child nodes exist when it is clicked; it holds no files.
    ExpandNode(*form.TreeView1, empty);
    ClickNode(*form.TreeView1, empty);
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{});
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "0 files [2 subdirectories]");
}

TEST_F(DiskBrowser, ALeftClickShowsTheClickedNameAndAClickOnNothingClearsIt) {
    File("c/a.txt");
    File("c/b.txt");
    File("c/c.txt");
    dbrowse::TForm1& form = Start();
    ClickItem(*form.ListView1, "b.txt");
    EXPECT_EQ(PanelText(*form.StatusBar1, 1), "b.txt");

    // A right click selects another item and opens the menu, but names nothing.
    driver::WhenModal([] { driver::PressKey(VK_ESCAPE); });
    // The queued Escape closes the context menu that the right click opens modally.
    driver::RightClick(*form.ListView1, PointAt(*form.ListView1, ItemOf(*form.ListView1, "a.txt")));
    EXPECT_EQ(form.ListView1->Selected()->Caption(), "a.txt");
    EXPECT_EQ(PanelText(*form.StatusBar1, 1), "b.txt");

    // Nor does a selection by the keyboard.
    driver::PressKey(VK_DOWN);
    driver::PressKey(VK_DOWN);
    EXPECT_EQ(form.ListView1->Selected()->Caption(), "c.txt");
    EXPECT_EQ(PanelText(*form.StatusBar1, 1), "b.txt");

    // A point 5 pixels above the list's client bottom lies below the three rows, so the click hits
    // no item and clears both the selection and the name.
    driver::Click(*form.ListView1, TPoint{100, form.ListView1->ClientHeight() - 5});
    EXPECT_EQ(form.ListView1->Selected(), nullptr);
    EXPECT_EQ(PanelText(*form.StatusBar1, 1), "");
}

}  // namespace
}  // namespace browsertest
