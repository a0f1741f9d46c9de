// Speed buttons: graphic buttons that subclasses may draw themselves.
//
// Canvas() is the button's own drawing surface. Its font, pen and brush are the button's and
// last between paintings (code may measure text with it at any time); while Paint runs, it
// draws onto the form with its origin at the button's top-left corner, clipped to the button.
// Override Paint to draw the whole button; the default draws a raised face (sunken while
// pressed or Down), the glyph and the caption in the canvas font.
//
// Click (left button released over the button) runs OnClick; with a GroupIndex the button
// stays Down and releases the others of its group with the same parent.
#pragma once

#include <memory>

#include "Control.h"
#include "Picture.h"

class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;
    AnsiString ClassName() const override { return "TSpeedButton"; }

    TCanvas* Canvas();
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index) { groupIndex_ = index; }
    bool Down() const { return down_; }
    void SetDown(bool down);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool on) { allowAllUp_ = on; }
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    TBitmap& Glyph() { Invalidate(); return glyph_; }
    const TBitmap& Glyph() const { return glyph_; }

    void Click() override;
    void PaintControl(TCanvas& canvas) final;

protected:
    virtual void Paint();
    // Whether the mouse holds the button down right now.
    bool Pressed() const { return pressed_; }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    TBitmap scratch_;                 // what Canvas() draws on between paintings: nothing
    std::unique_ptr<TCanvas> canvas_;
    TCanvas* painting_ = nullptr;     // the form's canvas while Paint runs
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    bool pressed_ = false;
    TBitmap glyph_;
};
