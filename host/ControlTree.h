// Finding the module's controls the way a host can: by name, through the toolkit's control
// tree shared by host and module. Settings controls carry the module name "ZarvelinCzyt"
// in front of their names; a script may leave it out.
#pragma once

#include <string>

#include "AnsiString.h"
#include "Control.h"

class TForm;

// The control named `name` at or below `root` (letters compared without case), trying the
// name as given and then with the module prefix; null when there is none.
TControl* FindNamed(TWinControl* root, const std::string& utf8Name);
// The form a control lies on, or null.
TForm* FormOf(TControl* control);
// The control's centre in its form's client coordinates.
TPoint CentreInForm(const TControl* control);
// The text a label child of `panel` shows (the last non-empty one), trimmed; empty when none.
AnsiString ShownText(const TWinControl* panel);
