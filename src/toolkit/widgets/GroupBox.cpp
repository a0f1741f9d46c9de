/*
 * Draws an etched frame interrupted by its caption and reports the rectangle left inside it for
 * aligned children. Both take the height of a text line from the font, so the frame's top edge and
 * the inner area move together when the font changes.
 */
#include "GroupBox.h"

#include "Label.h"

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
    SetParentColor(true);
    SetBounds(0, 0, 185, 105);
}

TRect TGroupBox::AlignRect() const {
    const int captionHeight = fonts::Measure(Font(), " ").Y;
    return TRect{2 + BorderWidth(), captionHeight + BorderWidth(), Width() - 2 - BorderWidth(), Height() - 2 - BorderWidth()};
}

void TGroupBox::PaintControl(TCanvas& canvas) {
    const int w = Width(), h = Height();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(TRect{0, 0, w, h});
    const AnsiString caption = StripAccelChars(Caption());
    // An empty caption is measured as a space, so the frame keeps its height. Text 13 pixels high
    // puts the top edge at y 6.
    const TPoint extent = canvas.TextExtent(caption.IsEmpty() ? AnsiString(" ") : caption);
    const int top = extent.Y / 2;
    // Etched frame: a shadow line with a highlight line just inside and below it.
    canvas.Brush.Color = clBtnShadow;
    canvas.FrameRect(TRect{0, top, w - 1, h - 1});
    canvas.Brush.Color = clBtnHighlight;
    canvas.FrameRect(TRect{1, top + 1, w, h});
    canvas.Brush.Color = clBtnShadow;
    canvas.FillRect(TRect{0, top, 1, h - 1});
    canvas.FillRect(TRect{0, top, w - 1, top + 1});
    if (caption.IsEmpty()) return;
    // The caption interrupts the top edge.
    canvas.Brush.Color = Color();
    // Clears two pixels on either side of the text: a caption 40 wide opens x 6 to 50.
    canvas.FillRect(TRect{6, 0, 8 + extent.X + 2, extent.Y});
    canvas.Brush.Style = bsClear;
    if (!EffectivelyEnabled()) canvas.Font.SetColor(clGrayText);
    canvas.TextOut(8, 0, caption);
}
