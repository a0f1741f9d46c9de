/*
 * Runs a form from construction to destruction: frame and client sizes, showing and hiding, the
 * nested modal loop, and which child control holds the focus. Showing and hiding go through
 * SetVisible, which orders placement, activation, handlers and backend calls; Close and ShowModal
 * build on it. Handlers may destroy the form or a control, so the longer methods keep a LifeToken
 * across them and test it before going on. The focus methods share activeControl_, exiting_ and
 * the pending fields, through which a SetActiveControl call made inside an exit handler reaches
 * the method that is running that handler.
 */
#include "Form.h"

#include <algorithm>
#include <functional>

#include "Application.h"
#include "Backend.h"
#include "internal/Dispatch.h"

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    // A form made at run time takes the resolution of the screen it is made for.
    if (Screen) pixelsPerInch_ = Screen->PixelsPerInch();
    // The base version is called so that no placement, activation or handler runs for a form that
    // is still being built.
    TControl::SetVisible(false);
    EventDispatch::Instance().FormCreated(this);
}

TForm::~TForm() {
    // Set before OnDestroy, so that caption or size changes made by the handler are not sent to
    // the backend.
    destroying_ = true;
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            // A destructor must not throw; the error has nowhere to go.
        }
    }
    // The window is taken down directly, not through Hide, so OnHide does not run during
    // destruction.
    if (Visible()) CurrentBackend().HideForm(*this);
    activeControl_ = nullptr;
    EventDispatch::Instance().FormDestroyed(this);
    if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

// OnCreate is still empty while this constructor runs, so it needs this separate call after the
// handlers have been assigned.
void TForm::AfterConstruction() {
    if (OnCreate) OnCreate(this);
}

// --- Window properties

void TForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == borderStyle_) return;
    // The client area keeps its size; the frame grows or shrinks around it.
    const int cw = ClientWidth(), ch = ClientHeight();
    borderStyle_ = style;
    // Both client sizes were read under the old style, because they depend on borderStyle_. A
    // borderless 300 by 200 form that gets a frame becomes 306 by 226.
    SetBounds(Left(), Top(), cw + FrameWidth(), ch + FrameHeight());
    BackendChanged();
}

// Only stores the value; ApplyPlacement reads it at the next showing or when a shown form changes
// its window state.
void TForm::SetPosition(TPosition position) { position_ = position; }

void TForm::SetWindowState(TWindowState state) {
    if (state == windowState_) return;
    // A hidden form just remembers the state, and SetVisible applies it when the form is shown.
    windowState_ = state;
    if (Visible()) {
        ApplyPlacement();
        BackendChanged();
    }
}

// Values of zero or less are ignored. Only the number changes; nothing is rescaled here.
void TForm::SetPixelsPerInch(int ppi) {
    if (ppi > 0) pixelsPerInch_ = ppi;
}

void TForm::SetAutoSize(bool on) {
    TControl::SetAutoSize(on);
    if (!on) return;
    // Fit the client area around the visible children (and the border width).
    int right = 0, bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    // Child positions start inside the border, hence the border is added twice. A rightmost edge
    // at 100 with a border width of 5 gives a client width of 110.
    SetClientWidth(right + 2 * BorderWidth());
    SetClientHeight(bottom + 2 * BorderWidth());
}

TRect TForm::AlignRect() const {
    // In child coordinates, which already start inside the border.
    return Rect(0, 0, std::max(0, ClientWidth() - 2 * BorderWidth()), std::max(0, ClientHeight() - 2 * BorderWidth()));
}

// A form placed inside a parent has no frame, whatever its border style.
int TForm::FrameWidth() const { return Parent() || borderStyle_ == bsNone ? 0 : 2 * kFrame; }
int TForm::FrameHeight() const { return Parent() || borderStyle_ == bsNone ? 0 : 2 * kFrame + kCaption; }

// Clamped at zero: a bordered form only 4 wide has a client width of 0, not -2.
int TForm::ClientWidth() const { return std::max(0, Width() - FrameWidth()); }
int TForm::ClientHeight() const { return std::max(0, Height() - FrameHeight()); }

void TForm::SetClientWidth(int v) { SetWidth(std::max(0, v) + FrameWidth()); }
void TForm::SetClientHeight(int v) { SetHeight(std::max(0, v) + FrameHeight()); }

void TForm::TextChanged() {
    TWinControl::TextChanged();
    BackendChanged();
}

void TForm::Resize() {
    TWinControl::Resize();
    BackendChanged();
}

// Filters out forms that have no window of their own on the screen: hidden ones, those inside a
// parent and those being destroyed.
void TForm::BackendChanged() {
    if (Visible() && !Parent() && !destroying_) CurrentBackend().FormChanged(*this);
}

// Maximising wins over the position setting. All four centring positions use the middle of the
// screen: a 306 wide form on a 1024 wide screen gets Left 359. Other positions leave the bounds
// alone.
void TForm::ApplyPlacement() {
    if (Parent()) return;
    const int sw = Screen ? Screen->Width() : CurrentBackend().ScreenSize().X;
    const int sh = Screen ? Screen->Height() : CurrentBackend().ScreenSize().Y;
    if (windowState_ == wsMaximized) {
        SetBounds(0, 0, sw, sh);
        return;
    }
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter:
    case poOwnerFormCenter:
        SetBounds((sw - Width()) / 2, (sh - Height()) / 2, Width(), Height());
        break;
    default:
        break;
    }
}

// --- Showing

void TForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (visible) {
        // Placed while Visible is still false, so the resize sends no FormChanged before the
        // window is shown.
        ApplyPlacement();
        TControl::SetVisible(true);
        if (Parent()) return;
        EventDispatch::Instance().Activate(this);
        auto alive = LifeToken();
        DoShow();
        // OnShow may have destroyed or hidden the form, and then no window must appear.
        if (alive.expired() || !Visible()) return;
        CurrentBackend().ShowForm(*this);
        // Picks the first control in tab order unless one already holds the focus.
        if (!activeControl_) SelectNext(true);
    } else {
        if (Parent()) {
            TControl::SetVisible(false);
            return;
        }
        EventDispatch::Instance().ControlLeaving(this);
        TControl::SetVisible(false);
        CurrentBackend().HideForm(*this);
        EventDispatch::Instance().Activate(nullptr);
        // Runs last, when Visible is already false and the backend has hidden the window.
        DoHide();
    }
}

void TForm::Show() {
    SetVisible(true);
    BringToFront();
}

void TForm::Hide() { SetVisible(false); }

void TForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

// Without a handler the answer is yes.
bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

bool TForm::Active() const { return EventDispatch::Instance().ActiveForm() == this; }

void TForm::Close() {
    if (modal_) {
        // The modal loop sees the result and runs the closing (OnClose) itself.
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        return;
    }
    // Stops a handler that calls Close again from starting a second round of questions.
    if (closing_) return;
    closing_ = true;
    auto alive = LifeToken();
    TCloseAction action = caHide;
    bool go = CloseQuery();
    if (go && !alive.expired()) DoClose(action);
    if (alive.expired()) return;
    closing_ = false;
    // Any action other than caNone goes on to hide the form.
    if (!go || action == caNone) return;
    Hide();
    // Release only schedules the destruction, so the form can still be compared with the main form
    // on the next line.
    if (action == caFree) Release();
    if (Application && Application->MainForm() == this) Application->Terminate();
}

// Called by the ShowModal loop once a result is set. A refusal puts the result back to mrNone,
// which keeps the loop running; hiding is left to ShowModal.
void TForm::CloseModal() {
    auto alive = LifeToken();
    TCloseAction action = caHide;
    bool go = CloseQuery();
    if (go && !alive.expired()) DoClose(action);
    if (alive.expired()) return;
    if (!go || action == caNone) {
        modalResult_ = mrNone;
        return;
    }
    if (action == caFree) Release();
}

TModalResult TForm::ShowModal() {
    if (Visible() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    if (Parent()) throw EInvalidOperation("Cannot show a form with a parent modally");

    // Every other shown form takes no input meanwhile.
    struct Disabled {
        TForm* form;
        std::weak_ptr<const void> alive;
    };
    std::vector<Disabled> disabled;
    for (TForm* f : EventDispatch::Instance().Forms()) {
        // Only forms that were enabled are listed, so nested showings undo just their own work. If
        // A is disabled by modal B and B opens C, only B is listed and enabled again when C ends;
        // A waits for B.
        if (f != this && f->Visible() && f->Enabled() && !f->Parent()) {
            f->SetEnabled(false);
            disabled.push_back({f, f->LifeToken()});
        }
    }
    auto alive = LifeToken();
    auto& dispatch = EventDispatch::Instance();
    dispatch.ModalStarting();
    modal_ = true;
    // Clears the result of an earlier showing, which would end the loop at once. It comes before
    // Show so that a result set in OnShow counts.
    modalResult_ = mrNone;
    ++dispatch.modalLevel;

    // Runs on the normal and the exception path. The level and the other forms are restored even
    // when this form is gone; its own members are touched only after the token check.
    auto finish = [&] {
        --dispatch.modalLevel;
        for (const Disabled& d : disabled)
            if (!d.alive.expired()) d.form->SetEnabled(true);
        if (alive.expired()) return;
        modal_ = false;
        Hide();
    };

    try {
        Show();
        TApplication* app = Application;
        while (!alive.expired()) {
            if (modalResult_ != mrNone) {
                CloseModal();
                if (alive.expired() || modalResult_ != mrNone) break;
            }
            if (!Visible()) {
                // Hidden by code while modal: that ends the showing too.
                if (modalResult_ == mrNone) modalResult_ = mrCancel;
                break;
            }
            // Termination ends the loop without CloseModal, so neither OnCloseQuery nor OnClose
            // can hold it up here.
            if (app->Terminated()) {
                if (modalResult_ == mrNone) modalResult_ = mrCancel;
                break;
            }
            app->HandleMessage();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    // Tested after finish, since hiding runs OnHide; a destroyed form has no result left to read.
    if (alive.expired()) return mrCancel;
    return modalResult_;
}

// --- Focus

void TForm::SetActiveControl(TWinControl* control) {
    if (control && (control == this || !ContainsControl(control))) return;
    // Choosing the focused control again does nothing, except during its exit handler, where it
    // means that the focus stays.
    if (control == activeControl_ && !exiting_) return;
    if (exiting_) {
        // Called from the leaving control's OnExit: that choice is where the focus goes.
        pendingFocus_ = control;
        pendingAlive_ = control ? control->LifeToken() : std::weak_ptr<const void>();
        // A separate flag is needed because null is a valid choice too: it clears the focus.
        pendingSet_ = true;
        return;
    }
    auto formAlive = LifeToken();
    auto targetAlive = control ? control->LifeToken() : std::weak_ptr<const void>();
    if (TWinControl* old = activeControl_) {
        exiting_ = old;
        pendingSet_ = false;
        try {
            old->DoExit();
        } catch (...) {
            // The focus stays where it was, and exiting_ must be cleared or later calls would only
            // be recorded as pending.
            if (!formAlive.expired()) exiting_ = nullptr;
            throw;
        }
        if (formAlive.expired()) return;
        exiting_ = nullptr;
        if (pendingSet_) {
            control = pendingAlive_.expired() ? nullptr : pendingFocus_;
            targetAlive = pendingAlive_;
            pendingSet_ = false;
        }
    }
    // The exit handler may have destroyed, moved, hidden or disabled the target. The token is
    // tested first because the other tests use the pointer; a target that fails leaves no control
    // focused.
    if (control && (targetAlive.expired() || !ContainsControl(control) || !control->CanFocus())) control = nullptr;
    // Set before DoEnter, so the enter handler already sees this control as the active one.
    activeControl_ = control;
    if (control) control->DoEnter();
    Invalidate();
}

bool TForm::ValidateActiveControl() {
    TWinControl* control = activeControl_;
    if (!control || exiting_) return true;
    auto& dispatch = EventDispatch::Instance();
    const unsigned modalRuns = dispatch.modalRuns;
    auto formAlive = LifeToken();
    auto alive = control->LifeToken();
    exiting_ = control;
    pendingSet_ = false;
    try {
        control->DoExit();
    } catch (...) {
        if (!formAlive.expired()) exiting_ = nullptr;
        throw;
    }
    if (formAlive.expired()) return false;
    exiting_ = nullptr;
    // A changed modalRuns count means that a modal showing began during the exit handler, which is
    // taken as a refusal even if the focus stays put.
    bool refused = dispatch.modalRuns != modalRuns;
    TWinControl* next = control;
    std::weak_ptr<const void> nextAlive = alive;
    if (pendingSet_) {
        // The handler chose where the focus goes (itself again, to say no, or elsewhere).
        refused = true;
        next = pendingAlive_.expired() ? nullptr : pendingFocus_;
        nextAlive = pendingAlive_;
        pendingSet_ = false;
    }
    if (next && (nextAlive.expired() || !ContainsControl(next) || !next->CanFocus())) next = nullptr;
    activeControl_ = next;
    if (next) next->DoEnter();
    Invalidate();
    // True only if the handler raised no objection, the same control kept the focus and it also
    // survived its enter handler.
    return !refused && next == control && !alive.expired();
}

void TForm::SelectNext(bool forward) {
    // Tab order: depth first through the containers, siblings by TabOrder.
    std::vector<TWinControl*> order;
    std::function<void(const TWinControl*)> walk = [&](const TWinControl* parent) {
        std::vector<TWinControl*> kids;
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i))) kids.push_back(w);
        // A stable sort keeps siblings with equal TabOrder in their child order.
        std::stable_sort(kids.begin(), kids.end(), [](auto* a, auto* b) { return a->TabOrder() < b->TabOrder(); });
        for (TWinControl* w : kids) {
            if (w->TabStop() && w->CanFocus()) order.push_back(w);
            // A container that is no tab stop is still searched, but a hidden or disabled one
            // takes its whole subtree out of the order.
            if (w->Visible() && w->Enabled()) walk(w);
        }
    };
    walk(this);
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), activeControl_);
    std::size_t next;
    // With nothing focused, or a focused control outside the order, moving forward starts at the
    // first entry and backward at the last.
    if (it == order.end()) next = forward ? 0 : order.size() - 1;
    else {
        std::size_t i = static_cast<std::size_t>(it - order.begin());
        // Adding size() - 1 steps back without going below zero in unsigned arithmetic: with three
        // controls, back from index 0 gives 2 % 3 = 2.
        next = forward ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
    }
    SetActiveControl(order[next]);
}

// Drops the focus without running an exit handler, also when the focused control sits somewhere
// inside the leaving one.
void TForm::ControlLeaving(TControl* control) {
    if (!activeControl_) return;
    if (activeControl_ == control) {
        activeControl_ = nullptr;
        return;
    }
    if (auto* w = dynamic_cast<TWinControl*>(control); w && w->ContainsControl(activeControl_)) activeControl_ = nullptr;
}

void TForm::PaintControl(TCanvas& canvas) {
    canvas.Brush.Color = Color();
    canvas.FillRect(ClientRect());
}
