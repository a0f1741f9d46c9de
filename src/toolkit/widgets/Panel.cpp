/*
 * Paints a panel and tells its aligned children how much room the decoration leaves. The setters
 * drop a value that changes nothing; otherwise they store it, realign the children and repaint,
 * except that the caption's alignment moves no child and so only repaints. AlignRect and
 * PaintControl take the same insets from the edge inwards and must be changed together.
 */
#include "Panel.h"

#include "Label.h"
#include "Renderer.h"

namespace {

// Draws one bevel and returns what is inside it.
TRect DrawBevel(TCanvas& canvas, const TRect& r, TBevelCut cut, int width) {
    switch (cut) {
    case bvRaised: return Frame3D(canvas, r, clBtnHighlight, clBtnShadow, width);
    case bvLowered: return Frame3D(canvas, r, clBtnShadow, clBtnHighlight, width);
    case bvSpace: return TRect{r.Left + width, r.Top + width, r.Right - width, r.Bottom - width};
    case bvNone: break;
    }
    return r;
}

int BevelSpace(TBevelCut cut, int width) { return cut == bvNone ? 0 : width; }

}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelInner(TBevelCut cut) {
    if (cut == bevelInner_) return;
    bevelInner_ = cut;
    Realign();
    Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut cut) {
    if (cut == bevelOuter_) return;
    bevelOuter_ = cut;
    Realign();
    Invalidate();
}

void TPanel::SetBevelWidth(int width) {
    // Raised to 1 before the comparison, so asking for 0 on a panel of width 1 repaints nothing.
    if (width < 1) width = 1;
    if (width == bevelWidth_) return;
    bevelWidth_ = width;
    Realign();
    Invalidate();
}

void TPanel::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    Realign();
    Invalidate();
}

void TPanel::SetAlignment(TAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Invalidate();
}

TRect TPanel::AlignRect() const {
    // With bsSingle, both bevels cut, a bevel width of 2 and a border of 3, the inset is 1 + 2 + 3
    // + 2 = 8 on each side. A bevel set to bvNone takes no room, whatever the width.
    const int inset = (borderStyle_ == bsSingle ? 1 : 0) + BevelSpace(bevelOuter_, bevelWidth_) + BorderWidth() +
                      BevelSpace(bevelInner_, bevelWidth_);
    return TRect{inset, inset, Width() - inset, Height() - inset};
}

void TPanel::PaintControl(TCanvas& canvas) {
    TRect r = ClientRect();
    canvas.Brush.Color = Color();
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(r);
    if (borderStyle_ == bsSingle) {
        canvas.Brush.Color = clWindowFrame;
        canvas.FrameRect(r);
        r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    r = DrawBevel(canvas, r, bevelOuter_, bevelWidth_);
    const int border = BorderWidth();
    r = TRect{r.Left + border, r.Top + border, r.Right - border, r.Bottom - border};
    r = DrawBevel(canvas, r, bevelInner_, bevelWidth_);
    const AnsiString caption = StripAccelChars(Caption());
    if (caption.IsEmpty()) return;
    // A clear brush lets the face show between the letters.
    canvas.Brush.Style = bsClear;
    if (!EffectivelyEnabled()) canvas.Font.SetColor(clGrayText);
    canvas.TextRect(r, caption, alignment_, true);
}
