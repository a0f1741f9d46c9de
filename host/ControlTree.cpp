/*
 * Resolves names, forms, centres and label texts by walking the control tree, and changes nothing
 * in it.
 */
#include "ControlTree.h"

#include "Form.h"

namespace {

constexpr const char* kModulePrefix = "ZarvelinCzyt";

bool SameName(const AnsiString& a, const AnsiString& b) { return a.LowerCase() == b.LowerCase(); }

TControl* Find(TWinControl* root, const AnsiString& name) {
    if (!root) return nullptr;
    if (SameName(root->Name(), name)) return root;
    return root->FindChildControl(name);
}

}  // namespace

TControl* FindNamed(TWinControl* root, const std::string& utf8Name) {
    const AnsiString name = AnsiString::FromUtf8(utf8Name);
    // A match for the name as given wins; only when there is none is the prefixed name tried, so
    // "X" falls back to "ZarvelinCzytX".
    if (TControl* found = Find(root, name)) return found;
    return Find(root, AnsiString(kModulePrefix) + name);
}

TForm* FormOf(TControl* control) {
    // The walk starts at the control itself, so a form yields itself and null yields null.
    for (TControl* c = control; c; c = c->Parent()) {
        if (auto* form = dynamic_cast<TForm*>(c)) return form;
    }
    return nullptr;
}

TPoint CentreInForm(const TControl* control) {
    const TPoint origin = control->OriginInForm();
    return {origin.X + control->Width() / 2, origin.Y + control->Height() / 2};
}

AnsiString ShownText(const TWinControl* panel) {
    AnsiString text;
    for (int i = 0; i < panel->ControlCount(); ++i) {
        const TControl* child = panel->Controls(i);
        // Only direct children count, not labels nested deeper.
        if (child->ClassName() == AnsiString("TLabel") && !child->Caption().Trim().IsEmpty()) text = child->Caption().Trim();
    }
    return text;
}
