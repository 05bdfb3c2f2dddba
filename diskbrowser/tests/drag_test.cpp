// Dragging a listed file onto a folder of the tree: a move, or with Ctrl at the press a copy,
// after one question.
#include <sys/stat.h>

#include "DiskBrowserFixture.h"

namespace browsertest {
namespace {

using namespace forms;

// c:\Src lists data.txt (Data.TXT on disk); c:\Dst is the target folder.
class Dragging : public DiskBrowser {
  protected:
    // Data.TXT is in mixed case on disk, while the list shows it as data.txt.
    void SetUp() override {
        DiskBrowser::SetUp();
        Folder("c/Dst");
        Folder("c/Src");
        WriteText("c/Src/Data.TXT", "source");
    }

    // The drop handler moves the list's selected item, so the click on data.txt here is what makes
    // it the dragged file.
    dbrowse::TForm1& StartInSrc() {
        dbrowse::TForm1& form = Start();
        ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Src"}));
        ClickItem(*form.ListView1, "data.txt");
        return form;
    }

    // The left button is held from the item's point to target, with shift held from the press
    // onwards.
    static void DragOnto(dbrowse::TForm1& form, TPoint target, TShiftState shift = {}) {
        const TPoint start = PointAt(*form.ListView1, ItemOf(*form.ListView1, "data.txt"));
        driver::Drag(*form.ListView1, start, *form.TreeView1, target, mbLeft, shift);
    }
    static void DragOnto(dbrowse::TForm1& form, const std::string& folder, TShiftState shift = {}) {
        DragOnto(form, PointAt(*form.TreeView1, NodeOf(*form.TreeView1, {folder})), shift);
    }
};

TEST_F(Dragging, ADropMovesTheFileUnderItsListedName) {
    dbrowse::TForm1& form = StartInSrc();
    driver::AnswerNextBox(mrYes);
    DragOnto(form, "Dst");
    // Both paths use the listed caption, and the box type is information, not confirmation.
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"Move c:\\Src\\data.txt to c:\\Dst\\data.txt?"});
    EXPECT_EQ(driver::Boxes()[0].info.Type, mtInformation);
    EXPECT_EQ(driver::Boxes()[0].info.Caption, "Information");
    EXPECT_EQ(driver::Boxes()[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
    // Src is empty, the file reaches Dst under its listed name, and the refilled list shows 0
    // files.
    EXPECT_EQ(Names("c/Src"), std::vector<std::string>{});
    EXPECT_EQ(Names("c/Dst"), std::vector<std::string>{"data.txt"});
    EXPECT_EQ(ReadText("c/Dst/data.txt"), "source");
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{});
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "0 files");
    // The tree keeps its selection; panel 1 still names the file clicked last.
    EXPECT_EQ(form.TreeView1->Selected(), NodeOf(*form.TreeView1, {"Src"}));
    EXPECT_EQ(PanelText(*form.StatusBar1, 1), "data.txt");
}

TEST_F(Dragging, CtrlAtThePressCopiesAndLeavesTheListAsItWas) {
    dbrowse::TForm1& form = StartInSrc();
    driver::AnswerNextBox(mrYes);
    DragOnto(form, "Dst", ssCtrl);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Copy c:\\Src\\data.txt to c:\\Dst\\data.txt?"});
    // A copy keeps Data.TXT in Src and does not refill the list.
    EXPECT_EQ(Names("c/Src"), std::vector<std::string>{"Data.TXT"});
    EXPECT_EQ(Names("c/Dst"), std::vector<std::string>{"data.txt"});
    EXPECT_EQ(ReadText("c/Dst/data.txt"), "source");
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"data.txt"});
}

// A line break or a byte that is not UTF-8 in a name: copied and moved as that file, under the
// same host name.
TEST_F(Dragging, NamesWithAControlCharacterOrAStrayByteAreCopiedAndMovedAsThemselves) {
    WriteText("c/Src/two\nlines.txt", "lines");
    WriteText("c/Src/caf\xE9.txt", "latin");
    WriteText("c/Src/two", "wrong");
    dbrowse::TForm1& form = Start();
    ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Src"}));
    for (const auto& [caption, shift] : {std::pair{"two\uF00Alines.txt", TShiftState{ssCtrl}},
                                         std::pair{"caf\uF0E9.txt", TShiftState{}}}) {
        driver::AnswerNextBox(mrYes);
        driver::Drag(*form.ListView1, PointAt(*form.ListView1, ItemOf(*form.ListView1, caption)),
                     *form.TreeView1, PointAt(*form.TreeView1, NodeOf(*form.TreeView1, {"Dst"})),
                     mbLeft, shift);
    }
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Copy c:\\Src\\two\uF00Alines.txt to c:\\Dst\\two\uF00Alines.txt?",
                              "Move c:\\Src\\caf\uF0E9.txt to c:\\Dst\\caf\uF0E9.txt?"}));
    EXPECT_EQ(Names("c/Dst"), (std::vector<std::string>{"caf\xE9.txt", "two\nlines.txt"}));
    // two\nlines.txt stays because it was copied, and two, which the first line of that name alone
    // would reach, is left untouched.
    EXPECT_EQ(Names("c/Src"), (std::vector<std::string>{"Data.TXT", "two", "two\nlines.txt"}));
    EXPECT_EQ(ReadText("c/Dst/two\nlines.txt"), "lines");
    EXPECT_EQ(ReadText("c/Dst/caf\xE9.txt"), "latin");
    EXPECT_EQ(ReadText("c/Src/two"), "wrong");
}

TEST_F(Dragging, NoChangesNothing) {
    dbrowse::TForm1& form = StartInSrc();
    driver::AnswerNextBox(mrNo);
    DragOnto(form, "Dst");
    // Answering No shows one box and changes nothing.
    EXPECT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(Names("c/Src"), std::vector<std::string>{"Data.TXT"});
    EXPECT_EQ(Names("c/Dst"), std::vector<std::string>{});
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"data.txt"});
}

TEST_F(Dragging, ADropOnTheEmptyAreaOfTheTreeDoesNothing) {
    dbrowse::TForm1& form = StartInSrc();
    // The test means something only if the empty point truly has no node under it.
    ASSERT_EQ(form.TreeView1->GetNodeAt(EmptyTreePoint(*form.TreeView1).x,
                                        EmptyTreePoint(*form.TreeView1).y),
              nullptr);
    DragOnto(form, EmptyTreePoint(*form.TreeView1));
    EXPECT_TRUE(driver::Boxes().empty());
    EXPECT_EQ(Names("c/Src"), std::vector<std::string>{"Data.TXT"});
}

// A release before the drag begins is an ordinary click, which names the file in the status
// bar; a release that ends a drag is no click.
TEST_F(Dragging, TheDragBeginsOnlyOnceThePointerHasMovedFivePixels) {
    File("c/Src/other.txt");
    dbrowse::TForm1& form = StartInSrc();
    const TPoint start = PointAt(*form.ListView1, ItemOf(*form.ListView1, "data.txt"));
    // The threshold is per axis: (4,4) is about 5.7 pixels away but stays a click, while (5,0) and
    // (0,5) each start a drag.
    for (const auto& [moved, clicked] :
         {std::pair{TPoint{4, 4}, true}, {TPoint{5, 0}, false}, {TPoint{0, 5}, false}}) {
        // Clicking other.txt first makes panel 1 change to data.txt only if the release counts as
        // a click.
        ClickItem(*form.ListView1, "other.txt");
        const TPoint end{start.x + moved.x, start.y + moved.y};
        driver::MouseDown(*form.ListView1, mbLeft, start);
        driver::MouseMove(*form.ListView1, end);
        driver::MouseUp(*form.ListView1, mbLeft, end);
        EXPECT_EQ(PanelText(*form.StatusBar1, 1), clicked ? "data.txt" : "other.txt")
            << moved.x << "," << moved.y;
        EXPECT_FALSE(form.ListView1->Dragging());
    }
    EXPECT_TRUE(driver::Boxes().empty());
}

TEST_F(Dragging, ACopyOntoTheListedFolderFailsAndKeepsTheFile) {
    dbrowse::TForm1& form = StartInSrc();
    driver::AnswerNextBox(mrYes);
    // Copying onto the listed folder makes source and target the same path, which fails with an
    // error box and leaves the file as it was.
    DragOnto(form, "Src", ssCtrl);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Copy c:\\Src\\data.txt to c:\\Src\\data.txt?",
                                                    "Cannot create file c:\\Src\\data.txt."}));
    EXPECT_EQ(driver::Boxes()[1].info.Type, mtError);
    EXPECT_EQ(Names("c/Src"), std::vector<std::string>{"Data.TXT"});
    EXPECT_EQ(ReadText("c/Src/Data.TXT"), "source");
}

TEST_F(Dragging, AMoveReplacesAFileOfTheSameNameAfterTheOneQuestion) {
    // The name here differs from the target data.txt only in letter case; the move still leaves a
    // single file in Dst, holding the source's text.
    WriteText("c/Dst/DATA.txt", "older");
    dbrowse::TForm1& form = StartInSrc();
    driver::AnswerNextBox(mrYes);
    DragOnto(form, "Dst");
    EXPECT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(Names("c/Src"), std::vector<std::string>{});
    ASSERT_EQ(Names("c/Dst").size(), 1u);
    EXPECT_EQ(ReadText("c/Dst/" + Names("c/Dst")[0]), "source");
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{});
}

TEST_F(Dragging, AReadOnlyFileThatCannotBeRenamedThereIsNotMoved) {
    // Running as an ordinary user makes the 0444 mode take effect, and the existing data.txt in
    // Dst blocks the move.
    OrdinaryUser user;
    WriteText("c/Dst/data.txt", "older");
    ::chmod(Host("c/Src/Data.TXT").c_str(), 0444);
    dbrowse::TForm1& form = StartInSrc();
    driver::AnswerNextBox(mrYes);
    DragOnto(form, "Dst");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Move c:\\Src\\data.txt to c:\\Dst\\data.txt?",
                                                    "Cannot move file c:\\Src\\data.txt."}));
    EXPECT_EQ(ReadText("c/Src/Data.TXT"), "source");
    EXPECT_EQ(ReadText("c/Dst/data.txt"), "older");
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"data.txt"});
}

TEST_F(Dragging, ARightButtonPressBeginsNoDrag) {
    dbrowse::TForm1& form = StartInSrc();
    // Escape dismisses any modal menu the right press opens, because ListView1MouseDown ignores
    // every button but the left one.
    driver::WhenModal([] { driver::PressKey(VK_ESCAPE); });
    driver::Drag(*form.ListView1, PointAt(*form.ListView1, ItemOf(*form.ListView1, "data.txt")),
                 *form.TreeView1, PointAt(*form.TreeView1, NodeOf(*form.TreeView1, {"Dst"})),
                 mbRight);
    EXPECT_TRUE(driver::Boxes().empty());
    EXPECT_EQ(Names("c/Src"), std::vector<std::string>{"Data.TXT"});
}

}  // namespace
}  // namespace browsertest
