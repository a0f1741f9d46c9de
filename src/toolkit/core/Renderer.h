// Drawing a form: the whole control tree, bottom to top, onto a bitmap.
//
// Each visible control is drawn with the canvas origin at its top-left corner and clipped to
// its bounds and to its parent's client area; children follow their parent, in stacking
// order (Control.h). An open popup (a drop-down list) is drawn last, above everything, and a
// shown hint above that.
#pragma once

#include "Graphics.h"
#include "Picture.h"
#include "ToolkitFwd.h"


// Draws `form`'s client area into `target`, which is resized to the client size first.
void RenderForm(TForm& form, TBitmap& target);
TBitmap RenderForm(TForm& form);

// Classic 3-D edges, one pixel per step, `width` steps inwards: `topLeft` on the top and
// left edges, `bottomRight` on the bottom and right. Returns the rectangle inside.
TRect Frame3D(TCanvas& canvas, TRect r, TColor topLeft, TColor bottomRight, int width);

// The common part of two rectangles (empty, never inverted, when they do not meet).
TRect IntersectRect(const TRect& a, const TRect& b);
// Narrows the canvas clip to `local` (canvas coordinates, relative to the origin).
void ClipTo(TCanvas& canvas, const TRect& local);
