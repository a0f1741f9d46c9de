// Colours, fonts, pens, brushes and the canvas every control draws on.
//
// A canvas draws into a TBitmap (ARGB). Controls are drawn by one renderer, each with the
// canvas origin moved to its own top-left corner and clipped to its bounds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "AnsiString.h"
#include "Picture.h"

// 0x00BBGGRR, or a system colour: 0x80000000 | system colour index.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1,
                 clActiveCaption = clSystemColor | 2, clWindow = clSystemColor | 5,
                 clWindowFrame = clSystemColor | 6, clWindowText = clSystemColor | 8,
                 clHighlight = clSystemColor | 13, clHighlightText = clSystemColor | 14,
                 clBtnFace = clSystemColor | 15, clBtnShadow = clSystemColor | 16,
                 clGrayText = clSystemColor | 17, clBtnText = clSystemColor | 18,
                 clBtnHighlight = clSystemColor | 20, cl3DDkShadow = clSystemColor | 21,
                 cl3DLight = clSystemColor | 22, clInfoText = clSystemColor | 23,
                 clInfoBk = clSystemColor | 24;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The plain 0x00BBGGRR value (system colours resolved to a classic light theme).
TColor ColorToRGB(TColor color);
// 0xFFRRGGBB for drawing into a TBitmap.
std::uint32_t ColorToArgb(TColor color);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A font description. Size is in points; Height in pixels (negative: character height without
// internal leading, as the platform defines it), the two tied by PixelsPerInch:
// Height = -round(Size * PixelsPerInch / 72), so a height of -11 is 8 points at 96.
class TFont {
public:
    AnsiString Name() const { return name_; }
    void SetName(const AnsiString& name);
    int Size() const { return size_; }
    void SetSize(int points);
    int Height() const;
    void SetHeight(int pixels);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int PixelsPerInch() const { return ppi_; }
    void SetPixelsPerInch(int ppi);
    void Assign(const TFont& other);  // everything but OnChange

    std::function<void()> OnChange;  // after any change of the above

    friend bool operator==(const TFont& a, const TFont& b) {
        return a.name_ == b.name_ && a.size_ == b.size_ && a.style_ == b.style_ && a.color_ == b.color_ && a.ppi_ == b.ppi_;
    }

private:
    void Changed() { if (OnChange) OnChange(); }
    AnsiString name_ = "MS Sans Serif";
    int size_ = 8;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
    int ppi_ = 96;
};

// Only solid and clear pens: nothing of the module draws dashes.
enum TPenStyle { psSolid, psClear };
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;  // psClear: outlines and lines are left out
};

enum class TBrushStyle { bsSolid, bsClear };
struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPoint {
    int X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    friend bool operator==(const TRect&, const TRect&) = default;
};
inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }
inline TRect Bounds(int l, int t, int w, int h) { return TRect{l, t, l + w, t + h}; }

// Font resolution and measuring. Faces are looked up through fontconfig ("Arial" gives a
// metric-compatible face, "MS Sans Serif" the nearest sans face) and opened with SDL_ttf;
// opened fonts are cached per face, size, style and resolution, because the fitting loops
// measure one text at every size from 1 up.
namespace fonts {
// Path of the font file fontconfig picks for a face name and style.
std::string ResolveFace(const AnsiString& name, TFontStyles style);
// Width and height in pixels of a one-line text drawn in `font`.
TPoint Measure(const TFont& font, const AnsiString& text);
// Whether the face that `font` resolves to has a glyph for a Windows-1250 byte.
bool HasGlyph(const TFont& font, unsigned char byte);
}  // namespace fonts

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TCanvas {
public:
    explicit TCanvas(TBitmap& target);

    TFont Font;
    TPen Pen;
    TBrush Brush;

    // Drawing coordinates are moved by the origin and clipped to the clip rectangle
    // (in target coordinates). The renderer sets both for each control.
    void SetOrigin(int x, int y) { originX_ = x; originY_ = y; }
    TPoint Origin() const { return {originX_, originY_}; }
    void SetClipRect(const TRect& clip);
    TRect ClipRect() const { return clip_; }

    void FillRect(const TRect& r);          // brush colour, no outline
    void Rectangle(const TRect& r);         // pen outline of Pen.Width inside r, brush fill inside that (all of r with psClear)
    void FrameRect(const TRect& r);         // one-pixel outline in the brush colour
    void Ellipse(const TRect& r);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);              // pen colour and width; the end point is not drawn
    void TextOut(int x, int y, const AnsiString& text);  // top-left at (x, y); brush fills behind unless bsClear
    // Text inside r, clipped to it, with horizontal alignment and optional vertical centring.
    void TextRect(const TRect& r, const AnsiString& text, TAlignment align, bool verticalCentre);
    int TextWidth(const AnsiString& text);
    int TextHeight(const AnsiString& text);
    TPoint TextExtent(const AnsiString& text);
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& r, const TBitmap& bitmap);
    void SetPixel(int x, int y, TColor color);
    std::uint32_t GetPixel(int x, int y) const;  // ARGB, 0 outside the target

    TBitmap& Target() { return target_; }

private:
    TBitmap& target_;
    int originX_ = 0, originY_ = 0;
    TRect clip_;
    TPoint pen_;
};

// Writes a bitmap as a PNG file; false when the file could not be written.
bool SavePng(const TBitmap& bitmap, const AnsiString& path);
