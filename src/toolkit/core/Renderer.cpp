/*
 * Paints a form through a single canvas: PaintTree recurses from the form at (0, 0), turning
 * parent-relative positions into bitmap coordinates and shrinking the clip on the way down. The
 * popup and hint follow with the clip opened to the whole client area again. Canvas state carries
 * over from one step to the next, so each sets the origin, clip and tools it relies on.
 */
#include "Renderer.h"

#include <algorithm>

#include "Control.h"
#include "internal/Dispatch.h"
#include "Form.h"

TRect IntersectRect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    // Spans 0..10 and 20..30 give Left 20 and Right 10; raising Right to 20 makes the width 0
    // instead of -10.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

void ClipTo(TCanvas& canvas, const TRect& local) {
    const TPoint o = canvas.Origin();
    // The clip is kept in bitmap coordinates, hence the added origin; intersecting with the
    // current clip means a control cannot widen what its parent allowed.
    canvas.SetClipRect(IntersectRect(canvas.ClipRect(), TRect{o.X + local.Left, o.Y + local.Top, o.X + local.Right, o.Y + local.Bottom}));
}

namespace {

void PaintTree(TCanvas& canvas, TControl& control, int x, int y, const TRect& clip) {
    const TRect visible = IntersectRect(Bounds(x, y, control.Width(), control.Height()), clip);
    // Returning here skips the children too, since they are clipped to this same area.
    if (visible.Width() <= 0 || visible.Height() <= 0) return;
    canvas.SetOrigin(x, y);
    canvas.SetClipRect(visible);
    canvas.Pen = TPen{};
    canvas.Brush = TBrush{};
    canvas.Font.Assign(control.Font());
    control.PaintControl(canvas);
    // Runs before the children are painted, so they cover whatever the handler draws.
    if (control.OnPaint) control.OnPaint(&control);
    auto* win = dynamic_cast<TWinControl*>(&control);
    if (!win) return;
    const TPoint off = win->ChildOffset();
    for (TControl* child : win->StackingOrder())
        if (child->Visible()) PaintTree(canvas, *child, x + off.X + child->Left(), y + off.Y + child->Top(), visible);
}

}  // namespace

TRect Frame3D(TCanvas& canvas, TRect r, TColor topLeft, TColor bottomRight, int width) {
    const TBrush saved = canvas.Brush;
    canvas.Brush.Style = bsSolid;
    for (int i = 0; i < width && r.Width() > 0 && r.Height() > 0; ++i) {
        canvas.Brush.Color = topLeft;
        // Stops one pixel short, leaving the top-right and bottom-left corners to bottomRight: for
        // a 10 by 10 rectangle at 0, topLeft fills columns 0 to 8 of row 0.
        canvas.FillRect(TRect{r.Left, r.Top, r.Right - 1, r.Top + 1});
        canvas.FillRect(TRect{r.Left, r.Top, r.Left + 1, r.Bottom - 1});
        canvas.Brush.Color = bottomRight;
        canvas.FillRect(TRect{r.Right - 1, r.Top, r.Right, r.Bottom});
        canvas.FillRect(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom});
        r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    canvas.Brush = saved;
    return r;
}

void RenderForm(TForm& form, TBitmap& target) {
    const int w = form.ClientWidth(), h = form.ClientHeight();
    // A bitmap of the right size is kept with its old pixels; the form colour fills only a new
    // one.
    if (target.Width() != w || target.Height() != h) target = TBitmap(w, h, ColorToArgb(form.Color()));
    TCanvas canvas(target);
    PaintTree(canvas, form, 0, 0, TRect{0, 0, w, h});
    // An open popup lies above everything on its form.
    if (TWinControl* owner = EventDispatch::Instance().OpenPopup(); owner && GetParentForm(owner) == &form && owner->Showing()) {
        canvas.SetOrigin(0, 0);
        canvas.SetClipRect(TRect{0, 0, w, h});
        canvas.Pen = TPen{};
        canvas.Brush = TBrush{};
        canvas.Font.Assign(owner->Font());
        owner->PaintPopup(canvas);
    }
    // The hint lies above that.
    auto& dispatch = EventDispatch::Instance();
    if (dispatch.HintShown(form)) {
        const TRect r = dispatch.HintRect();
        canvas.SetOrigin(0, 0);
        canvas.SetClipRect(TRect{0, 0, w, h});
        canvas.Font.Assign(TFont{});
        canvas.Font.SetColor(clInfoText);
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = clInfoBk;
        canvas.FillRect(r);
        canvas.Brush.Color = clWindowFrame;
        canvas.FrameRect(r);
        canvas.Brush.Style = bsClear;
        const AnsiString text = dispatch.HintText();
        int y = r.Top + 2, start = 0;
        // Runs one past the end so the last line is drawn without a trailing newline: "ab\ncd"
        // draws at i = 2 and i = 5.
        for (int i = 0; i <= text.Length(); ++i) {
            if (i < text.Length() && text[i] != '\n') continue;
            const AnsiString line = text.SubString(start, i - start);
            canvas.TextOut(r.Left + 4, y, line);
            // An empty line is measured as a space so that it still takes up a line's height.
            y += fonts::Measure(canvas.Font, line.IsEmpty() ? AnsiString(" ") : line).Y;
            start = i + 1;
        }
    }
}

TBitmap RenderForm(TForm& form) {
    TBitmap bitmap;
    RenderForm(form, bitmap);
    return bitmap;
}
