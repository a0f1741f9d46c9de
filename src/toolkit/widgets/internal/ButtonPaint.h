// The pieces check boxes and radio buttons are drawn from.
#pragma once

#include "Graphics.h"
#include "ToolkitFwd.h"


// The dotted frame that marks the focused control, one pixel wide, inside `r`.
void DrawFocusFrame(TCanvas& canvas, const TRect& r);
// The box or circle with its mark, and the caption beside it; returns nothing.
void PaintCheckControl(TCanvas& canvas, const TControl& control, bool checked, bool radio, TAlignment alignment, bool focused);
