// The published properties of the base classes, the form and the menus.

#include "forms/stdclasses.h"
#include "forms/form.h"
#include "forms/menus.h"
#include "forms/registry.h"

namespace forms {

namespace {

// ValueAsEnum compares names exactly, so "alclient" is an error, not alClient.
const TEnumNames<TAlign> kAlignNames = {{"alNone", alNone},     {"alTop", alTop},
                                        {"alBottom", alBottom}, {"alLeft", alLeft},
                                        {"alRight", alRight},   {"alClient", alClient}};

// ValueAsSet ORs one bit for each listed name, so [fsBold, fsItalic] gives fsBold | fsItalic and
// [] gives no style.
const TEnumNames<TFontStyles> kFontStyleNames = {{"fsBold", fsBold},
                                                 {"fsItalic", fsItalic},
                                                 {"fsUnderline", fsUnderline},
                                                 {"fsStrikeOut", fsStrikeOut}};

// A Cursor given as a number skips this table (see the Cursor setter below).
const TEnumNames<TCursor> kCursorNames = {
    {"crDefault", crDefault},     {"crArrow", crArrow},
    {"crCross", crCross},         {"crIBeam", crIBeam},
    {"crSizeNESW", crSizeNESW},   {"crSizeNS", crSizeNS},
    {"crSizeNWSE", crSizeNWSE},   {"crSizeWE", crSizeWE},
    {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass},
    {"crDrag", crDrag},           {"crNoDrop", crNoDrop},
    {"crHSplit", crHSplit},       {"crVSplit", crVSplit},
    {"crMultiDrag", crMultiDrag}, {"crNo", crNo},
    {"crHandPoint", crHandPoint}};

const TEnumNames<TColor> kColorNames = {{"clScrollBar", clScrollBar},
                                        {"clBackground", clBackground},
                                        {"clActiveCaption", clActiveCaption},
                                        {"clWindow", clWindow},
                                        {"clWindowText", clWindowText},
                                        {"clInactiveBorder", clInactiveBorder},
                                        {"clHighlight", clHighlight},
                                        {"clHighlightText", clHighlightText},
                                        {"clBtnFace", clBtnFace},
                                        {"clBtnShadow", clBtnShadow},
                                        {"clGrayText", clGrayText},
                                        {"clBtnText", clBtnText},
                                        {"clBtnHighlight", clBtnHighlight},
                                        {"clInfoBk", clInfoBk},
                                        {"clBlack", clBlack},
                                        {"clMaroon", clMaroon},
                                        {"clGreen", clGreen},
                                        {"clNavy", clNavy},
                                        {"clGray", clGray},
                                        {"clSilver", clSilver},
                                        {"clRed", clRed},
                                        {"clLime", clLime},
                                        {"clYellow", clYellow},
                                        {"clBlue", clBlue},
                                        {"clWhite", clWhite}};

// A colour is a name or a number.
TColor ValueAsColor(const TPropValue& v) {
    // A number is cast straight to TColor, with no look-up in kColorNames.
    if (v.kind == TPropValue::Kind::Integer) return static_cast<TColor>(v.number);
    // Any other kind must be an identifier from kColorNames. Otherwise ValueAsIdent or ValueAsEnum
    // raises EReadError with the line.
    return ValueAsEnum(v, kColorNames);
}

}  // namespace

// Parents are looked up by name only when a property is looked up, so this order need not put a
// parent before its children. A name registered by two of these functions throws
// EInvalidOperation.
void RegisterStandardClasses() {
    RegisterBaseClasses();
    RegisterButtonClasses();
    RegisterCheckBoxClasses();
    RegisterDirectoryListBoxClasses();
    RegisterDriveComboBoxClasses();
    RegisterEditClasses();
    RegisterFileListBoxClasses();
    RegisterFileDialogClasses();
    RegisterImageListClasses();
    RegisterLabelClasses();
    RegisterListBoxClasses();
    RegisterListViewClasses();
    RegisterMemoClasses();
    RegisterPanelClasses();
    RegisterStatusBarClasses();
    RegisterTreeViewClasses();
}

// The three control bases get a nullptr factory, so a resource cannot make them; they only lend
// properties. The menu classes get factories.
void RegisterBaseClasses() {
    // The empty parent name makes TControl the end of every control's property chain. Dotted names
    // such as Font.Name are whole keys, looked up as written. PopupMenu is resolved only after the
    // whole form is read, through TReader::Defer; a named component that is not a TPopupMenu
    // raises an error. Each Event stores the form's handler that the value names, and a handler of
    // another signature is an error.
    TClassRegistrar<TControl>("TControl", "", nullptr)
        .Int("Left", &TControl::SetLeft)
        .Int("Top", &TControl::SetTop)
        .Int("Width", &TControl::SetWidth)
        .Int("Height", &TControl::SetHeight)
        .Enum<TAlign>("Align", &TControl::SetAlign, kAlignNames)
        .Bool("Visible", &TControl::SetVisible)
        .Bool("Enabled", &TControl::SetEnabled)
        .String("Hint", &TControl::SetHint)
        .Property("Color",
                  [](TControl& c, const TPropValue& v, TReader&) { c.SetColor(ValueAsColor(v)); })
        .Bool("ParentColor", &TControl::SetParentColor)
        .Bool("ParentFont", &TControl::SetParentFont)
        .Property("Font.Name", [](TControl& c, const TPropValue& v,
                                  TReader&) { c.Font().SetName(ValueAsString(v)); })
        .Property("Font.Height", [](TControl& c, const TPropValue& v,
                                    TReader&) { c.Font().SetHeight(ValueAsInteger(v)); })
        .Property("Font.Size", [](TControl& c, const TPropValue& v,
                                  TReader&) { c.Font().SetSize(ValueAsInteger(v)); })
        .Property("Font.Color", [](TControl& c, const TPropValue& v,
                                   TReader&) { c.Font().SetColor(ValueAsColor(v)); })
        .Property("Font.Style", [](TControl& c, const TPropValue& v,
                                   TReader&) { c.Font().SetStyle(ValueAsSet(v, kFontStyleNames)); })
        .Property("Cursor",
                  [](TControl& c, const TPropValue& v, TReader&) {
                      // A number is taken as the cursor as it stands; anything else must be a name
                      // from kCursorNames.
                      c.SetCursor(v.kind == TPropValue::Kind::Integer
                                      ? static_cast<TCursor>(v.number)
                                      : ValueAsEnum(v, kCursorNames));
                  })
        .Reference<TPopupMenu>("PopupMenu", &TControl::SetPopupMenu)
        .Event("OnClick", &TControl::OnClick)
        .Event("OnDblClick", &TControl::OnDblClick)
        .Event("OnResize", &TControl::OnResize)
        .Event("OnMouseDown", &TControl::OnMouseDown)
        .Event("OnMouseUp", &TControl::OnMouseUp)
        .Event("OnMouseMove", &TControl::OnMouseMove)
        .Event("OnDragOver", &TControl::OnDragOver)
        .Event("OnDragDrop", &TControl::OnDragDrop);
    // Windowed controls find Left, Width, Font and the other TControl properties through the
    // parent name "TControl".
    TClassRegistrar<TWinControl>("TWinControl", "TControl", nullptr)
        .Int("TabOrder", &TWinControl::SetTabOrder)
        .Bool("TabStop", &TWinControl::SetTabStop)
        .Event("OnKeyDown", &TWinControl::OnKeyDown)
        .Event("OnKeyPress", &TWinControl::OnKeyPress)
        .Event("OnKeyUp", &TWinControl::OnKeyUp)
        .Event("OnEnter", &TWinControl::OnEnter)
        .Event("OnExit", &TWinControl::OnExit);
    // Registered under the name "TForm" while the setters take a TCustomForm. ClientWidth and
    // ClientHeight go to the designed-size setters. Menu and ActiveControl are deferred like
    // PopupMenu. AutoScroll, PixelsPerInch and TextHeight are accepted and dropped, so a resource
    // that names them still reads.
    TClassRegistrar<TCustomForm>("TForm", "TWinControl", nullptr)
        .String("Caption", &TCustomForm::SetCaption)
        .Int("ClientWidth", &TCustomForm::SetDesignedClientWidth)
        .Int("ClientHeight", &TCustomForm::SetDesignedClientHeight)
        .Enum<TFormBorderStyle>("BorderStyle", &TCustomForm::SetBorderStyle,
                                {{"bsNone", bsNone},
                                 {"bsSingle", bsSingle},
                                 {"bsSizeable", bsSizeable},
                                 {"bsDialog", bsDialog},
                                 {"bsToolWindow", bsToolWindow},
                                 {"bsSizeToolWin", bsSizeToolWin}})
        .Property("BorderIcons",
                  [](TCustomForm& f, const TPropValue& v, TReader&) {
                      // The table is given inline, so ValueAsSet needs the explicit TBorderIcons.
                      // [biSystemMenu, biMinimize] sets those two bits and nothing else.
                      f.SetBorderIcons(ValueAsSet<TBorderIcons>(v, {{"biSystemMenu", biSystemMenu},
                                                                    {"biMinimize", biMinimize},
                                                                    {"biMaximize", biMaximize},
                                                                    {"biHelp", biHelp}}));
                  })
        .Enum<TPosition>("Position", &TCustomForm::SetPosition,
                         {{"poDesigned", poDesigned},
                          {"poDefault", poDefault},
                          {"poDefaultPosOnly", poDefaultPosOnly},
                          {"poDefaultSizeOnly", poDefaultSizeOnly},
                          {"poScreenCenter", poScreenCenter},
                          {"poDesktopCenter", poDesktopCenter},
                          {"poMainFormCenter", poMainFormCenter},
                          {"poOwnerFormCenter", poOwnerFormCenter}})
        .Reference<TMainMenu>("Menu", &TCustomForm::SetMenu)
        .Reference<TWinControl>("ActiveControl", &TCustomForm::SetActiveControl)
        .Property("HorzScrollBar.Range",
                  [](TCustomForm& f, const TPropValue& v, TReader&) {
                      // Only the range is read from the resource; no other scroll bar setting is
                      // taken here.
                      f.HorzScrollBar().SetRange(ValueAsInteger(v));
                  })
        .Ignore("AutoScroll")  // a form never works its scroll range out by itself
        .Ignore("PixelsPerInch")
        .Ignore("TextHeight")
        .Event("OnCreate", &TCustomForm::OnCreate)
        .Event("OnDestroy", &TCustomForm::OnDestroy)
        .Event("OnShow", &TCustomForm::OnShow)
        .Event("OnHide", &TCustomForm::OnHide)
        .Event("OnActivate", &TCustomForm::OnActivate)
        .Event("OnDeactivate", &TCustomForm::OnDeactivate)
        .Event("OnClose", &TCustomForm::OnClose)
        .Event("OnCloseQuery", &TCustomForm::OnCloseQuery);
    // The empty parent name means TMainMenu inherits nothing and registers no property of its own,
    // so FindProperty finds none for it. It can still be made, since it has a factory.
    TClassRegistrar<TMainMenu>("TMainMenu", "");
    // The kind that the PopupMenu reference of TControl requires.
    TClassRegistrar<TPopupMenu>("TPopupMenu", "").Event("OnPopup", &TPopupMenu::OnPopup);
    // Not a TControl, so Caption, Enabled and Visible here are the menu item's own setters, not
    // TControl's.
    TClassRegistrar<TMenuItem>("TMenuItem", "")
        .String("Caption", &TMenuItem::SetCaption)
        .Bool("Enabled", &TMenuItem::SetEnabled)
        .Bool("Checked", &TMenuItem::SetChecked)
        .Bool("Visible", &TMenuItem::SetVisible)
        .Property("ShortCut",
                  [](TMenuItem& item, const TPropValue& v, TReader&) {
                      // A number is taken as the shortcut as it stands.
                      if (v.kind == TPropValue::Kind::Integer) {
                          item.SetShortCut(static_cast<TShortCut>(v.number));
                          return;
                      }
                      // Otherwise the value must be a string; an identifier raises EReadError
                      // here.
                      const AnsiString text = ValueAsString(v);
                      const TShortCut sc = TextToShortCut(text);
                      // An empty text is never an error. A non-empty text that TextToShortCut
                      // turns into scNone is reported with its line.
                      if (sc == scNone && !text.empty()) ValueError(v, "not a shortcut: " + text);
                      item.SetShortCut(sc);
                  })
        .Event("OnClick", &TMenuItem::OnClick);
}

}  // namespace forms
