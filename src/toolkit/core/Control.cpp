/*
 * Implements the control tree: bounds, docking, visibility, inherited colour and font, stacking,
 * hit testing and focus. A change is stored first and then passed on, upward to the parent's
 * Realign, downward to children that follow the colour or font, and to the backend through the
 * form at the root. InsertControl and RemoveControl keep children_ and parent_ in step. The order
 * of children_ serves both stacking and docking. EventDispatch and the form are told when a
 * control is hidden, disabled or removed, while its parent link is still in place.
 */
#include "Control.h"

#include <algorithm>

#include "Backend.h"
#include "internal/Dispatch.h"
#include "Form.h"

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // The font can be edited in place, without a setter of the control, so this hook is how such
    // edits reach FontEdited.
    font_.OnChange = [this] { FontEdited(); };
}

TControl::~TControl() {
    // Unhooked first, so that nothing touching the font during teardown calls back into the dying
    // control.
    font_.OnChange = nullptr;
    EventDispatch::Instance().ControlLeaving(this);
    if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent) {
        if (parent == this) throw EInvalidOperation("A control cannot be its own parent");
        // A cycle would leave the loops that climb parent_, such as the one in GetParentForm,
        // without an end.
        if (auto* self = dynamic_cast<TWinControl*>(this); self && self->ContainsControl(parent))
            throw EInvalidOperation("A control cannot be placed inside one of its own children");
    }
    if (parent_) {
        parent_->Invalidate();
        parent_->RemoveControl(this);
    }
    if (parent) parent->InsertControl(this);
    // Colour and font are taken over before the layout, because a new font runs AdjustSize and may
    // change the space the control needs.
    ParentColorChanged();
    ParentFontChanged();
    if (parent_ && align_ != alNone) parent_->Realign();
    Invalidate();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Clamped before the comparison, so a negative width on a control already 0 wide counts as no
    // change.
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    Invalidate();
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // A docked control that changes size moves its siblings, so the parent lays out again. When
    // the parent's own Realign made this call, aligning_ is set and no second layout starts.
    if (parent_ && align_ != alNone && !parent_->aligning_) parent_->Realign();
    if (resized) Resize();
    Invalidate();
}

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    if (parent_) parent_->Realign();
    if (align_ == alNone) AdjustSize();
    Invalidate();
}

void TControl::SetAutoSize(bool on) {
    if (on == autoSize_) return;
    autoSize_ = on;
    if (on) AdjustSize();
}

TPoint TControl::OriginInForm() const {
    TPoint p;
    // Stops before the root, whose left_ and top_ are its place on the screen. With zero child
    // offsets, a control at (10, 5) in a panel at (20, 30) on the form gives (30, 35).
    for (const TControl* c = this; c && c->parent_; c = c->parent_) {
        const TPoint off = c->parent_->ChildOffset();
        p.X += c->left_ + off.X;
        p.Y += c->top_ + off.Y;
    }
    return p;
}

TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = OriginInForm();
    const TControl* top = this;
    while (top->parent_) top = top->parent_;
    int frameX = 0, frameY = 0;
    // left_ and top_ of a form mark its outer corner, so a bordered form adds its frame, and its
    // caption vertically. Without a border, point (2, 3) in a control at (30, 35) on a form at
    // (100, 200) gives (132, 238).
    if (auto* f = dynamic_cast<const TForm*>(top); f && f->BorderStyle() != bsNone) {
        frameX = TForm::kFrame;
        frameY = TForm::kFrame + TForm::kCaption;
    }
    return {p.X + o.X + top->left_ + frameX, p.Y + o.Y + top->top_ + frameY};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    // The mapping is a plain shift, so subtracting the screen position of the control's own corner
    // reverses it.
    TPoint zero = ClientToScreen({0, 0});
    return {p.X - zero.X, p.Y - zero.Y};
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Invalidate does nothing for a hidden form. When the control is itself a form, this call
    // counts on hiding and the one at the end on showing.
    Invalidate();
    visible_ = visible;
    if (!visible) {
        EventDispatch::Instance().ControlLeaving(this);
        if (TForm* form = GetParentForm(this); form && form != this) form->ControlLeaving(this);
    }
    VisibleChanged();
    if (parent_ && align_ != alNone) parent_->Realign();
    Invalidate();
}

bool TControl::Showing() const {
    if (!visible_) return false;
    if (parent_) return parent_->Showing();
    // The root has to be a form: a visible control in a tree without one is not showing.
    return dynamic_cast<const TForm*>(this) != nullptr;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        EventDispatch::Instance().ControlLeaving(this);
        if (TForm* form = GetParentForm(this); form && form != this) form->ControlLeaving(this);
    }
    EnabledChanged();
}

bool TControl::EffectivelyEnabled() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void TControl::SetColor(TColor color) {
    // Cleared before the comparison, so setting even the current colour stops the control from
    // following its parent.
    parentColor_ = false;
    if (color == color_) return;
    color_ = color;
    Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* child : w->children_) child->ParentColorChanged();
}

void TControl::SetParentColor(bool on) {
    if (on == parentColor_) return;
    parentColor_ = on;
    ParentColorChanged();
}

void TControl::ParentColorChanged() {
    // An equal colour ends the descent here, so children are visited only below a control that
    // really changed.
    if (!parentColor_ || !parent_ || parent_->color_ == color_) return;
    color_ = parent_->color_;
    Invalidate();
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* child : w->children_) child->ParentColorChanged();
}

void TControl::SetParentFont(bool on) {
    if (on == parentFont_) return;
    parentFont_ = on;
    ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || !parent_) return;
    // Marks the change as inherited. Without the flag FontEdited would take it for an edit of the
    // control's own and clear parentFont_, and the control would follow its parent only once.
    syncingFont_ = true;
    font_.Assign(parent_->font_);  // runs FontEdited only when something differs
    syncingFont_ = false;
}

void TControl::FontEdited() {
    if (!syncingFont_) parentFont_ = false;
    FontChanged();
}

void TControl::FontChanged() {
    Invalidate();
    AdjustSize();
    // Children that follow copy the font and come through here themselves if it differed, which
    // carries the change down the tree.
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* child : w->children_) child->ParentFontChanged();
}

void TControl::SetText(const AnsiString& text) {
    if (text == text_) return;
    text_ = text;
    TextChanged();
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::BringToFront() {
    if (!parent_) {
        if (auto* form = dynamic_cast<TForm*>(this); form && form->Visible()) EventDispatch::Instance().Activate(form);
        return;
    }
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    // The end of the list is the front. The same order decides which of two equally aligned
    // controls docks first, so a move also affects the next Realign.
    if (it == list.end() || it + 1 == list.end()) return;
    list.erase(it);
    list.push_back(this);
    Invalidate();
}

void TControl::SendToBack() {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end() || it == list.begin()) return;
    list.erase(it);
    list.insert(list.begin(), this);
    Invalidate();
}

void TControl::Invalidate() {
    TForm* form = GetParentForm(this);
    // The backend is told about the form as a whole; a control without a form, or on a hidden one,
    // asks for nothing.
    if (form && form->Visible()) CurrentBackend().Invalidate(*form);
}

void TControl::Update() {
    TForm* form = GetParentForm(this);
    if (form && form->Visible()) CurrentBackend().Update(*form);
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::PaintControl(TCanvas&) {}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    auto alive = LifeToken();
    // Decided before OnMouseUp, whose handler may release the capture or move the control. A click
    // needs the left button, the capture and a release over the control, so dragging off it
    // cancels the click.
    const bool clicked = button == mbLeft && MouseCaptured() && HitTest(x, y);
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
    // The handler may have destroyed the control, so the token is tested before any member is
    // used; it may also have disabled it, which suppresses the click.
    if (clicked && !alive.expired() && EffectivelyEnabled()) Click();
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

bool TControl::MouseCaptured() const { return EventDispatch::Instance().Captured() == this; }

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    aligning_ = true;  // no layout while the children go
    // Children go with their parent even if another component owns them. Each child's destructor
    // calls RemoveControl, which shortens this list.
    while (!children_.empty()) {
        TControl* last = children_.back();
        delete last;
        if (!children_.empty() && children_.back() == last) children_.pop_back();
    }
}

bool TWinControl::AnswersDialogKey(int, bool) const { return false; }

void TWinControl::PopupClick(int, int) {}

void TWinControl::PaintPopup(TCanvas&) {}

bool TWinControl::PopupOpen() const { return EventDispatch::Instance().OpenPopup() == this; }

void TWinControl::SetPopupOpen(bool open) {
    auto& dispatch = EventDispatch::Instance();
    // Closing takes effect only for the control whose popup is open, so a late call cannot close
    // another control's popup.
    if (open) dispatch.SetOpenPopup(this);
    else if (dispatch.OpenPopup() == this) dispatch.SetOpenPopup(nullptr);
}

void TWinControl::InsertControl(TControl* control) {
    children_.push_back(control);
    control->parent_ = this;
    // The counter only goes up here, so a windowed control that is removed and inserted again goes
    // to the end of the tab order.
    if (auto* w = dynamic_cast<TWinControl*>(control)) w->tabOrder_ = nextTabOrder_++;
    ControlsChanged();
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(children_.begin(), children_.end(), control);
    if (it == children_.end()) return;
    // Told before parent_ is cleared, so that the control can still be traced to its form.
    EventDispatch::Instance().ControlLeaving(control);
    if (TForm* form = GetParentForm(this)) form->ControlLeaving(control);
    children_.erase(it);
    control->parent_ = nullptr;
    // Skipped during a layout and in the destructor, which sets the flag for good.
    if (!aligning_) {
        if (control->align_ != alNone) Realign();
        ControlsChanged();
        Invalidate();
    }
}

// Lists controls from back to front, with windowed ones above the others whatever their place in
// children_. Children 1, 2 and 3, of which only 2 is not windowed, come out as 2, 1, 3.
std::vector<TControl*> TWinControl::StackingOrder() const {
    std::vector<TControl*> order;
    order.reserve(children_.size());
    for (TControl* c : children_)
        if (!c->IsWindowed()) order.push_back(c);
    for (TControl* c : children_)
        if (c->IsWindowed()) order.push_back(c);
    return order;
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

TControl* TWinControl::FindChildControl(const AnsiString& name) const {
    if (name.IsEmpty()) return nullptr;
    const AnsiString wanted = name.LowerCase();
    for (TControl* c : children_) {
        if (c->Name().LowerCase() == wanted) return c;
        // The search goes depth first, so a match inside this child wins over a later sibling with
        // the same name.
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TControl* found = w->FindChildControl(name)) return found;
    }
    return nullptr;
}

TControl* TWinControl::ControlAtPos(int x, int y) const {
    const auto order = StackingOrder();
    // Walks from front to back, so the topmost hit wins. Hidden and disabled controls are passed
    // over, and the point falls through to what lies behind them.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TControl* c = *it;
        if (!c->visible_ || !c->enabled_) continue;
        const TPoint off = ChildOffset();
        const int lx = x - off.X - c->left_, ly = y - off.Y - c->top_;
        // The right and bottom edges lie outside: a control 10 wide takes 0 to 9.
        if (lx < 0 || ly < 0 || lx >= c->width_ || ly >= c->height_) continue;
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            // A container answers for itself only when none of its children takes the point.
            if (TControl* inner = w->ControlAtPos(lx, ly)) return inner;
        }
        if (c->HitTest(lx, ly)) return c;
    }
    return nullptr;
}

void TWinControl::SetBorderWidth(int width) {
    width = std::max(0, width);
    if (width == borderWidth_) return;
    borderWidth_ = width;
    Realign();
    Invalidate();
}

TRect TWinControl::AlignRect() const {
    TRect r = ClientRect();
    // A client area of 200 by 100 with a border width of 5 leaves 5, 5, 195, 95 for the children.
    return TRect{r.Left + borderWidth_, r.Top + borderWidth_, r.Right - borderWidth_, r.Bottom - borderWidth_};
}

void TWinControl::Realign() {
    if (aligning_) return;
    aligning_ = true;
    // r is the space still free, and each docked control cuts its strip off it. In 200 by 100, a
    // top control 20 high takes the full width, a left one 50 wide then gets the 80 below it, and
    // alClient gets 150 by 80 at (50, 20).
    TRect r = AlignRect();
    auto place = [](TControl* c, int l, int t, int w, int h) { c->SetBounds(l, t, std::max(0, w), std::max(0, h)); };
    // The platform's order: top, bottom, left, right, then what is left for alClient.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : children_) {
            if (c->align_ != pass || !c->visible_) continue;
            switch (pass) {
            case alTop:
                place(c, r.Left, r.Top, r.Width(), c->height_);
                // The height is read again after placing, so a change made during SetBounds, for
                // instance by a resize handler, is counted.
                r.Top += c->height_;
                break;
            case alBottom:
                place(c, r.Left, r.Bottom - c->height_, r.Width(), c->height_);
                r.Bottom -= c->height_;
                break;
            case alLeft:
                place(c, r.Left, r.Top, c->width_, r.Height());
                r.Left += c->width_;
                break;
            case alRight:
                place(c, r.Right - c->width_, r.Top, c->width_, r.Height());
                r.Right -= c->width_;
                break;
            case alClient:
                // r is not reduced here, so several alClient controls share the same rectangle.
                place(c, r.Left, r.Top, r.Width(), r.Height());
                break;
            case alNone:
                break;
            }
        }
    }
    aligning_ = false;
}

void TWinControl::Resize() {
    // The children are laid out first, so an OnResize handler finds them in their new places.
    Realign();
    TControl::Resize();
}

bool TWinControl::CanFocus() const {
    if (!Focusable()) return false;
    TForm* form = GetParentForm(this);
    if (!form || form == this) return false;
    // The walk includes the form, so nothing on a hidden or disabled form can take the focus.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    TForm* form = GetParentForm(this);
    // Compares with this form's active control only; it does not tell whether the form itself is
    // the active one.
    return form && form != this && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    if (!CanFocus()) return;
    GetParentForm(this)->SetActiveControl(this);
}

void TWinControl::KeyDown(int& key, TShiftState shift) {
    // The key goes by reference, so a change the handler makes to it reaches the caller.
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(int& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

TForm* GetParentForm(const TControl* control) {
    if (!control) return nullptr;
    const TControl* top = control;
    while (top->Parent()) top = top->Parent();
    // Gives null when the topmost parent is not a form, and the form itself when asked about a
    // form.
    return const_cast<TForm*>(dynamic_cast<const TForm*>(top));
}
