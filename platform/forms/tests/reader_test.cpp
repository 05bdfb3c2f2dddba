// Form resources: what they set, and the clear refusal of anything the class or the
// registry does not know.

#include <gtest/gtest.h>

#include "forms/formclass.h"
#include "forms/listview.h"
#include "forms/menus.h"
#include "forms/panel.h"
#include "forms/registry.h"
#include "forms/statusbar.h"

namespace {

using namespace forms;

// The reader fills these fields and binds event properties only through the names listed in
// Description; the tests check that any name outside those lists, or a listed field left unfilled,
// is refused.
class TSmallForm : public TForm {
  public:
    using TForm::TForm;
    // Each field starts null and points at the component of the same name once a load succeeds;
    // the tests assert non-null only after ReadFormText returns.
    TPanel* Panel1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* FileMnu = nullptr;
    TMenuItem* FileExit = nullptr;
    // PanelClick counts its calls, so one OnClick call on Panel1 leaves clicks at 1.
    int clicks = 0;
    void PanelClick(TObject*) { ++clicks; }
    // PanelMouseDown takes more arguments than a click handler, which is what makes "OnClick =
    // PanelMouseDown" fail with "does not fit event OnClick".
    void PanelMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}

    // The function-local static is built on the first call and shared afterwards, so every load of
    // a TSmallForm uses one description.
    static const TFormDescription<TSmallForm>& Description() {
        static const TFormDescription<TSmallForm> description(
            "TSmallForm", ":/none",
            {{"Panel1", &TSmallForm::Panel1},
             {"MainMenu1", &TSmallForm::MainMenu1},
             {"FileMnu", &TSmallForm::FileMnu},
             {"FileExit", &TSmallForm::FileExit}},
            {{"PanelClick", &TSmallForm::PanelClick},
             {"PanelMouseDown", &TSmallForm::PanelMouseDown}});
        return description;
    }
};

const char* const kGoodForm = R"(
object Small: TSmallForm
  Caption = "Kestrow \"Tarvel\""
  ClientWidth = 765
  ClientHeight = 55
  Menu = MainMenu1
  BorderIcons = [biSystemMenu, biMinimize]
  Position = poScreenCenter
  HorzScrollBar.Range = 0
  object Panel1: TPanel
    Align = alBottom
    Height = 41
    Cursor = crHSplit
    Font.Style = [fsBold]
    OnClick = PanelClick
    OnMouseDown = PanelMouseDown
  end
  object MainMenu1: TMainMenu
    object FileMnu: TMenuItem
      Caption = "&File"
      object FileExit: TMenuItem
        Caption = "E&xit"
        ShortCut = "Ctrl+Q"
      end
    end
  end
end
)";

// A form class that others derive from publishes its members once; the edition derived from it
// publishes its own, one of them under a name the base publishes too.
class TBaseForm : public TForm {
  public:
    using TForm::TForm;
    // The base publishes Panel1 through Members(), so the edition's description can resolve it
    // without listing it again.
    TPanel* Panel1 = nullptr;
    std::vector<std::string> log;
    // PanelClick is virtual, so calling it through the base's member pointer runs the edition's
    // override and logs "edition click".
    virtual void PanelClick(TObject*) { log.push_back("base click"); }
    void PanelDblClick(TObject*) { log.push_back("base double click"); }
    // This method is published under the name "ExitClick", which the edition also publishes; the
    // test expects the edition's method to be the one bound.
    void BaseExitClick(TObject*) { log.push_back("base exit"); }

    // TFormMembers carries only fields and handlers, with no class name or resource, for merging
    // into a derived class's description.
    static const TFormMembers<TBaseForm>& Members() {
        static const TFormMembers<TBaseForm> members({{"Panel1", &TBaseForm::Panel1}},
                                                     {{"PanelClick", &TBaseForm::PanelClick},
                                                      {"PanelDblClick", &TBaseForm::PanelDblClick},
                                                      {"ExitClick", &TBaseForm::BaseExitClick}});
        return members;
    }
};

class TEditionForm : public TBaseForm {
  public:
    using TBaseForm::TBaseForm;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* FileExit = nullptr;
    void PanelClick(TObject*) override { log.push_back("edition click"); }
    void ExitClick(TObject*) { log.push_back("edition exit"); }

    // Passing TBaseForm::Members() makes the base's Panel1, PanelClick and PanelDblClick
    // resolvable by name for an edition resource.
    static const TFormDescription<TEditionForm>& Description() {
        static const TFormDescription<TEditionForm> description(
            "TEditionForm", ":/none", TBaseForm::Members(),
            {{"MainMenu1", &TEditionForm::MainMenu1}, {"FileExit", &TEditionForm::FileExit}},
            {{"ExitClick", &TEditionForm::ExitClick}});
        return description;
    }
};

const char* const kEditionForm = R"(
object Edition: TEditionForm
  Menu = MainMenu1
  object Panel1: TPanel
    OnClick = PanelClick
    OnDblClick = PanelDblClick
  end
  object MainMenu1: TMainMenu
    object FileExit: TMenuItem
      Caption = "E&xit"
      OnClick = ExitClick
    end
  end
end
)";

// Reads text into a fresh form of class F; returns the error message, or "" when it loads.
template <class F = TSmallForm>
std::string Load(const std::string& text) {
    // A fresh form for each call keeps components created by one case out of the next; the form is
    // destroyed when Load returns.
    F form(nullptr);
    try {
        // The file name is fixed, so every message reads "Small.form", even for TEditionForm or
        // TBarsForm text.
        ReadFormText(form, F::Description(), text, "Small.form");
    } catch (const rtl::EReadError& e) {
        // Only EReadError is turned into a message; any other exception leaves Load and fails the
        // test.
        return e.Message();
    }
    return "";
}

// Only the first occurrence of from is replaced, so each pattern must be specific enough to hit
// the intended line.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // A pattern that is absent is reported with its text, which shows which case's edit no longer
    // matches the resource.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(Reader, SetsPropertiesHandlersReferencesAndFields) {
    TSmallForm form(nullptr);
    ReadFormText(form, TSmallForm::Description(), kGoodForm, "Small.form");
    EXPECT_EQ(form.Name(), "Small");
    EXPECT_EQ(form.Caption(), "Kestrow \"Tarvel\"");
    EXPECT_EQ(form.Menu(), form.MainMenu1);
    // The client size counts the menu bar, which the resource names after it.
    EXPECT_EQ(form.ClientWidth(), 765);
    EXPECT_EQ(form.ClientHeight(), 55);
    // The outer height is expected to exceed the client height of 55 by 27 + 19, giving 101.
    EXPECT_EQ(form.Height(), 55 + 27 + 19);
    EXPECT_EQ(form.BorderIcons(), biSystemMenu | biMinimize);
    EXPECT_EQ(form.Position(), poScreenCenter);
    ASSERT_NE(form.Panel1, nullptr);
    // alBottom with Height 41 in a 765 by 55 client puts the panel's top at 55 - 41 = 14 across
    // the full width, giving {0, 14, 765, 55}.
    EXPECT_EQ(form.Panel1->BoundsRect(), (TRect{0, 14, 765, 55}));
    EXPECT_EQ(form.Panel1->Cursor(), crHSplit);
    EXPECT_EQ(form.Panel1->Font().Style(), fsBold);
    // Setting Font.Style on Panel1 is expected to clear ParentFont.
    EXPECT_FALSE(form.Panel1->ParentFont());
    // Calls whatever "OnClick = PanelClick" bound, so a correct binding raises clicks from 0 to 1.
    form.Panel1->OnClick(form.Panel1);
    EXPECT_EQ(form.clicks, 1);
    // Nesting FileExit inside FileMnu in the resource makes FileMnu its parent.
    EXPECT_EQ(form.FileExit->Parent(), form.FileMnu);
    // The text "Ctrl+Q" is expected to become the shortcut value scCtrl | 'Q'.
    EXPECT_EQ(form.FileExit->ShortCut(), scCtrl | 'Q');
    EXPECT_EQ(form.FileMnu->Caption(), "&File");
}

TEST(Reader, ADerivedFormClassNamesTheFieldsAndHandlersItsBasePublishes) {
    TEditionForm form(nullptr);
    ReadFormText(form, TEditionForm::Description(), kEditionForm, "Edition.form");
    ASSERT_NE(form.Panel1, nullptr);
    ASSERT_NE(form.FileExit, nullptr);
    EXPECT_EQ(form.Menu(), form.MainMenu1);
    form.Panel1->OnClick(form.Panel1);
    form.Panel1->OnDblClick(form.Panel1);
    // Click() fires the menu item's OnClick, bound to ExitClick, so it runs the edition's method
    // rather than BaseExitClick.
    form.FileExit->Click();
    // The base's handler runs the edition's override; the edition's own ExitClick hides the base's.
    EXPECT_EQ(form.log,
              (std::vector<std::string>{"edition click", "base double click", "edition exit"}));
}

// The cases show that the merged description is checked both ways: a component needs a field, a
// base field needs a component, and a handler name must be published by either class.
TEST(Reader, ADerivedFormClassIsRefusedWhatNeitherItNorItsBasePublishes) {
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"component without a field",
         Replace(kEditionForm, "object Panel1: TPanel", "object Panel2: TPanel"),
         "Error reading form Small.form: component Panel2 has no field in TEditionForm"},
        {"base field without a component",
         Replace(kEditionForm,
                 "  object Panel1: TPanel\n    OnClick = PanelClick\n    OnDblClick = "
                 "PanelDblClick\n  end\n",
                 ""),
         "Error reading form Small.form: field Panel1 of TEditionForm has no component in the "
         "resource"},
        {"unknown handler",
         Replace(kEditionForm, "OnDblClick = PanelDblClick", "OnDblClick = PanelDoubleClick"),
         "Error reading form Small.form: line 6: unknown handler PanelDoubleClick (no published "
         "method of TEditionForm)"},
    };
    // SCOPED_TRACE adds the case name to any failure inside the loop, since all cases share one
    // EXPECT_EQ.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load<TEditionForm>(c.text), c.message);
    }
}

// Panels, one inside the other, each on its own line and without its end; Panel1 the last.
std::string NestedPanels(int count) {
    std::string text;
    // For count 64 this writes Nested1 to Nested63, then Panel1, giving 64 object lines; the Small
    // object around them makes 65 levels.
    for (int i = 1; i < count; ++i) text += "object Nested" + std::to_string(i) + ": TPanel\n";
    return text + "object Panel1: TPanel";
}

TEST(Reader, RefusesWhatItDoesNotKnowWithAClearMessage) {
    // The number cases sit just past each limit: 2147483648 is one above the largest int,
    // -2147483649 one below the smallest, $100000000 needs 33 bits, and the last needs more than
    // 64 bits.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"unknown class", Replace(kGoodForm, "Panel1: TPanel", "Panel1: TPanelX"),
         "Error reading form Small.form: line 10: unknown class TPanelX"},
        {"unknown property", Replace(kGoodForm, "Height = 41", "Heigth = 41"),
         "Error reading form Small.form: line 12: unknown property Heigth of Panel1 (TPanel)"},
        {"a setting that no form of ours uses",
         Replace(kGoodForm, "Height = 41", "ShowHint = True"),
         "Error reading form Small.form: line 12: unknown property ShowHint of Panel1 (TPanel)"},
        {"unknown handler", Replace(kGoodForm, "OnClick = PanelClick", "OnClick = PanelClik"),
         "Error reading form Small.form: line 15: unknown handler PanelClik (no published method "
         "of TSmallForm)"},
        {"handler of another signature",
         Replace(kGoodForm, "OnClick = PanelClick", "OnClick = PanelMouseDown"),
         "Error reading form Small.form: line 15: handler PanelMouseDown does not fit event "
         "OnClick"},
        {"component without a field",
         Replace(kGoodForm, "object FileExit: TMenuItem", "object FileQuit: TMenuItem"),
         "Error reading form Small.form: component FileQuit has no field in TSmallForm"},
        {"unknown component reference", Replace(kGoodForm, "Menu = MainMenu1", "Menu = MainMenu2"),
         "Error reading form Small.form: line 6: unknown component MainMenu2"},
        {"wrong kind of value", Replace(kGoodForm, "Height = 41", "Height = \"41\""),
         "Error reading form Small.form: line 12: an integer is expected"},
        {"unknown enumeration value", Replace(kGoodForm, "alBottom", "alBotom"),
         "Error reading form Small.form: line 11: not a known value: alBotom"},
        {"another form's resource", Replace(kGoodForm, "Small: TSmallForm", "Small: TForm2"),
         "Error reading form Small.form: line 2: the resource is of class TForm2, not TSmallForm"},
        {"missing end", Replace(kGoodForm, "  end\nend", "  end\n"),
         "Error reading form Small.form: line 2: object Small has no 'end'"},
        {"bad shortcut", Replace(kGoodForm, "Ctrl+Q", "Ctrl+Foo"),
         "Error reading form Small.form: line 23: not a shortcut: Ctrl+Foo"},
        {"decimal number past 32 bits", Replace(kGoodForm, "Height = 41", "Height = 2147483648"),
         "Error reading form Small.form: line 12: number out of range"},
        {"negative number past 32 bits", Replace(kGoodForm, "Height = 41", "Height = -2147483649"),
         "Error reading form Small.form: line 12: number out of range"},
        {"hexadecimal number past 32 bits",
         Replace(kGoodForm, "Height = 41", "Height = $100000000"),
         "Error reading form Small.form: line 12: number out of range"},
        {"number past 64 bits",
         Replace(kGoodForm, "Height = 41", "Height = 99999999999999999999999"),
         "Error reading form Small.form: line 12: number out of range"},
        {"lists nested too deep",
         Replace(kGoodForm, "Height = 41",
                 "Height = " + std::string(63, '[') + std::string(63, ']')),
         "Error reading form Small.form: line 12: nested deeper than 64 levels"},
        {"objects nested too deep", Replace(kGoodForm, "  object Panel1: TPanel", NestedPanels(64)),
         "Error reading form Small.form: line 73: nested deeper than 64 levels"},
    };
    // Load with no template argument uses TSmallForm, matching kGoodForm's root class.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.text), c.message);
    }
}

// A list view's columns and a status bar's panels, collections of items.
class TBarsForm : public TForm {
  public:
    using TForm::TForm;
    TListView* List1 = nullptr;
    TStatusBar* Bar1 = nullptr;

    // The handler list is empty because the bars resource binds no events.
    static const TFormDescription<TBarsForm>& Description() {
        static const TFormDescription<TBarsForm> description(
            "TBarsForm", ":/none", {{"List1", &TBarsForm::List1}, {"Bar1", &TBarsForm::Bar1}}, {});
        return description;
    }
};

// A collection of one item that sets one property.
std::string OneItem(const std::string& property) {
    // The indentation places item under a property at four spaces; the item's property lands two
    // lines below the line that opens the brace.
    return "{\n      item\n        " + property + "\n      end\n    }";
}

TEST(Reader, AnItemOfACollectionTakesOnlyItsOwnProperties) {
    const struct {
        const char* name;
        std::string columns;
        std::string panels;
        std::string message;
    } cases[] = {
        {"their own", OneItem("Caption = \"Name\""), OneItem("Text = \"x\""), ""},
        {"a panel's on a column", OneItem("Text = \"x\""), OneItem("Width = 9"),
         "Error reading form Small.form: line 5: a column has no property Text"},
        {"a column's on a panel", OneItem("Width = 9"), OneItem("Caption = \"x\""),
         "Error reading form Small.form: line 12: a panel has no property Caption"},
        {"no collection", OneItem("Width = 9"), "2",
         "Error reading form Small.form: line 10: a collection { item ... end } is expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load<TBarsForm>("object Bars: TBarsForm\n"
                                  "  object List1: TListView\n    Columns = " +
                                  c.columns +
                                  "\n  end\n"
                                  "  object Bar1: TStatusBar\n    Panels = " +
                                  c.panels + "\n  end\nend\n"),
                  c.message);
    }
}

// Hexadecimal is read as a 32-bit pattern, so $FFFFFFFF gives -1 and $80000005 a negative int,
// while $100000000 is refused above; -2147483647 - 1 avoids writing 2147483648 as an int literal.
TEST(Reader, NumbersReachTheEndsOfThirtyTwoBits) {
    const struct {
        const char* written;
        int value;
    } cases[] = {{"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1},
                 {"$FFFFFFFF", -1},
                 {"$80000005", static_cast<int>(0x80000005u)},
                 {"-$10", -16}};
    for (const auto& c : cases) {
        TSmallForm form(nullptr);
        // Font.Height replaces Panel1's Height line, so the panel keeps its default height and
        // only the font value is tested.
        ReadFormText(
            form, TSmallForm::Description(),
            Replace(kGoodForm, "    Height = 41", std::string("    Font.Height = ") + c.written),
            "Small.form");
        EXPECT_EQ(form.Panel1->Font().Height(), c.value) << c.written;
    }
}

TEST(Reader, AFieldWithoutAComponentIsRefused) {
    // Removing the whole FileExit block leaves the FileExit field with no component, which the
    // reader refuses after parsing.
    const std::string text = Replace(kGoodForm,
                                     "      object FileExit: TMenuItem\n        Caption = "
                                     "\"E&xit\"\n        ShortCut = \"Ctrl+Q\"\n      end\n",
                                     "");
    EXPECT_EQ(Load(text),
              "Error reading form Small.form: field FileExit of TSmallForm has no component in the "
              "resource");
}

// The static registration runs once per process; [[maybe_unused]] marks that only its side effect
// of adding TValuesPanel, built as a TPanel, is wanted.
TEST(Reader, ValuesOfEveryKind) {
    // Values are checked through a registered class of the test's own.
    [[maybe_unused]] static const auto registration =
        TClassRegistrar<TPanel>("TValuesPanel", "TPanel")
            .Property("Lines",
                      [](TPanel& p, const TPropValue& v, TReader&) {
                          std::string joined;
                          // Each element gets a trailing "|": "a", backslash-b-newline and "" join
                          // to "a|\\b\n||".
                          for (const TPropValue& e : v.list) joined += ValueAsString(e) + "|";
                          p.SetCaption(joined);
                      })
            .Property("Panels", [](TPanel& p, const TPropValue& v, TReader&) {
                // Tag records the item count, 2; at(1).at(0) reads the second item's first
                // property, Width = -150, and throws if either is absent.
                p.Tag = static_cast<int>(v.items.size());
                p.SetWidth(ValueAsInteger(v.items.at(1).at(0).value));
            });
    const std::string withValues =
        Replace(kGoodForm, "    OnClick = PanelClick",
                "    OnClick = PanelClick\n  end\n  object Values: TValuesPanel\n"
                "    Lines = [\"a\", \"\\\\b\\n\", \"\"]\n"
                "    Panels = {\n      item\n        Width = 200\n      end\n"
                "      item\n        Width = -150\n      end\n    }");
    // The form has no field for it, so the load ends in that error, after the values are set.
    TSmallForm loaded(nullptr);
    // The load throws because Values has no field in TSmallForm, but the component is already
    // created and its properties set, which the checks below rely on.
    EXPECT_THROW(ReadFormText(loaded, TSmallForm::Description(), withValues, "Small.form"),
                 rtl::EReadError);
    // The cast succeeds because TValuesPanel is registered with TPanel as the type it creates.
    auto* values = dynamic_cast<TPanel*>(loaded.FindComponent("Values"));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->Caption(), "a|\\b\n||");
    EXPECT_EQ(values->Tag, 2);
    EXPECT_EQ(values->Width(), -150);
}

}  // namespace
