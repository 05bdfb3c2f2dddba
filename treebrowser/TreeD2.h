#pragma once
// The disk browser's window, first edition: the shared browser without a folder panel and
// without dragging; the status bar names the listed folder.

#include "BrowserCore.h"

namespace TreeD2 {

using BrowserCore::DriveHasDisk;
using BrowserCore::GetShellFileInfo;

class TForm1 : public BrowserCore::TBrowserForm {
  public:
    using TBrowserForm::TBrowserForm;

    void FormCreate(rtl::TObject* Sender);
    void DeleteClick(rtl::TObject* Sender);

    void UpdateStatus() override;

  protected:
    const forms::TFormClass* FormClass() const override;
};

extern TForm1* Form1;

}  // namespace TreeD2
