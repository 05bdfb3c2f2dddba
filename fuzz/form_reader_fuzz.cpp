// The form reader: any text as a form resource of a small form class with a panel, a memo, a
// list view and a menu, with a handler for every kind of event those take. A resource either
// loads or is refused with an error of the runtime (which the application shows in its error
// box); nothing else may come of it.
#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "forms/formclass.h"
#include "forms/listview.h"
#include "forms/memo.h"
#include "forms/menus.h"
#include "forms/panel.h"
#include "rtl/exceptions.h"

namespace {

using namespace forms;

class TFuzzForm : public TForm {
  public:
    using TForm::TForm;
    TPanel* Panel1 = nullptr;
    TMemo* Memo1 = nullptr;
    TListView* ListView1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* FileMnu = nullptr;
    void PanelClick(TObject*) {}
    void PanelMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
    void MemoKeyDown(TObject*, WORD&, TShiftState) {}
    void MemoKeyPress(TObject*, char&) {}

    static const TFormDescription<TFuzzForm>& Description() {
        static const TFormDescription<TFuzzForm> description(
            "TFuzzForm", ":/none",
            {{"Panel1", &TFuzzForm::Panel1},
             {"Memo1", &TFuzzForm::Memo1},
             {"ListView1", &TFuzzForm::ListView1},
             {"MainMenu1", &TFuzzForm::MainMenu1},
             {"FileMnu", &TFuzzForm::FileMnu}},
            {{"PanelClick", &TFuzzForm::PanelClick},
             {"PanelMouseDown", &TFuzzForm::PanelMouseDown},
             {"MemoKeyDown", &TFuzzForm::MemoKeyDown},
             {"MemoKeyPress", &TFuzzForm::MemoKeyPress}});
        return description;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TFuzzForm form(nullptr);
    try {
        ReadFormText(form, TFuzzForm::Description(), text, "Fuzz.form");
    } catch (const rtl::Exception&) {
        // A refusal: the reader's, with its file and line, or a property's.
    }
    return 0;
}
