#pragma once
// The component classes of the library that form resources may name, registered with their
// published properties on the registry's first use (RegisterStandardClasses, forms/registry.h).
// A new control adds its registration function here and to RegisterStandardClasses.

namespace forms {

void RegisterBaseClasses();  // TControl, TWinControl, TForm, the menus
void RegisterButtonClasses();
void RegisterCheckBoxClasses();
void RegisterDirectoryListBoxClasses();
void RegisterDriveComboBoxClasses();
void RegisterEditClasses();
void RegisterFileListBoxClasses();
void RegisterFileDialogClasses();
void RegisterImageListClasses();
void RegisterLabelClasses();
void RegisterListBoxClasses();
void RegisterListViewClasses();
void RegisterMemoClasses();
void RegisterPanelClasses();
void RegisterStatusBarClasses();
void RegisterTreeViewClasses();

}  // namespace forms
