/*
 * Binds the names in TreeForm.form to TTreeForm's component fields and handlers, and each handler
 * appends a line to log describing the event it received. Tests read log to check which events
 * came and in what order. They steer the handlers' answers through public fields: allowExpansion,
 * acceptDrag, failDrop and immediateDrag. TreeView1DragOver also clears acceptTrueOnEntry whenever
 * Accept arrives False.
 */
#include "treeform.h"

#include "rtl/exceptions.h"
#include "rtl/strutils.h"

using rtl::IntToStr;

const forms::TFormClass* TTreeForm::FormClass() const {
    static const forms::TFormDescription<TTreeForm> description(
        "TTreeForm", ":/tests/TreeForm.form",
        {{"Header", &TTreeForm::Header},
         {"DriveComboBox1", &TTreeForm::DriveComboBox1},
         {"NameEdit", &TTreeForm::NameEdit},
         {"ImageList1", &TTreeForm::ImageList1},
         {"TreeView1", &TTreeForm::TreeView1},
         {"DragSource", &TTreeForm::DragSource},
         {"Plain", &TTreeForm::Plain},
         {"ListView1", &TTreeForm::ListView1},
         {"PopupMenu1", &TTreeForm::PopupMenu1},
         {"Delete", &TTreeForm::Delete}},
        {{"DriveComboBox1Change", &TTreeForm::DriveComboBox1Change},
         {"TreeView1Expanding", &TTreeForm::TreeView1Expanding},
         {"TreeView1Click", &TTreeForm::TreeView1Click},
         {"TreeView1Change", &TTreeForm::TreeView1Change},
         {"TreeView1DragOver", &TTreeForm::TreeView1DragOver},
         {"TreeView1DragDrop", &TTreeForm::TreeView1DragDrop},
         {"DragSourceMouseDown", &TTreeForm::DragSourceMouseDown},
         {"ListView1Click", &TTreeForm::ListView1Click},
         {"ListView1MouseDown", &TTreeForm::ListView1MouseDown},
         {"DeleteClick", &TTreeForm::DeleteClick}});
    return &description;
}

namespace {
// Selected() and GetNodeAt can yield no node; a null node logs as "none" instead of being
// dereferenced.
std::string NodeName(const forms::TTreeNode* node) {
    return node ? node->Text() : "none";
}
}  // namespace

void TTreeForm::DriveComboBox1Change(forms::TObject*) {
    const char d = DriveComboBox1->Drive();
    // A Drive() of 0 logs as "drive none"; otherwise the log line ends with the drive character
    // itself.
    log.push_back(std::string("drive ") + (d ? std::string(1, d) : std::string("none")));
}

void TTreeForm::TreeView1Expanding(forms::TObject*, forms::TTreeNode* Node, bool& AllowExpansion) {
    // Logs AllowExpansion as it arrived before overwriting it with the test's answer. This lets
    // tests see what the caller passed in, e.g. "expanding Zip allowed".
    log.push_back(std::string("expanding ") + Node->Text() +
                  (AllowExpansion ? " allowed" : " refused"));
    AllowExpansion = allowExpansion;
}

void TTreeForm::TreeView1Click(forms::TObject*) {
    log.push_back("click " + NodeName(TreeView1->Selected()));
}

void TTreeForm::TreeView1Change(forms::TObject*, forms::TTreeNode* Node) {
    log.push_back("change " + NodeName(Node));
}

void TTreeForm::TreeView1DragOver(forms::TObject*, forms::TObject* Source, int, int,
                                  forms::TDragState State, bool& Accept) {
    // This only ever clears the flag, so a single call with Accept False leaves it false for the
    // rest of the form's life.
    if (!Accept) acceptTrueOnEntry = false;
    const char* state = State == forms::dsDragEnter   ? "enter"
                        : State == forms::dsDragLeave ? "leave"
                                                      : "move";
    // Move events are not logged, so the log holds only the enter and leave lines, however many
    // moves arrive.
    if (State != forms::dsDragMove) log.push_back(std::string("over ") + state);
    // Refuses any source other than the DragSource panel or a list view; the next line can refuse
    // those as well.
    if (Source != DragSource && dynamic_cast<forms::TListView*>(Source) == nullptr) Accept = false;
    if (!acceptDrag) Accept = false;
}

void TTreeForm::TreeView1DragDrop(forms::TObject*, forms::TObject*, int X, int Y) {
    log.push_back("drop " + IntToStr(X) + "," + IntToStr(Y) + " on " +
                  NodeName(TreeView1->GetNodeAt(X, Y)));
    // Throws only after logging, so the log shows the drop even when the drop fails.
    if (failDrop) throw rtl::EInvalidOperation("Cannot move file c:\\a.txt");
}

void TTreeForm::DragSourceMouseDown(forms::TObject*, forms::TMouseButton Button,
                                    forms::TShiftState Shift, int, int) {
    if (Button != forms::mbLeft) return;
    log.push_back(Shift.Contains(forms::ssCtrl) ? "press ctrl" : "press");
    // Passes the test-chosen immediateDrag as BeginDrag's argument.
    DragSource->BeginDrag(immediateDrag);
}

void TTreeForm::ListView1Click(forms::TObject*) {
    log.push_back("list click " +
                  (ListView1->Selected() ? ListView1->Selected()->Caption() : std::string("none")));
}

// As the disk browser begins dragging a file: a left press with an item selected.
void TTreeForm::ListView1MouseDown(forms::TObject*, forms::TMouseButton Button,
                                   forms::TShiftState Shift, int, int) {
    if (Button != forms::mbLeft) return;
    log.push_back(Shift.Contains(forms::ssCtrl) ? "list press ctrl" : "list press");
    // A drag starts only when an item is selected; a press on empty space is logged but starts
    // nothing.
    if (ListView1->Selected()) ListView1->BeginDrag(false);
}

void TTreeForm::DeleteClick(forms::TObject*) {
    log.push_back("delete");
}
