// Capturing control values from a small tree of controls.
#include <gtest/gtest.h>

#include <memory>

#include "Parlist.h"
#include "Toolkit.h"

namespace {

// An edit subclass: it is not an edit as far as the capture goes.
class TMaskEdit : public TEdit {
public:
    using TEdit::TEdit;
    // The class still derives from TEdit, so a dynamic_cast to TEdit would accept it; its reported
    // class name is what differs.
    AnsiString ClassName() const override { return "TMaskEdit"; }
};

// Creates a control without an owner and hangs it under the parent, where the capture finds it.
// The name becomes the key in the captured text.
template <class T>
T* Add(TWinControl* parent, const char* name) {
    auto* c = new T(nullptr);
    c->SetParent(parent);
    c->SetName(name);
    return c;
}

// Runs capture and formatting together. Formatting sorts by name, so expected strings follow byte
// order, not the order of the tree.
AnsiString Capture(TWinControl* container) {
    TParList list;
    AppendEntry(list, "stale", "x");  // the capture starts from an empty list
    CaptureControlValues(container, list);
    AnsiString text;
    FormatParameterText(list, text);
    return text;
}

TEST(ParlistCapture, ContainersWithoutValuesGiveAnEmptyText) {
    TPanel empty(nullptr);
    EXPECT_EQ(Capture(&empty), "");

    TPanel plain(nullptr);
    Add<TLabel>(&plain, "l");
    Add<TShape>(&plain, "s");
    Add<TButton>(&plain, "b");
    Add<TSpeedButton>(&plain, "sb");
    // The text is set so that a wrongly captured subclass would show up as "m=5; ".
    Add<TMaskEdit>(&plain, "m")->SetText("5");
    Add<TPanel>(&plain, "inner");
    EXPECT_EQ(Capture(&plain), "");
}

TEST(ParlistCapture, EveryValueKindAtAnyDepthHiddenOrNot) {
    TPanel root(nullptr);
    auto* edit = Add<TEdit>(&root, "e");
    edit->SetText(" 7 ");  // as shown, not trimmed
    edit->SetVisible(false);
    auto* group = Add<TPanel>(&root, "g");
    auto* box = Add<TGroupBox>(group, "gb");
    auto* ud = Add<TUpDown>(box, "ud");
    // The minimum is lowered first so that -3 lies within the range when the position is set.
    ud->SetMin(-10);
    ud->SetPosition(-3);
    auto* check = Add<TCheckBox>(box, "ck");
    check->SetChecked(true);
    check->SetEnabled(false);
    Add<TCheckBox>(group, "ck0");
    auto* radio = Add<TRadioButton>(group, "rb");
    radio->SetChecked(true);
    Add<TRadioButton>(group, "rb0");
    auto* list = Add<TComboBox>(box, "cb");
    list->SetStyle(csDropDownList);
    list->Items().Add("wolne");
    list->Items().Add("szybkie");
    list->SetItemIndex(1);
    auto* none = Add<TComboBox>(&root, "cn");
    none->SetStyle(csDropDownList);
    none->Items().Add("a");

    // Hidden and disabled controls are included, checks and radios give 1 or 0, and a list with
    // nothing selected still gets its name and "=".
    EXPECT_EQ(Capture(&root), "cb=szybkie; ck=1; ck0=0; cn=; e= 7 ; rb=1; rb0=0; ud=-3; ");
}

TEST(ParlistCapture, UpDownGivesThePositionTheBoundEditShows) {
    TPanel root(nullptr);
    auto* edit = Add<TEdit>(&root, "e");
    auto* ud = Add<TUpDown>(&root, "u");
    // The maximum is raised so that 150 is within range. The position is never set here: it has to
    // come from the text of the associated edit.
    ud->SetMax(200);
    ud->SetAssociate(edit);
    edit->SetText("150");
    EXPECT_EQ(Capture(&root), "e=150; u=150; ");
}

}  // namespace
