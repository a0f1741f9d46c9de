/*
 * Turns a tree of controls into name and value pairs, and such a list into one line of text.
 * CaptureControlValues walks the controls depth first in container order; FormatParameterText then
 * sorts the pairs and joins them. Nothing is kept between calls, as the caller owns the list.
 */
#include "Parlist.h"

#include <algorithm>

#include "CheckBox.h"
#include "ComboBox.h"
#include "Control.h"
#include "Edit.h"
#include "RadioButton.h"
#include "UpDown.h"

void ClearList(TParList& list) { list.clear(); }

void AppendEntry(TParList& list, const AnsiString& name, const AnsiString& value) {
    list.push_back(TParEntry{name, value});
}

// Equal names keep the order they were captured in, because the sort is stable. The entries b=1
// and a=2 give "a=2; b=1; " with the closing separator kept, and an empty list gives an empty
// text.
void FormatParameterText(TParList& list, AnsiString& text) {
    // AnsiString orders by unsigned bytes, a shorter prefix first; values take no part.
    std::stable_sort(list.begin(), list.end(),
                     [](const TParEntry& a, const TParEntry& b) { return a.name < b.name; });
    AnsiString out;
    for (const TParEntry& e : list) {
        out += e.name;
        out += '=';
        out += e.value;
        out += "; ";
    }
    text = out;
}

namespace {

// Exact class names only: a subclass of an edit is not an edit here.
template <class T>
const T* Exactly(const TControl* control, const char* className) {
    // The cast alone would accept subclasses too, so the name is compared first.
    return control->ClassName() == className ? dynamic_cast<const T*>(control) : nullptr;
}

}  // namespace

void CaptureControlValues(TWinControl* container, TParList& list) {
    ClearList(list);
    if (!container) return;
    for (int i = 0; i < container->ControlCount(); ++i) {
        const TControl* c = container->Controls(i);
        if (const auto* edit = Exactly<TEdit>(c, "TEdit")) {
            AppendEntry(list, edit->Name(), edit->Text());
        } else if (const auto* ud = Exactly<TUpDown>(c, "TUpDown")) {
            // An up-down gets an entry of its own beside the edit it is associated with.
            AppendEntry(list, ud->Name(), AnsiString::IntToStr(ud->Position()));
        } else if (const auto* combo = Exactly<TComboBox>(c, "TComboBox")) {
            AppendEntry(list, combo->Name(), combo->Text());
        } else if (const auto* box = Exactly<TCheckBox>(c, "TCheckBox")) {
            AppendEntry(list, box->Name(), box->Checked() ? "1" : "0");
        } else if (const auto* radio = Exactly<TRadioButton>(c, "TRadioButton")) {
            AppendEntry(list, radio->Name(), radio->Checked() ? "1" : "0");
        } else if (c->ClassName() == "TGroupBox" || c->ClassName() == "TPanel") {
            auto* inner = dynamic_cast<TWinControl*>(container->Controls(i));
            // The recursive call clears the list it is given, so the inner controls need a
            // separate one; passing the outer list would lose the entries gathered so far. A
            // failed cast gives null, which yields no entries.
            TParList nested;
            CaptureControlValues(inner, nested);
            list.insert(list.end(), nested.begin(), nested.end());
            ClearList(nested);
        }
    }
}
