/*
 * Gives the disk browser's tests a sandbox with drives C: and D: on two folders, plus helpers that
 * read what the window shows, find points to click and act as the user. DiskFixture::SetUp must
 * run before any other helper, because Folder, File and SetTime all resolve paths inside its
 * sandbox. PointAt finds a tree node from the rectangle of its caption, but finds a list item by
 * probing the list's client area with GetItemAt. MoveTreeSelectionTo uses arrow keys, which step
 * through the same node order that ShownNodes builds. ExpandNode and CollapseNode depend on it,
 * since Right and Left act only on the selected node.
 */
#include "BrowserFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "forms/messages.h"
#include "win/fileapi.h"

namespace browsertest {

using namespace forms;

void DiskFixture::SetUp() {
    // The sandbox's own set-up comes first, so that Host and MakeFolder below have a folder to
    // work in.
    DriveSandbox::SetUp();
    // Opening the root with 0777 lets tests running as an OrdinaryUser still create, rename and
    // remove entries in it.
    std::filesystem::permissions(Host(""), std::filesystem::perms(0777));
    Folder("c");
    Folder("d");
    // Maps drive letter C to the sandbox folder c and D to d.
    UseDrives("C=c;D=d");
    ChangeTo("c");
}

void DiskFixture::Folder(const std::string& relative) const {
    // The mode is set after the folder is made because mkdir applies the umask; setting it
    // afterwards leaves exactly 0777.
    MakeFolder(relative);
    std::filesystem::permissions(Host(relative), std::filesystem::perms(0777));
}

void DiskFixture::File(const std::string& relative, std::size_t size) const {
    // Fills the file with size bytes of 'x', so a size of 0 makes an empty file.
    WriteText(relative, std::string(size, 'x'));
}

void DiskFixture::SetTime(const std::string& relative, std::time_t when) const {
    // Element 0 is the access time and element 1 the modification time; both become when, with
    // zero nanoseconds.
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, Host(relative).c_str(), times, 0);
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so month 3 is stored as tm_mon 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A value of -1 lets mktime decide whether daylight saving applies to that local time.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const driver::BoxRecord& box : driver::Boxes()) texts.push_back(box.info.Text);
    return texts;
}

std::vector<std::string> Captions(const TTreeNode* parent) {
    std::vector<std::string> captions;
    // Reads only the direct children of parent, in the tree's order.
    for (int i = 0; i < parent->Count(); ++i) captions.push_back(parent->Item(i)->Text());
    return captions;
}

std::vector<std::string> Captions(const TListView& list) {
    std::vector<std::string> captions;
    for (int i = 0; i < list.Items()->Count(); ++i)
        captions.push_back(list.Items()->Item(i)->Caption());
    return captions;
}

TListItem* ItemOf(const TListView& list, const std::string& caption) {
    for (int i = 0; i < list.Items()->Count(); ++i)
        if (list.Items()->Item(i)->Caption() == caption) return list.Items()->Item(i);
    return nullptr;
}

std::vector<std::string> Row(const TListView& list, const std::string& caption) {
    const TListItem* item = ItemOf(list, caption);
    // An unknown caption gives an empty row rather than throwing.
    if (item == nullptr) return {};
    std::vector<std::string> row{item->Caption()};
    for (int i = 0; i < item->SubItems()->Count(); ++i) row.push_back(item->SubItems()->Get(i));
    return row;
}

TTreeNode* NodeOf(TTreeView& tree, const std::vector<std::string>& path) {
    // The path starts below the first top-level node, so an empty path returns that node itself.
    TTreeNode* node = tree.Items()->GetFirstNode();
    for (const std::string& caption : path) {
        TTreeNode* child = nullptr;
        for (int i = 0; node != nullptr && i < node->Count(); ++i)
            if (node->Item(i)->Text() == caption) child = node->Item(i);
        node = child;
    }
    return node;
}

std::string PanelText(const TStatusBar& bar, int index) {
    return bar.Panels()->Items(index)->Text();
}

namespace {

// The first point, scanning the client area in rows, at which found(x, y) holds.
template <class Found>
TPoint Scan(const TControl& control, Found found) {
    // Probes every second row from y=1 and every sixth column from x=4, then returns a point six
    // pixels right of the first hit; a hit at (4,7) gives (10,7).
    for (int y = 1; y < control.ClientHeight(); y += 2)
        for (int x = 4; x < control.ClientWidth(); x += 6)
            if (found(x, y)) return {x + 6, y};
    throw std::runtime_error("not shown in " + control.Name());
}

// The nodes in the order the tree shows them, children of expanded nodes only.
void ShownNodes(const TTreeNode* node, std::vector<const TTreeNode*>& out) {
    // Visits nodes in pre-order, descending only into expanded nodes, which is the order of the
    // rows on screen.
    for (; node != nullptr; node = node->getNextSibling()) {
        out.push_back(node);
        if (node->Expanded()) ShownNodes(node->GetFirstChild(), out);
    }
}

}  // namespace

TPoint PointAt(TTreeView& /*tree*/, const TTreeNode* node) {
    // With true, DisplayRect covers only the caption; a zero width means the node is not on
    // screen, for example under a collapsed parent.
    const TRect caption = node->DisplayRect(true);
    if (caption.Width() <= 0)
        throw std::runtime_error("the node " + node->Text() + " is not shown");
    // The point is four pixels inside the right edge and halfway down; Top 20, Bottom 36 and Right
    // 80 give (76,28).
    return {caption.Right - 4, (caption.Top + caption.Bottom) / 2};
}

TPoint PointAt(TListView& list, const TListItem* item) {
    return Scan(list, [&](int x, int y) { return list.GetItemAt(x, y) == item; });
}

TPoint EmptyTreePoint(TTreeView& tree) {
    // Aims at the horizontal middle, four pixels above the bottom; the drag tests first check that
    // GetNodeAt finds nothing there.
    return {tree.ClientWidth() / 2, tree.ClientHeight() - 4};
}

void ClickNode(TTreeView& tree, const TTreeNode* node) {
    driver::Click(tree, PointAt(tree, node));
}

void ClickItem(TListView& list, const std::string& caption) {
    driver::Click(list, PointAt(list, ItemOf(list, caption)));
}

void MoveTreeSelectionTo(TTreeView& tree, const TTreeNode* node) {
    // Takes the focus so that the arrow keys reach the tree.
    driver::Focus(tree);
    std::vector<const TTreeNode*> shown;
    ShownNodes(tree.Items()->GetFirstNode(), shown);
    const auto target = std::find(shown.begin(), shown.end(), node);
    // A node under a collapsed ancestor is not in the list of shown nodes, so it cannot be reached
    // by arrow keys.
    if (target == shown.end()) throw std::runtime_error("the node is not shown");
    // Each pass presses one arrow key toward the target. The count bound stops the loop if the
    // selection stops moving. With nothing selected, find returns end(), which is not before the
    // target, so the key pressed is Up.
    for (std::size_t step = 0; step < shown.size() && tree.Selected() != node; ++step) {
        const auto at = std::find(shown.begin(), shown.end(), tree.Selected());
        driver::PressKey(at < target ? VK_DOWN : VK_UP);
    }
}

void ExpandNode(TTreeView& tree, TTreeNode* node) {
    MoveTreeSelectionTo(tree, node);
    driver::PressKey(VK_RIGHT);
}

void CollapseNode(TTreeView& tree, TTreeNode* node) {
    MoveTreeSelectionTo(tree, node);
    driver::PressKey(VK_LEFT);
}

}  // namespace browsertest
