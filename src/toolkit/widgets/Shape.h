// Shapes: a rectangle (or ellipse) drawn with a pen outline and a brush fill.
//
// The pen's width lies inside the bounds: a shape of pen width 8 shows an 8-pixel border
// inside its rectangle and the brush inside that. Pen() and Brush() hand out the control's
// own pen and brush; changing them through the reference repaints the shape.
#pragma once

#include "Control.h"

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);
    AnsiString ClassName() const override { return "TShape"; }

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType shape);
    TPen& Pen() { Invalidate(); return pen_; }
    const TPen& Pen() const { return pen_; }
    TBrush& Brush() { Invalidate(); return brush_; }
    const TBrush& Brush() const { return brush_; }

    void PaintControl(TCanvas& canvas) override;

private:
    TShapeType shape_ = stRectangle;
    TPen pen_;
    TBrush brush_;
};
