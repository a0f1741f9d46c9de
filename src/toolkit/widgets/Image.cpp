/*
 * Paints a bitmap into the control, optionally keyed, stretched or centred. The setters only
 * record a changed option and request a repaint; PaintControl works out the geometry afresh.
 */
#include "Image.h"

#include <algorithm>

TImage::TImage(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

void TImage::SetStretch(bool on) {
    if (on == stretch_) return;
    stretch_ = on;
    Invalidate();
}

void TImage::SetCenter(bool on) {
    if (on == center_) return;
    center_ = on;
    Invalidate();
}

void TImage::SetProportional(bool on) {
    if (on == proportional_) return;
    proportional_ = on;
    Invalidate();
}

void TImage::SetTransparent(bool on) {
    if (on == transparent_) return;
    transparent_ = on;
    Invalidate();
}

void TImage::PaintControl(TCanvas& canvas) {
    const TBitmap* source = &picture_.Bitmap();
    // Leaving here also keeps the corner lookup and the divisions by the bitmap's size valid.
    if (source->Empty()) return;
    TBitmap keyed;
    if (transparent_) {
        // The bottom-left pixel's colour is the one left out.
        keyed = *source;
        // The top byte is forced on in both values, so it plays no part in the match. Only the
        // copy is changed.
        const std::uint32_t key = keyed.Pixel(0, keyed.Height() - 1) | 0xFF000000u;
        for (std::uint32_t& p : keyed.Pixels())
            if ((p | 0xFF000000u) == key) p = 0;
        source = &keyed;
    }
    const int w = Width(), h = Height(), bw = source->Width(), bh = source->Height();
    if (stretch_) {
        TRect r{0, 0, w, h};
        if (proportional_) {
            // Largest size with the picture's aspect ratio that fits.
            const long long sw = static_cast<long long>(w) * bh, sh = static_cast<long long>(h) * bw;
            int dw = w, dh = h;
            if (sw > sh) dw = static_cast<int>(sh / bh);
            else dh = static_cast<int>(sw / bw);
            const int l = center_ ? (w - dw) / 2 : 0, t = center_ ? (h - dh) / 2 : 0;
            r = Bounds(l, t, dw, dh);
        }
        canvas.StretchDraw(r, *source);
    } else if (center_) {
        // A bitmap larger than the control gets a negative offset, which keeps its middle in view.
        canvas.Draw((w - bw) / 2, (h - bh) / 2, *source);
    } else {
        canvas.Draw(0, 0, *source);
    }
}
