/*
 * Runs the open and save dialogs and turns the name the user gave into a full Windows path.
 * Execute fills a TFileDialogInfo from the component's properties, with StartFolder choosing the
 * folder. It asks the installed hook first and the toolkit's dialog otherwise, turning a toolkit
 * choice into a Windows path. ResolveDialogName then makes the name absolute and adds the default
 * extension. Unless ofNoChangeDir is set, the chosen name's folder becomes the current directory.
 * The registration code exposes the same properties to the class registry by name.
 */
#include "forms/filedialogs.h"

#include "forms/application.h"
#include "forms/library_access.h"
#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"
#include "rtl/exceptions.h"
#include "rtl/files.h"
#include "win/drives.h"
#include "win/fileapi.h"

namespace forms {

namespace {

// A function-local static, empty until SetFileDialogHook sets it.
TFileDialogHook& Hook() {
    static TFileDialogHook hook;
    return hook;
}

bool IsAbsolute(const AnsiString& name) {
    // "C:..." (a letter and a colon) or a leading backslash counts as absolute; "a\b.txt" does
    // not.
    return (name.size() >= 2 && name[1] == ':') || (!name.empty() && name[0] == '\\');
}

AnsiString WithSlash(AnsiString folder) {
    // An empty folder stays empty rather than becoming a lone backslash.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// The folder a dialog opens in: that of the file name when it has one, else the initial
// folder, else the current directory.
AnsiString StartFolder(const TOpenDialog& dialog) {
    const AnsiString path = rtl::ExtractFilePath(dialog.FileName());
    if (!path.empty()) {
        // An empty result falls through to the next choice of folder.
        const AnsiString full = win::GetFullPathName(path);
        if (!full.empty()) return WithSlash(full);
    }
    if (!dialog.InitialDir().empty()) {
        const AnsiString full = win::GetFullPathName(dialog.InitialDir());
        if (!full.empty()) return WithSlash(full);
    }
    return WithSlash(win::GetCurrentDirectory());
}

}  // namespace

AnsiString ResolveDialogName(const AnsiString& typed, const TFileDialogInfo& info) {
    // With Folder C:\docs and DefaultExt txt, the typed name "notes" gives C:\docs\notes.txt in a
    // save dialog; an open dialog gives C:\docs\notes when that file exists.
    AnsiString name = IsAbsolute(typed) ? typed : WithSlash(info.Folder) + typed;
    const AnsiString full = win::GetFullPathName(name);
    // Resolves "." and ".." parts; when this gives nothing, the joined name is kept.
    if (!full.empty()) name = full;
    // An open dialog takes a file that has the name as typed before it adds the extension.
    const bool opensAsTyped = !info.Save && rtl::FileExists(name);
    // A name with any extension, such as report.doc with DefaultExt txt, is left as it is.
    if (!info.DefaultExt.empty() && rtl::ExtractFileExt(name).empty() && !opensAsTyped)
        name += "." + info.DefaultExt;
    return name;
}

void SetFileDialogHook(TFileDialogHook hook) {
    Hook() = std::move(hook);
}

bool TOpenDialog::Execute() {
    TFileDialogInfo info;
    info.Save = save_;
    info.Title = title_;
    info.Folder = StartFolder(*this);
    // Only the bare name goes in the name box; its folder is already in Folder.
    info.FileName = rtl::ExtractFileName(fileName_);
    info.DefaultExt = defaultExt_;
    info.Filter = filter_;
    info.Options = options_;

    std::optional<TFileDialogAnswer> answer;
    // A hook that returns nullopt lets the real dialog run; a hook answer holding an empty
    // TFileDialogAnswer means Cancel.
    if (Hook()) answer = Hook()(info);
    if (!answer) {
        const TLibraryAccess::TModalLoop loop;
        const std::optional<std::string> chosen = Toolkit().RunFileDialog(info);
        // From here answer holds a value; its inner value stays empty (Cancel) unless the toolkit
        // returned a path.
        answer.emplace();
        if (chosen) {
            // A file that lies on no drive has no name a program could open or create.
            const std::optional<std::string> path = win::ToWindowsPath(*chosen);
            // A save reports that the file cannot be created and an open that it cannot be opened;
            // both throw before FileName changes.
            if (!path && save_)
                throw rtl::EFCreateError(rtl::Format(rtl::SFCreateError, {*chosen}));
            if (!path) throw rtl::EFOpenError(rtl::Format(rtl::SFOpenError, {*chosen}));
            *answer = *path;
        }
    }
    if (!answer->has_value()) return false;
    // A hook's answer is resolved the same way as a name typed in the toolkit's dialog.
    fileName_ = ResolveDialogName(**answer, info);
    // Uses the folder of the resolved name, so typing sub\x.txt makes the sub folder current.
    if ((options_ & ofNoChangeDir) == 0) win::SetCurrentDirectory(rtl::ExtractFilePath(fileName_));
    return true;
}

namespace {

// Maps each element name of a stored Options set to its bit, for ValueAsSet.
const TEnumNames<TOpenOptions> kOptionNames = {{"ofReadOnly", ofReadOnly},
                                               {"ofOverwritePrompt", ofOverwritePrompt},
                                               {"ofHideReadOnly", ofHideReadOnly},
                                               {"ofNoChangeDir", ofNoChangeDir},
                                               {"ofShowHelp", ofShowHelp},
                                               {"ofNoValidate", ofNoValidate},
                                               {"ofAllowMultiSelect", ofAllowMultiSelect},
                                               {"ofExtensionDifferent", ofExtensionDifferent},
                                               {"ofPathMustExist", ofPathMustExist},
                                               {"ofFileMustExist", ofFileMustExist},
                                               {"ofCreatePrompt", ofCreatePrompt},
                                               {"ofShareAware", ofShareAware},
                                               {"ofNoReadOnlyReturn", ofNoReadOnlyReturn},
                                               {"ofNoTestFileCreate", ofNoTestFileCreate}};

template <class T>
void RegisterDialog(TClassRegistrar<T>&& registrar) {
    registrar.String("FileName", &T::SetFileName)
        .String("DefaultExt", &T::SetDefaultExt)
        .String("Filter", &T::SetFilter)
        .Int("FilterIndex", &T::SetFilterIndex)
        .String("InitialDir", &T::SetInitialDir)
        .String("Title", &T::SetTitle)
        .Property("Options", [](T& d, const TPropValue& v, TReader&) {
            d.SetOptions(ValueAsSet(v, kOptionNames));
        });
}

}  // namespace

void RegisterFileDialogClasses() {
    // Both classes get the same properties; the save behaviour comes from TSaveDialog's
    // constructor, not from any stored value.
    RegisterDialog(TClassRegistrar<TOpenDialog>("TOpenDialog", ""));
    RegisterDialog(TClassRegistrar<TSaveDialog>("TSaveDialog", ""));
}

}  // namespace forms
