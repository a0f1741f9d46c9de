// Images: show a picture.
//
// Stretch scales the picture to the control; otherwise it is drawn at its size, from the
// top-left corner or, with Center, centred. Transparent leaves out the pixels of the colour
// of the picture's bottom-left pixel. Picture() hands out the control's own picture; changing
// it through the reference repaints the image.
#pragma once

#include "Control.h"
#include "Picture.h"

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    AnsiString ClassName() const override { return "TImage"; }

    TPicture& Picture() { Invalidate(); return picture_; }
    const TPicture& Picture() const { return picture_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);
    bool Proportional() const { return proportional_; }  // with Stretch: keep the aspect ratio
    void SetProportional(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

    void PaintControl(TCanvas& canvas) override;

private:
    TPicture picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
};
