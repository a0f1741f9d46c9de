// Controls: components with a place on a form.
//
// A control has a parent (a windowed control), bounds in its parent's client coordinates,
// visibility, an enabled state, a colour, a font and a text. A windowed control (TWinControl)
// holds child controls in child order and can take the keyboard focus; a graphic control
// (TGraphicControl: labels, shapes, images, speed buttons) only draws and takes the mouse.
//
// Ownership: the parent owns its children. Destroying a windowed control destroys its
// children, whoever their owner (TComponent) is; a destroyed control leaves its parent.
//
// Stacking (drawing order and mouse hit testing): among the children of one parent, graphic
// controls lie beneath windowed ones; within each kind, later in child order lies on top.
// BringToFront and SendToBack move a control to the end or the start of the child order.
//
// Setters return early when nothing changes; otherwise they repaint what they changed.
// Handlers are plain public callbacks (OnClick, ...); the protected virtual hooks beside them
// (MouseDown, Click, KeyDown, ...) are what subclasses override, and the hooks call the
// callbacks. Everything runs on the loop's thread.
#pragma once

#include <functional>
#include <vector>

#include "Component.h"
#include "Events.h"
#include "Graphics.h"
#include "ToolkitFwd.h"


// The enumerators of the drawing enums, usable unqualified as the platform writes them.
using enum TAlignment;
using enum TBrushStyle;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
// Border styles of forms; edits and panels use the first two.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

// Mouse cursors; crNone hides the pointer.
enum TCursor : int {
    crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
    crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
    crDrag = -12, crNoDrop = -13, crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21,
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    AnsiString ClassName() const override { return "TControl"; }
    virtual bool IsWindowed() const { return false; }

    // --- Place
    TWinControl* Parent() const { return parent_; }
    // Moves the control to `parent`'s child list (at its end) or out of any (null).
    virtual void SetParent(TWinControl* parent);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Negative sizes count as 0. Runs Resize (OnResize) when the size changed.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    // The area children are placed in, in the control's own coordinates.
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }
    virtual void SetClientWidth(int v) { SetWidth(v); }
    virtual void SetClientHeight(int v) { SetHeight(v); }
    TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    bool AutoSize() const { return autoSize_; }
    virtual void SetAutoSize(bool on);

    // Position of the control's top-left corner in its form's client coordinates.
    TPoint OriginInForm() const;
    TPoint ScreenToClient(TPoint p) const;
    TPoint ClientToScreen(TPoint p) const;

    // --- State
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and every parent up to a form that is shown.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    // Enabled itself and every parent.
    bool EffectivelyEnabled() const;

    // --- Looks
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // While set, the control takes its parent's colour (and keeps following it).
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);
    // The font; changing it (through the reference) clears ParentFont.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    // While set, the font follows the parent's font.
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool on);
    AnsiString Hint() const { return hint_; }
    void SetHint(const AnsiString& hint) { hint_ = hint; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on) { showHint_ = on; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }
    // Caption and Text are one property, as on the platform.
    AnsiString Caption() const { return text_; }
    void SetCaption(const AnsiString& text) { SetText(text); }
    AnsiString Text() const { return text_; }
    void SetText(const AnsiString& text);

    // --- Events
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;
    TNotifyEvent OnPaint;  // after the control drew itself

    // --- Actions
    // What a click of the user does (state changes first, then OnClick); code may call it too.
    virtual void Click();
    void BringToFront();
    void SendToBack();
    // Marks the control's form for repainting.
    void Invalidate();
    // Repaints now: the form is on the screen with this change when the call returns.
    void Repaint();
    void Refresh() { Repaint(); }
    void Update();

    // --- For the renderer and the dispatcher
    // Draws the control itself (not its children). The canvas origin is the control's
    // top-left corner and its clip the control's visible part.
    virtual void PaintControl(TCanvas& canvas);
    // Whether a point (own coordinates, inside the bounds) belongs to the control.
    virtual bool HitTest(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Whether the control may take the focus (windowed, tab stop aside).
    virtual bool CanFocus() const { return false; }
    // Alt + a letter or digit (its virtual-key code, 'A'..'Z', '0'..'9') that the focused
    // control left alone goes to the first showing, enabled control on the form that claims
    // it: a caption's "&" mark names the key. Pressing it does what a click would.
    virtual bool WantsAccelerator(int key) const { (void)key; return false; }
    virtual void AcceleratorPressed() {}

protected:
    // Hooks: the defaults fire the matching callback.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    // The second press of a double click: DblClick runs first, then MouseDown with ssDouble.
    virtual void DblClick();
    // The mouse button held on this control was taken away from it (a modal form or a
    // message box opened meanwhile): no release will come.
    virtual void MouseCaptureLost() {}
    virtual void Resize();
    // After the text, the font, the enabled state or the parent changed.
    virtual void TextChanged() { Invalidate(); }
    virtual void FontChanged();
    virtual void EnabledChanged() { Invalidate(); }
    virtual void VisibleChanged() {}
    // Re-measures an auto-sizing control.
    virtual void AdjustSize() {}
    // Colour and font as they follow the parent.
    void ParentColorChanged();
    void ParentFontChanged();
    // True while the mouse button that went down on this control is held.
    bool MouseCaptured() const;
    // Replaces the text without running TextChanged (for controls that keep it in step).
    void StoreText(const AnsiString& text) { text_ = text; }

private:
    friend class TWinControl;
    friend class EventDispatch;
    void FontEdited();

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    bool autoSize_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    TFont font_;
    bool parentFont_ = true;
    bool syncingFont_ = false;
    AnsiString hint_;
    bool showHint_ = false;
    TCursor cursor_ = crDefault;
    AnsiString text_;
};

// A control that only draws and takes the mouse.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    AnsiString ClassName() const override { return "TGraphicControl"; }
};

// A control that holds children and can take the keyboard focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    AnsiString ClassName() const override { return "TWinControl"; }
    bool IsWindowed() const override { return true; }

    // Children in child order (creation order, as moved by BringToFront/SendToBack).
    int ControlCount() const { return static_cast<int>(children_.size()); }
    TControl* Controls(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    // Children in stacking order, bottom first (graphic controls beneath windowed ones).
    std::vector<TControl*> StackingOrder() const;
    // Whether `control` is this control or lies anywhere inside it.
    bool ContainsControl(const TControl* control) const;
    // The child (at any depth) with this name (letters compared without case), or null.
    TControl* FindChildControl(const AnsiString& name) const;
    // The topmost visible, enabled control under a point (own client coordinates), at any
    // depth; null when the point hits no child.
    TControl* ControlAtPos(int x, int y) const;

    // The space around the children: aligned children fill what BorderWidth leaves.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    // Lays out the aligned children again.
    void Realign();
    // The rectangle aligned children share, in client coordinates.
    virtual TRect AlignRect() const;
    // Where the children's coordinate origin lies inside the control: a form's border width
    // keeps every child, aligned or not, that far from its edges.
    virtual TPoint ChildOffset() const { return {}; }

    // --- Focus
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool on) { tabStop_ = on; }
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool CanFocus() const override;
    bool Focused() const;
    // Makes this control the focused control of its form (OnExit of the old one, then
    // OnEnter of this one). Does nothing when it cannot take the focus.
    void SetFocus();

    // --- What a widget adds to the loop, reached only through these virtuals (the dispatcher
    // and the renderer know no widget kind by name).
    // Whether Enter (VK_RETURN) or Escape (VK_ESCAPE), left alone by the focused control,
    // presses this control (Click). `focused`: asked of the focused control itself, for Enter.
    virtual bool AnswersDialogKey(int key, bool focused) const;
    // A popup (a drop-down list) lies above everything on the control's form while it is
    // open; one is open at a time. Its rectangle in form coordinates; a left click on it, in
    // form coordinates; drawing it (canvas origin: the form, font: the control's).
    virtual TRect PopupRect() const { return {}; }
    virtual void PopupClick(int formX, int formY);
    virtual void PaintPopup(TCanvas& canvas);
    // Asked to close it: a click elsewhere, another popup opening.
    virtual void ClosePopup() {}
    bool PopupOpen() const;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    // Hooks: the defaults fire the callback; subclasses handle the key after calling them.
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void KeyUp(int& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void DoEnter();
    virtual void DoExit();
    // Whether the control takes focus at all (edits, lists, boxes, buttons do).
    virtual bool Focusable() const { return false; }
    void Resize() override;
    // A child was added or removed.
    virtual void ControlsChanged() {}
    // Tells the loop this control's popup opened (any other one is asked to close) or closed.
    void SetPopupOpen(bool open);

private:
    friend class TControl;
    friend class EventDispatch;
    friend class TForm;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> children_;
    int borderWidth_ = 0;
    bool tabStop_ = false;
    int tabOrder_ = 0;
    int nextTabOrder_ = 0;
    bool aligning_ = false;
};

// The form a control lies on (itself for a form), or null.
TForm* GetParentForm(const TControl* control);
