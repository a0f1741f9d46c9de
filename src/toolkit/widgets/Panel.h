// Panels: a coloured rectangle with classic 3-D bevels and an optional centred caption.
//
// From the edge inwards: the outer bevel (BevelWidth wide), BorderWidth of plain colour, the
// inner bevel. Raised is light on the top and left, dark on the bottom and right; lowered
// the reverse; bvSpace keeps the space in the panel's colour. Aligned children fill what the
// bevels and the border leave; other children are placed from the panel's top-left corner.
#pragma once

#include "Control.h"

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    AnsiString ClassName() const override { return "TPanel"; }

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut cut);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut cut);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int width);
    TBorderStyle BorderStyle() const { return borderStyle_; }  // bsSingle adds a black frame
    void SetBorderStyle(TBorderStyle style);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    TRect AlignRect() const override;
    void PaintControl(TCanvas& canvas) override;

private:
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    TBorderStyle borderStyle_ = bsNone;
    TAlignment alignment_ = taCenter;
};
