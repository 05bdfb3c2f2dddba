#pragma once
// The common dialogs that pick a file to open or a name to save under. The name chosen is a
// full Windows path; unless ofNoChangeDir is set, the choice makes its folder the process's
// current directory.

#include <optional>

#include "forms/component.h"

namespace forms {

enum TOpenOption : unsigned {
    ofReadOnly = 1u << 0,
    ofOverwritePrompt = 1u << 1,
    ofHideReadOnly = 1u << 2,
    ofNoChangeDir = 1u << 3,
    ofShowHelp = 1u << 4,
    ofNoValidate = 1u << 5,
    ofAllowMultiSelect = 1u << 6,
    ofExtensionDifferent = 1u << 7,
    ofPathMustExist = 1u << 8,
    ofFileMustExist = 1u << 9,
    ofCreatePrompt = 1u << 10,
    ofShareAware = 1u << 11,
    ofNoReadOnlyReturn = 1u << 12,
    ofNoTestFileCreate = 1u << 13,
};
using TOpenOptions = unsigned;

class TOpenDialog : public TComponent {
  public:
    using TComponent::TComponent;

    const AnsiString& FileName() const { return fileName_; }
    void SetFileName(const AnsiString& value) { fileName_ = value; }
    const AnsiString& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const AnsiString& value) { defaultExt_ = value; }
    // "Text files|*.txt|All files|*.*"
    const AnsiString& Filter() const { return filter_; }
    void SetFilter(const AnsiString& value) { filter_ = value; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int value) { filterIndex_ = value; }
    const AnsiString& InitialDir() const { return initialDir_; }
    void SetInitialDir(const AnsiString& value) { initialDir_ = value; }
    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& value) { title_ = value; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions value) { options_ = value; }

    // Shows the dialog; true when the user chose a name, which is then in FileName.
    virtual bool Execute();
    bool IsSave() const { return save_; }

  protected:
    bool save_ = false;

  private:
    AnsiString fileName_;
    AnsiString defaultExt_;
    AnsiString filter_;
    int filterIndex_ = 1;
    AnsiString initialDir_;
    AnsiString title_;
    TOpenOptions options_ = 0;
};

class TSaveDialog : public TOpenDialog {
  public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) { save_ = true; }
};

// What a file dialog opens with.
struct TFileDialogInfo {
    bool Save = false;
    AnsiString Title;
    AnsiString Folder;    // the folder it lists, a full Windows path
    AnsiString FileName;  // what stands in the name box ("*.*", "notes.txt")
    AnsiString DefaultExt;
    AnsiString Filter;
    TOpenOptions Options = 0;
};

// The name the user gives in the dialog as typed (ResolveDialogName makes the full path of
// it), or nullopt for Cancel.
using TFileDialogAnswer = std::optional<AnsiString>;

// The full path a dialog gives for a name typed in it: taken in the dialog's folder when not
// absolute, with the default extension added when the name has none (in an open dialog, only
// when no file has the name as typed).
AnsiString ResolveDialogName(const AnsiString& typed, const TFileDialogInfo& info);

}  // namespace forms
