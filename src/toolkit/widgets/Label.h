// Labels: one line of text (or several, with WordWrap).
//
// AutoSize (on by default) makes the label exactly as large as its text in its font and
// re-measures at every change of text or font; a label that is aligned (alClient, ...) keeps
// the size the alignment gives. An empty text measures as one space, so an empty label keeps
// the height of a line. A right-justified auto-sizing label keeps its right edge.
// Transparent labels draw only their text; others fill their bounds with their colour first
// (by default the parent's).
#pragma once

#include "Control.h"

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    AnsiString ClassName() const override { return "TLabel"; }

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    // "&x" draws x (underlined on the platform; here plainly) and "&&" draws "&".
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool on);
    void SetAutoSize(bool on) override;

    // The text as drawn (accelerator marks removed).
    AnsiString DisplayText() const;
    void PaintControl(TCanvas& canvas) override;

protected:
    void TextChanged() override;
    void AdjustSize() override;

private:
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool transparent_ = false;
    bool wordWrap_ = false;
    bool showAccelChar_ = true;
};

// Text with accelerator marks removed: "&Zastosuj" -> "Zastosuj", "&&" -> "&".
AnsiString StripAccelChars(const AnsiString& text);
// The index, in the text as drawn, of the character an accelerator mark underlines, or -1.
int AccelCharIndex(const AnsiString& text);
// The key an accelerator mark names, as a virtual-key code ('A'..'Z', '0'..'9'), or 0.
int AccelKeyOf(const AnsiString& text);
// Draws a caption as TCanvas::TextRect does, marks removed and the marked character
// underlined.
void TextRectWithAccel(TCanvas& canvas, const TRect& r, const AnsiString& caption, TAlignment align, bool verticalCentre);
