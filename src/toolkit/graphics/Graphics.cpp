/*
 * Resolves colours, reports font changes, measures text, and rasterises shapes, text and pictures
 * into the 32-bit pixels of a TBitmap, which can also be saved as PNG. A drawing call shifts its
 * coordinates by the canvas origin into target coordinates, cuts them with clip_ and then writes
 * pixels, mixing colours through Blend where they are not opaque. The clip is held inside the
 * target's bounds, which is what lets the pixel loops index without checks of their own. Text goes
 * from Windows-1250 bytes to UTF-8, and SDL_ttf's rendering of it serves only as a coverage mask
 * for the font colour. Origin, clip, Font, Pen and Brush are read at the time of each call, so
 * they must be set before drawing.
 */
#include "Graphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Cp1250.h"
#include "FontCache.h"
#include "SystemServices.h"

// ---------------------------------------------------------------------------------------------
// Colours

namespace {

// System colours of the classic light theme (the grey 3-D look the forms were designed in),
// as 0x00BBGGRR. Indexes without a colour give black.
constexpr TColor kSystemColors[] = {
    0xC0C0C0,  //  0 scroll bar
    0x808000,  //  1 desktop (teal)
    0x800000,  //  2 active caption (navy)
    0x808080,  //  3 inactive caption
    0xC0C0C0,  //  4 menu
    0xFFFFFF,  //  5 window
    0x000000,  //  6 window frame
    0x000000,  //  7 menu text
    0x000000,  //  8 window text
    0xFFFFFF,  //  9 caption text
    0xC0C0C0,  // 10 active border
    0xC0C0C0,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x800000,  // 13 highlight (navy)
    0xFFFFFF,  // 14 highlight text
    0xC0C0C0,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC0C0C0,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x000000,  // 21 3-D dark shadow
    0xC0C0C0,  // 22 3-D light
    0x000000,  // 23 tooltip text
    0xE1FFFF,  // 24 tooltip background (pale yellow)
    0x000000,  // 25 (none)
    0x800000,  // 26 hot-tracked item
    0xD08410,  // 27 gradient of the active caption
    0xB5B5B5,  // 28 gradient of the inactive caption
};

}  // namespace

// System colours have the top bit set and are therefore negative as a TColor, so the sign alone
// tells them from plain values. clBtnFace is 0x80000000 | 15: negative, index 15, giving 0xC0C0C0.
TColor ColorToRGB(TColor color) {
    if (color >= 0) return color;
    unsigned index = static_cast<unsigned>(color) & 0xFFu;
    // The index can be up to 255 while the table is shorter, so the bound check is needed before
    // the lookup.
    return index < std::size(kSystemColors) ? kSystemColors[index] : 0;
}

std::uint32_t ColorToArgb(TColor color) {
    // "No colour" draws nothing: a fully transparent pixel value that the canvas skips.
    if (color == clNone) return 0;
    // TColor keeps red in the low byte and the pixel format keeps blue there, so the two swap
    // places: clNavy, 0x800000, becomes 0xFF000080.
    auto rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    std::uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// ---------------------------------------------------------------------------------------------
// TFont

namespace {
// Rounds halves away from zero, as the platform's size arithmetic does.
int MulDivRound(int a, int b, int c) {
    if (c == 0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}
}  // namespace

void TFont::SetName(const AnsiString& name) {
    // Returning on an equal value keeps OnChange silent, so a handler that sets the same value
    // again does not recurse. The other setters follow the same rule.
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetSize(int points) {
    if (points == size_) return;
    size_ = points;
    Changed();
}

// Derived on each call rather than stored, so it follows both size and resolution: 8 points at 96
// give 10.67, rounded to 11 and returned as -11.
int TFont::Height() const { return -MulDivRound(size_, ppi_, 72); }

// Sizes are whole points, so a height that is no whole number of points comes back rounded
// to the nearest one (-11 at 96 pixels per inch is exactly 8 points and stays -11).
void TFont::SetHeight(int pixels) { SetSize(-MulDivRound(pixels, 72, ppi_)); }

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetPixelsPerInch(int ppi) {
    // A resolution of zero or less is ignored, because SetHeight divides by it. The point size
    // stays as it is and the pixel height moves: 8 points go from -11 at 96 to -13 at 120.
    if (ppi <= 0 || ppi == ppi_) return;
    ppi_ = ppi;
    Changed();
}

void TFont::Assign(const TFont& other) {
    // The comparison leaves OnChange out, as does the copy below, so each font keeps its own
    // handler. Fields are set directly rather than through the setters, so the handler runs once,
    // after the whole font is consistent.
    if (*this == other) return;
    name_ = other.name_;
    size_ = other.size_;
    style_ = other.style_;
    color_ = other.color_;
    ppi_ = other.ppi_;
    Changed();
}

// ---------------------------------------------------------------------------------------------
// Measuring

namespace fonts {

// Without a usable font the size is zero both ways. Empty text, or text SDL_ttf cannot measure,
// still reports the font's line height, so layouts based on height do not collapse.
TPoint Measure(const TFont& font, const AnsiString& text) {
    TTF_Font* f = detail::Open(font);
    if (!f) return {0, 0};
    if (text.IsEmpty()) return {0, TTF_FontHeight(f)};
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, cp1250::ToUtf8(text.view()).c_str(), &w, &h) != 0) return {0, TTF_FontHeight(f)};
    return {w, h};
}

bool HasGlyph(const TFont& font, unsigned char byte) {
    char32_t cp = cp1250::ToUnicode(byte);
    // Zero stands for a byte without a Unicode mapping, except for byte 0 itself, which really
    // maps to zero.
    if (cp == 0 && byte != 0) return false;
    TTF_Font* f = detail::Open(font);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

}  // namespace fonts

// ---------------------------------------------------------------------------------------------
// Canvas

namespace {

TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

bool IsEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

TRect Normalised(TRect r) {
    if (r.Right < r.Left) std::swap(r.Left, r.Right);
    if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
    return r;
}

// Source-over compositing of `argb` at `alpha` (0..255, applied on top of the colour's own).
inline void Blend(std::uint32_t& dst, std::uint32_t argb, unsigned alpha) {
    // Scales the colour's own alpha by the extra one, rounding to nearest. The result 255 takes
    // the plain overwrite below, and 0 leaves the destination as it was.
    unsigned a = ((argb >> 24) * alpha + 127) / 255;
    if (a == 0) return;
    if (a == 255) {
        dst = argb | 0xFF000000u;
        return;
    }
    unsigned da = dst >> 24;
    // The destination keeps only the share the source leaves uncovered. For 0x80FFFFFF over opaque
    // black, a is 128, outA is 128 + 127 = 255 and each channel comes to 128, giving 0xFF808080.
    unsigned outA = a + (da * (255 - a) + 127) / 255;
    if (outA == 0) return;
    auto channel = [&](int shift) {
        unsigned s = (argb >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        // Weighted by each side's share of the resulting coverage.
        return (s * a * 255 + d * da * (255 - a) + outA * 255 / 2) / (outA * 255);
    };
    dst = outA << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

}  // namespace

// The canvas only refers to the bitmap, which must outlive it. The clip is taken from the bitmap's
// size at this moment, so a target that changes size afterwards needs a new SetClipRect.
TCanvas::TCanvas(TBitmap& target) : target_(target), clip_{0, 0, target.Width(), target.Height()} {}

// Cutting the clip to the target keeps the rule the pixel loops depend on: a coordinate inside
// clip_ is a valid pixel index. The clip is in target coordinates, so the origin is not added.
void TCanvas::SetClipRect(const TRect& clip) { clip_ = Intersect(Normalised(clip), TRect{0, 0, target_.Width(), target_.Height()}); }

namespace {

// Fills a rectangle given in target coordinates, already clipped.
void FillTarget(TBitmap& bmp, const TRect& r, std::uint32_t argb) {
    // A fully transparent colour, as clNone gives, ends here, so callers need not test for it.
    if (IsEmpty(r) || (argb >> 24) == 0) return;
    auto& px = bmp.Pixels();
    const int w = bmp.Width();
    for (int y = r.Top; y < r.Bottom; ++y) {
        // Widened before the multiplication so that the row offset of a large bitmap does not
        // overflow int.
        auto* row = px.data() + static_cast<std::size_t>(y) * w;
        if ((argb >> 24) == 255)
            std::fill(row + r.Left, row + r.Right, argb);
        else
            for (int x = r.Left; x < r.Right; ++x) Blend(row[x], argb, 255);
    }
}

}  // namespace

void TCanvas::FillRect(const TRect& r) {
    if (Brush.Style == TBrushStyle::bsClear) return;
    // The rectangle is not normalised here, unlike in Rectangle and FrameRect: one with swapped
    // edges comes out of Intersect empty and paints nothing.
    TRect t{r.Left + originX_, r.Top + originY_, r.Right + originX_, r.Bottom + originY_};
    FillTarget(target_, Intersect(t, clip_), ColorToArgb(Brush.Color));
}

void TCanvas::FrameRect(const TRect& rect) {
    TRect r = Normalised(rect);
    if (IsEmpty(r)) return;
    // Brush.Style is not consulted, so the frame is drawn even with bsClear.
    std::uint32_t c = ColorToArgb(Brush.Color);
    auto fill = [&](int l, int t, int rr, int b) { FillTarget(target_, Intersect(TRect{l + originX_, t + originY_, rr + originX_, b + originY_}, clip_), c); };
    fill(r.Left, r.Top, r.Right, r.Top + 1);
    // In a rectangle one pixel high the bottom row is the top row, already painted. The side
    // columns below run only between the two rows, so corners are not painted twice.
    if (r.Height() > 1) fill(r.Left, r.Bottom - 1, r.Right, r.Bottom);
    fill(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1);
    if (r.Width() > 1) fill(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1);
}

void TCanvas::Rectangle(const TRect& rect) {
    TRect r = Normalised(rect);
    if (IsEmpty(r)) return;
    const int w = std::max(1, Pen.Width);
    std::uint32_t pen = ColorToArgb(Pen.Color);
    auto fill = [&](int l, int t, int rr, int b, std::uint32_t c) {
        if (rr > l && b > t) FillTarget(target_, Intersect(TRect{l + originX_, t + originY_, rr + originX_, b + originY_}, clip_), c);
    };
    // Without an outline the brush takes the whole rectangle, including the band the pen would
    // have covered.
    if (Pen.Style == psClear) {
        if (Brush.Style != TBrushStyle::bsClear) fill(r.Left, r.Top, r.Right, r.Bottom, ColorToArgb(Brush.Color));
        return;
    }
    TRect inner{r.Left + w, r.Top + w, r.Right - w, r.Bottom - w};
    // The outline is thick enough to leave no interior: a 5 x 5 rectangle with a pen of 3 has
    // inner edges 3 and 2, so the pen colour covers it entirely.
    if (IsEmpty(inner)) {
        fill(r.Left, r.Top, r.Right, r.Bottom, pen);
        return;
    }
    // The top and bottom bands span the full width and own the corners; the side bands fill only
    // the height between them.
    fill(r.Left, r.Top, r.Right, inner.Top, pen);
    fill(r.Left, inner.Bottom, r.Right, r.Bottom, pen);
    fill(r.Left, inner.Top, inner.Left, inner.Bottom, pen);
    fill(inner.Right, inner.Top, r.Right, inner.Bottom, pen);
    if (Brush.Style != TBrushStyle::bsClear) fill(inner.Left, inner.Top, inner.Right, inner.Bottom, ColorToArgb(Brush.Color));
}

void TCanvas::Ellipse(const TRect& rect) {
    TRect r = Normalised(rect);
    if (IsEmpty(r)) return;
    const int w = std::max(1, Pen.Width);
    const std::uint32_t brush = Brush.Style == TBrushStyle::bsClear ? 0 : ColorToArgb(Brush.Color);
    // With a clear pen the ring takes the brush colour, so the fill reaches the outer edge. If the
    // brush is clear too, both values are 0 and nothing is drawn.
    const std::uint32_t pen = Pen.Style == psClear ? brush : ColorToArgb(Pen.Color);
    const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
    const double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
    const double irx = rx - w, iry = ry - w;
    auto inside = [](double dx, double dy, double ax, double ay) {
        // A radius of zero or less contains nothing. This happens to the inner ellipse when the
        // pen is at least as wide as the radius, and the whole shape then takes the pen colour.
        return ax > 0 && ay > 0 && (dx * dx) / (ax * ax) + (dy * dy) / (ay * ay) <= 1.0;
    };
    TRect t = Intersect(TRect{r.Left + originX_, r.Top + originY_, r.Right + originX_, r.Bottom + originY_}, clip_);
    auto& px = target_.Pixels();
    for (int y = t.Top; y < t.Bottom; ++y) {
        // Half a pixel is added to test pixel centres. In a 4 x 4 rectangle the corner pixel lies
        // 1.5 from the centre both ways with radii of 2, giving 0.5625 twice, or 1.125, so it
        // stays out.
        double dy = y - originY_ + 0.5 - cy;
        for (int x = t.Left; x < t.Right; ++x) {
            double dx = x - originX_ + 0.5 - cx;
            if (!inside(dx, dy, rx, ry)) continue;
            std::uint32_t c = inside(dx, dy, irx, iry) ? brush : pen;
            if (c >> 24) Blend(px[static_cast<std::size_t>(y) * target_.Width() + x], c, 255);
        }
    }
}

void TCanvas::MoveTo(int x, int y) { pen_ = {x, y}; }

// Bresenham's line in origin-relative coordinates, starting at pen_. Since the origin is added
// only when a point is plotted, moving it between MoveTo and LineTo shifts the whole line.
void TCanvas::LineTo(int x, int y) {
    if (Pen.Style == psClear) {
        pen_ = {x, y};
        return;
    }
    const int w = std::max(1, Pen.Width);
    const std::uint32_t c = ColorToArgb(Pen.Color);
    auto plot = [&](int px, int py) {
        // Each point is a square of the pen's width around it: width 3 covers px - 1 to px + 1,
        // while width 2 covers px - 1 and px.
        int l = px - w / 2 + originX_, t = py - w / 2 + originY_;
        FillTarget(target_, Intersect(TRect{l, t, l + w, t + w}, clip_), c);
    };
    int x0 = pen_.X, y0 = pen_.Y;
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    // The test comes before the plot, so the end point is left out and a line to its own start
    // draws nothing. From (0, 0) to (3, 1), err starts at 2 and the points are (0, 0), (1, 0) and
    // (2, 1).
    while (x0 != x || y0 != y) {
        plot(x0, y0);
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
    pen_ = {x, y};
}

namespace {

// Draws text in `font` with its top-left corner at target position (x, y), clipped to `clip`.
void DrawText(TBitmap& target, const TRect& clip, int x, int y, const TFont& font, const AnsiString& text) {
    if (text.IsEmpty() || IsEmpty(clip)) return;
    TTF_Font* f = fonts::detail::Open(font);
    if (!f) return;
    const std::uint32_t color = ColorToArgb(font.Color());
    if ((color >> 24) == 0) return;
    // Rendered white: only the coverage is taken, the colour is ours.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, cp1250::ToUtf8(text.view()).c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    // Converted only when SDL_ttf returned another pixel format. The conversion makes a second
    // surface with its own release below; s is released in either case, even when the conversion
    // fails.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        TRect area = Intersect(TRect{x, y, x + argb->w, y + argb->h}, clip);
        SDL_LockSurface(argb);
        auto& px = target.Pixels();
        for (int ty = area.Top; ty < area.Bottom; ++ty) {
            // The pitch counts bytes and may include padding, so the row is found by byte offset
            // before the cast to pixels.
            const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + (ty - y) * argb->pitch);
            auto* dst = px.data() + static_cast<std::size_t>(ty) * target.Width();
            for (int tx = area.Left; tx < area.Right; ++tx) {
                // The glyph's alpha is its coverage at this pixel; Blend scales the font colour's
                // alpha by it, which gives the smooth edges.
                unsigned coverage = src[tx - x] >> 24;
                if (coverage) Blend(dst[tx], color, coverage);
            }
        }
        SDL_UnlockSurface(argb);
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
}

}  // namespace

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    TPoint size = TextExtent(text);
    // FillRect adds the origin itself, so it gets the caller's coordinates, while DrawText below
    // expects target coordinates.
    if (Brush.Style != TBrushStyle::bsClear) FillRect(TRect{x, y, x + size.X, y + size.Y});
    DrawText(target_, clip_, x + originX_, y + originY_, Font, text);
}

void TCanvas::TextRect(const TRect& r, const AnsiString& text, TAlignment align, bool verticalCentre) {
    TRect t{r.Left + originX_, r.Top + originY_, r.Right + originX_, r.Bottom + originY_};
    // Text is clipped to this rectangle but positioned from the uncut t, so it does not shift when
    // the control is partly hidden.
    TRect clip = Intersect(t, clip_);
    if (IsEmpty(clip)) return;
    if (Brush.Style != TBrushStyle::bsClear) FillTarget(target_, clip, ColorToArgb(Brush.Color));
    TPoint size = TextExtent(text);
    int x = t.Left;
    // Text wider than the rectangle starts left of it and loses its beginning. Centred text is cut
    // on both sides: 30 pixels in a width of 20 start at -5.
    if (align == TAlignment::taRightJustify) x = t.Right - size.X;
    else if (align == TAlignment::taCenter) x = t.Left + (t.Width() - size.X) / 2;
    int y = verticalCentre ? t.Top + (t.Height() - size.Y) / 2 : t.Top;
    DrawText(target_, clip, x, y, Font, text);
}

int TCanvas::TextWidth(const AnsiString& text) { return TextExtent(text).X; }
int TCanvas::TextHeight(const AnsiString& text) { return TextExtent(text).Y; }
TPoint TCanvas::TextExtent(const AnsiString& text) { return fonts::Measure(Font, text); }

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (bitmap.Empty()) return;
    const int l = x + originX_, t = y + originY_;
    TRect area = Intersect(TRect{l, t, l + bitmap.Width(), t + bitmap.Height()}, clip_);
    auto& px = target_.Pixels();
    const auto& src = bitmap.Pixels();
    for (int ty = area.Top; ty < area.Bottom; ++ty) {
        // Offset by l so that the same tx indexes both rows: target column tx reads source column
        // tx - l.
        const auto* s = src.data() + static_cast<std::size_t>(ty - t) * bitmap.Width() - l;
        auto* d = px.data() + static_cast<std::size_t>(ty) * target_.Width();
        for (int tx = area.Left; tx < area.Right; ++tx) {
            std::uint32_t c = s[tx];
            if ((c >> 24) == 255) d[tx] = c;
            else Blend(d[tx], c, 255);
        }
    }
}

namespace {

// Area-averaging resample along one axis: for each destination column (or row), the source
// pixels it covers and by how much (weights in 1/256ths summing to 256), kept in flat arrays.
struct Taps {
    // first and count give the run of source pixels for a destination index, and offset is where
    // that run's weights start in weights.
    std::vector<int> first, count, offset, weights;
};

// Both lengths must be positive, which StretchDraw checks before calling.
Taps MakeTaps(int srcLen, int dstLen) {
    Taps t;
    t.first.resize(static_cast<std::size_t>(dstLen));
    t.count.resize(static_cast<std::size_t>(dstLen));
    t.offset.resize(static_cast<std::size_t>(dstLen));
    const double scale = static_cast<double>(srcLen) / dstLen;
    for (int i = 0; i < dstLen; ++i) {
        const double a = i * scale, b = (i + 1) * scale;
        const int first = static_cast<int>(std::floor(a));
        // The end b is exclusive, hence the minus one. The bounds keep the run inside the source
        // and at least one pixel long, even if rounding in the scale pushes b past the end.
        const int last = std::max(first, std::min(srcLen - 1, static_cast<int>(std::ceil(b)) - 1));
        const auto at = static_cast<std::size_t>(i);
        t.first[at] = first;
        t.count[at] = last - first + 1;
        t.offset[at] = static_cast<int>(t.weights.size());
        int sum = 0;
        for (int s = first; s <= last; ++s) {
            double cover = std::min(b, s + 1.0) - std::max(a, static_cast<double>(s));
            int w = static_cast<int>(std::lround(256.0 * cover / (b - a)));
            t.weights.push_back(w);
            sum += w;
        }
        // Rounding can miss 256, so the last weight takes the difference. For 10 pixels to 4,
        // index 1 spans 2.5 to 5: weights 51, 102 and 102 sum to 255, and the last becomes 103.
        t.weights.back() += 256 - sum;
    }
    return t;
}

inline void Put(std::uint32_t& dst, std::uint32_t c) {
    if ((c >> 24) == 255) dst = c;
    else Blend(dst, c, 255);
}

}  // namespace

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& bitmap) {
    TRect r = Normalised(rect);
    if (bitmap.Empty() || IsEmpty(r)) return;
    // At equal size no resampling is needed. Draw adds the origin itself, so the unshifted corner
    // is passed.
    if (r.Width() == bitmap.Width() && r.Height() == bitmap.Height()) {
        Draw(r.Left, r.Top, bitmap);
        return;
    }
    TRect t{r.Left + originX_, r.Top + originY_, r.Right + originX_, r.Bottom + originY_};
    TRect area = Intersect(t, clip_);
    if (IsEmpty(area)) return;
    // Area averaging keeps shrunk pictures smooth and enlarged ones sharp; colours are
    // weighted by alpha so transparent pixels do not darken the edges.
    const Taps xs = MakeTaps(bitmap.Width(), r.Width()), ys = MakeTaps(bitmap.Height(), r.Height());
    const std::uint32_t* src = bitmap.Pixels().data();
    const std::size_t stride = static_cast<std::size_t>(bitmap.Width());
    auto& px = target_.Pixels();
    for (int ty = area.Top; ty < area.Bottom; ++ty) {
        // Indexes count from the uncut rectangle, so clipping hides part of the picture without
        // changing its scale.
        const auto yi = static_cast<std::size_t>(ty - t.Top);
        const int yFirst = ys.first[yi], yCount = ys.count[yi];
        const int* yW = ys.weights.data() + ys.offset[yi];
        std::uint32_t* d = px.data() + static_cast<std::size_t>(ty) * target_.Width();
        for (int tx = area.Left; tx < area.Right; ++tx) {
            const auto xi = static_cast<std::size_t>(tx - t.Left);
            const int xFirst = xs.first[xi], xCount = xs.count[xi];
            if (xCount == 1 && yCount == 1) {  // wholly inside one source pixel
                Put(d[tx], src[static_cast<std::size_t>(yFirst) * stride + static_cast<std::size_t>(xFirst)]);
                continue;
            }
            const int* xW = xs.weights.data() + xs.offset[xi];
            std::uint64_t a = 0, rr = 0, g = 0, b = 0;
            for (int j = 0; j < yCount; ++j) {
                const std::uint32_t* row = src + static_cast<std::size_t>(yFirst + j) * stride + xFirst;
                for (int i = 0; i < xCount; ++i) {
                    const std::uint32_t c = row[i];
                    // The weights of both axes multiply, so over one destination pixel they sum to
                    // 256 * 256 = 65536. Alpha is included here, which makes a the total weight
                    // for the colour sums.
                    const std::uint64_t ca = (c >> 24) * static_cast<std::uint64_t>(yW[j] * xW[i]);
                    a += ca;
                    rr += ((c >> 16) & 0xFF) * ca;
                    g += ((c >> 8) & 0xFF) * ca;
                    b += (c & 0xFF) * ca;
                }
            }
            // Every covered source pixel is transparent: nothing to draw, and the division by a
            // below would fail.
            if (a == 0) continue;
            // Shifting by 16 undoes the weight total, with 32768 rounding to nearest. One opaque
            // red and one transparent pixel in equal parts give a = 255 * 32768, so alpha 128,
            // while red divided by a stays 255.
            const auto outA = static_cast<std::uint32_t>(std::min<std::uint64_t>((a + 32768) >> 16, 255));
            const double inv = 1.0 / static_cast<double>(a);
            auto ch = [&](std::uint64_t v) { return static_cast<std::uint32_t>(static_cast<double>(v) * inv + 0.5); };
            Put(d[tx], outA << 24 | ch(rr) << 16 | ch(g) << 8 | ch(b));
        }
    }
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    x += originX_;
    y += originY_;
    if (!clip_.Contains(x, y)) return;
    std::uint32_t c = ColorToArgb(color);
    // Written without blending, since ColorToArgb yields either full or zero alpha. clNone leaves
    // the pixel alone.
    if (c >> 24) target_.Pixels()[static_cast<std::size_t>(y) * target_.Width() + x] = c;
}

std::uint32_t TCanvas::GetPixel(int x, int y) const {
    x += originX_;
    y += originY_;
    // Checked against the target and not the clip, so pixels hidden from drawing can still be
    // read.
    if (x < 0 || y < 0 || x >= target_.Width() || y >= target_.Height()) return 0;
    return target_.Pixel(x, y);
}

// ---------------------------------------------------------------------------------------------
// PNG

bool SavePng(const TBitmap& bitmap, const AnsiString& path) {
    if (bitmap.Empty() || path.IsEmpty()) return false;
    // The pixels are only read; SDL wants a non-const pointer for a surface it will not change.
    auto* pixels = const_cast<std::uint32_t*>(bitmap.Pixels().data());
    // The surface borrows the bitmap's memory, whose rows are packed at four bytes per pixel, so
    // the bitmap must stay unchanged until the surface is freed. Freeing it leaves the pixels with
    // the bitmap.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, bitmap.Width(), bitmap.Height(), 32, bitmap.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, SystemServices::NativePath(path).c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}
