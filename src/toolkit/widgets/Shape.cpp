/*
 * Draws a rectangle or ellipse in the control's own pen and brush, centred when its sides must be
 * equal.
 */
#include "Shape.h"

#include <algorithm>

TShape::TShape(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 65); }

void TShape::SetShape(TShapeType shape) {
    if (shape == shape_) return;
    shape_ = shape;
    Invalidate();
}

void TShape::PaintControl(TCanvas& canvas) {
    canvas.Pen = pen_;
    canvas.Brush = brush_;
    TRect r = ClientRect();
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        const int side = std::min(r.Width(), r.Height());
        // In an area of 100 by 60 the side is 60, so the square starts at x 20, y 0.
        const int l = (r.Width() - side) / 2, t = (r.Height() - side) / 2;
        r = Bounds(l, t, side, side);
    }
    if (shape_ == stEllipse || shape_ == stCircle) canvas.Ellipse(r);
    else canvas.Rectangle(r);
}
