/*
 * Measures and draws label text, and handles the accelerator marks in captions. Text passes
 * through DisplayText, is cut into lines by Lines, and each line is walked run by run between
 * tabs. AdjustSize and PaintControl share these steps, so the size a label gives itself matches
 * what it draws; a change to one path must be made in the other. The free functions at namespace
 * level let other widgets strip, locate and underline accelerators by the same rules.
 */
#include "Label.h"

#include <algorithm>
#include <vector>

#include "Renderer.h"

namespace {

// Tabs go to the next stop, every eight average character widths, as the platform's labels
// and message boxes place them.
int TabWidth(const TFont& font) {
    static const AnsiString alphabet("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The alphabet has 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it. A width of 312 gives 12, then 6, and a stop every 48 pixels. The
    // minimum of 1 keeps WalkLine from dividing by zero.
    return std::max(1, 8 * ((fonts::Measure(font, alphabet).X / 26 + 1) / 2));
}

// Calls `piece` with each run of text between tabs and the x where it starts; returns the
// line's width.
template <class Piece>
int WalkLine(const TFont& font, const AnsiString& line, Piece&& piece) {
    const std::string_view all = line.view();
    if (all.find('\t') == std::string_view::npos) {
        piece(0, line);
        return fonts::Measure(font, line).X;
    }
    const int tab = TabWidth(font);
    int x = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = all.find('\t', start);
        const AnsiString run(all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!run.IsEmpty()) {
            piece(x, run);
            x += fonts::Measure(font, run).X;
        }
        if (end == std::string_view::npos) return x;
        // Moves to the next stop even from a position exactly on one: with stops every 48 pixels,
        // x 50 and x 48 both go to 96. Consecutive tabs therefore advance one stop each.
        x = (x / tab + 1) * tab;
        start = end + 1;
    }
}

// An empty line measures as one space, so that it keeps a line's height.
TPoint MeasureLine(const TFont& font, const AnsiString& line) {
    if (!line.Contains("\t")) return fonts::Measure(font, line.IsEmpty() ? AnsiString(" ") : line);
    // Walks the line with a callback that draws nothing, so the measured width follows the same
    // tab stops as painting.
    return {WalkLine(font, line, [](int, const AnsiString&) {}), fonts::Measure(font, " ").Y};
}

// Lines of a text: split at line breaks and, with a wrap width, between words so that each
// line fits (a word longer than the width gets a line of its own).
std::vector<AnsiString> Lines(const AnsiString& text, const TFont& font, int wrapWidth) {
    // The result has at least one entry: an empty text gives one empty line, and a text ending in
    // a line break gives an empty last line.
    std::vector<AnsiString> lines;
    const std::string_view all = text.view();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = all.find('\n', start);
        std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A negative width turns wrapping off.
        if (wrapWidth < 0 || line.empty()) {
            lines.emplace_back(line);
        } else {
            std::string current;
            std::size_t i = 0;
            while (i < line.size()) {
                std::size_t j = line.find(' ', i);
                std::string_view word = line.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
                std::string tryLine = current.empty() ? std::string(word) : current + " " + std::string(word);
                // Words are added while the line still fits. The test for an empty line lets an
                // overlong word through, where it would otherwise push out a blank line first.
                // With a width of 50, two words of 30 land on separate lines, and the space
                // between them is dropped.
                if (!current.empty() && MeasureLine(font, AnsiString(tryLine)).X > wrapWidth) {
                    lines.emplace_back(current);
                    current = std::string(word);
                } else {
                    current = tryLine;
                }
                if (j == std::string_view::npos) break;
                i = j + 1;
            }
            lines.emplace_back(current);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}


}  // namespace

AnsiString StripAccelChars(const AnsiString& text) {
    if (!text.Contains("&")) return text;
    std::string out;
    const std::string_view s = text.view();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            // A doubled mark yields one "&" and skips its partner. A single mark is dropped, even
            // as the last character.
            if (i + 1 < s.size() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return AnsiString(out);
}

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetParentColor(true);
    SetBounds(0, 0, 65, 17);
    TControl::SetAutoSize(true);
}

int AccelCharIndex(const AnsiString& text) {
    const std::string_view s = text.view();
    int drawn = 0;
    // Both counters advance together, except that a doubled mark consumes two characters of the
    // source for one drawn. "A&&B&C" is drawn as "A&BC" and returns 3, the position of C. The
    // first single mark decides; one at the very end marks nothing.
    for (std::size_t i = 0; i < s.size(); ++i, ++drawn) {
        if (s[i] != '&') continue;
        if (i + 1 >= s.size()) return -1;
        if (s[i + 1] == '&') {
            ++i;  // "&&": one plain "&"
            continue;
        }
        return drawn;
    }
    return -1;
}

int AccelKeyOf(const AnsiString& text) {
    const int index = AccelCharIndex(text);
    if (index < 0) return 0;
    // The index counts drawn characters, so it must be applied to the stripped text. "E&xit" gives
    // 'X'; a marked character other than an ASCII letter or digit gives 0.
    const unsigned char c = StripAccelChars(text)[index];
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
}

void TextRectWithAccel(TCanvas& canvas, const TRect& r, const AnsiString& caption, TAlignment align, bool verticalCentre) {
    const AnsiString text = StripAccelChars(caption);
    canvas.TextRect(r, text, align, verticalCentre);
    const int index = AccelCharIndex(caption);
    if (index < 0) return;
    // Where TextRect put the text, then a one-pixel line under the marked character just
    // above the descenders.
    const TPoint size = canvas.TextExtent(text);
    // These positions must repeat TextRect's own alignment, or the underline drifts away from its
    // character.
    int x = r.Left;
    if (align == taRightJustify) x = r.Right - size.X;
    else if (align == taCenter) x = r.Left + (r.Width() - size.X) / 2;
    const int y = verticalCentre ? r.Top + (r.Height() - size.Y) / 2 : r.Top;
    // Measuring the text before the character and then up to its end gives the underline's two
    // ends.
    const int from = x + canvas.TextWidth(text.SubString(0, index));
    const int to = x + canvas.TextWidth(text.SubString(0, index + 1));
    const int row = y + size.Y - std::max(2, size.Y / 5);
    const TBrush saved = canvas.Brush;
    const TRect savedClip = canvas.ClipRect();
    // Keeps the underline inside the rectangle when the caption is too wide for it. The caller's
    // brush and clip are put back afterwards.
    ClipTo(canvas, r);
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = canvas.Font.Color();
    canvas.FillRect(TRect{from, row, to, row + 1});
    canvas.Brush = saved;
    canvas.SetClipRect(savedClip);
}

AnsiString TLabel::DisplayText() const { return showAccelChar_ ? StripAccelChars(Text()) : Text(); }

void TLabel::SetAlignment(TAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout layout) {
    if (layout == layout_) return;
    layout_ = layout;
    Invalidate();
}

void TLabel::SetTransparent(bool on) {
    if (on == transparent_) return;
    transparent_ = on;
    Invalidate();
}

void TLabel::SetWordWrap(bool on) {
    if (on == wordWrap_) return;
    wordWrap_ = on;
    AdjustSize();
    Invalidate();
}

void TLabel::SetShowAccelChar(bool on) {
    if (on == showAccelChar_) return;
    showAccelChar_ = on;
    AdjustSize();
    Invalidate();
}

void TLabel::SetAutoSize(bool on) {
    TControl::SetAutoSize(on);
    Invalidate();
}

void TLabel::TextChanged() {
    AdjustSize();
    Invalidate();
}

void TLabel::AdjustSize() {
    if (!AutoSize() || Align() != alNone) return;
    // When wrapping, the current width is the limit and only the height adapts. It is raised to at
    // least 1 because a negative value would mean no wrapping.
    const auto lines = Lines(DisplayText(), Font(), wordWrap_ ? std::max(1, Width()) : -1);
    int w = 0, h = 0;
    for (const AnsiString& line : lines) {
        TPoint size = MeasureLine(Font(), line);
        w = std::max(w, size.X);
        h += size.Y;
    }
    if (wordWrap_) w = Width();
    int left = Left();
    // A label at 100 that shrinks from 65 to 40 wide moves to 125, so its right edge stays at 165.
    if (alignment_ == taRightJustify) left = Left() + Width() - w;
    SetBounds(left, Top(), w, h);
}

void TLabel::PaintControl(TCanvas& canvas) {
    const TRect r = ClientRect();
    if (!transparent_) {
        canvas.Brush.Color = Color();
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(r);
    }
    canvas.Brush.Style = bsClear;
    if (!EffectivelyEnabled()) canvas.Font.SetColor(clGrayText);
    // Splits with the canvas font and the current width, so a label with a fixed or aligned size
    // wraps to the space it has.
    const auto lines = Lines(DisplayText(), canvas.Font, wordWrap_ ? r.Width() : -1);
    std::vector<TPoint> sizes;
    int total = 0;
    for (const AnsiString& line : lines) {
        sizes.push_back(MeasureLine(canvas.Font, line));
        total += sizes.back().Y;
    }
    int y = 0;
    // Text taller than the label gives a negative start here, so centred text overflows at both
    // top and bottom.
    if (layout_ == tlCenter) y = (r.Height() - total) / 2;
    else if (layout_ == tlBottom) y = r.Height() - total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int x = 0;
        if (alignment_ == taCenter) x = (r.Width() - sizes[i].X) / 2;
        else if (alignment_ == taRightJustify) x = r.Width() - sizes[i].X;
        // Tab offsets are added to the aligned start of the line. Empty lines draw nothing but
        // still move y down.
        if (!lines[i].IsEmpty()) WalkLine(canvas.Font, lines[i], [&](int at, const AnsiString& run) { canvas.TextOut(x + at, y, run); });
        y += sizes[i].Y;
    }
}
