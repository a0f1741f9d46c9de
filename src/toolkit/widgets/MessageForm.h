// The message box's form: the toolkit's own modal form for a box, drawn with its own widgets,
// so boxes look the same on every display backend. Backends with a display answer
// Backend::ShowMessageBox with it; the headless backend records boxes instead.
#pragma once

#include "MessageBox.h"

// Shows the box as a modal form (running a nested loop) and returns the button's result;
// closed without a choice, what Escape would have chosen.
TModalResult RunMessageForm(const MessageRequest& request);
