// Forms: the top-level windows.
//
// A form starts hidden. Show puts it on the screen (OnShow runs with Visible already true);
// Close asks it to go (OnCloseQuery, then OnClose with an action: hide by default, free it,
// or keep it); ShowModal shows it, disables the other forms and runs a nested loop until
// ModalResult is set (by code, by a button with a ModalResult, or by Close, which gives
// mrCancel), then closes it and returns the result.
//
// Sizes: Left/Top are screen coordinates; Width/Height include the frame that bordered forms
// have (kFrame on each side and kCaption above); ClientWidth/ClientHeight are the inside, the
// surface the renderer draws. A borderless form is all client.
#pragma once

#include <functional>
#include <stdexcept>

#include "Control.h"

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class EInvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class TForm : public TWinControl {
public:
    static constexpr int kFrame = 3;     // frame width of a bordered form, each side
    static constexpr int kCaption = 20;  // title bar height of a bordered form

    explicit TForm(TComponent* owner);
    ~TForm() override;

    AnsiString ClassName() const override { return "TForm"; }

    // --- Window properties
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position);
    TWindowState WindowState() const { return windowState_; }
    // Maximising a shown form gives it the screen's size at once (OnResize runs).
    void SetWindowState(TWindowState state);
    // Starts at the screen's (Screen->PixelsPerInch) when the form is made.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi);
    // Key events reach the form's own handlers before the focused control's.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    // Auto-size fits the form around its children when switched on.
    void SetAutoSize(bool on) override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int v) override;
    void SetClientHeight(int v) override;
    // The border width surrounds the children: they are placed from (BorderWidth, BorderWidth).
    TPoint ChildOffset() const override { return {BorderWidth(), BorderWidth()}; }
    TRect AlignRect() const override;

    // --- Showing
    void SetVisible(bool visible) override;
    void Show();
    void Hide();
    // Shows the form modally and returns its modal result. Throws EInvalidOperation for a
    // form that is already shown or modal.
    TModalResult ShowModal();
    // Asks the form to close (see above). For a modal form: ModalResult becomes mrCancel.
    void Close();
    // Destroys the form from the loop, after the handler that calls it has returned.
    void Release() { DeleteLater(); }
    bool Modal() const { return modal_; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    bool Active() const;

    // --- Focus
    TWinControl* ActiveControl() const { return activeControl_; }
    // Focuses `control` (a control on this form), or clears the focus (null).
    void SetActiveControl(TWinControl* control);
    // Moves the focus to the next (or previous) control in tab order.
    void SelectNext(bool forward = true);
    // Finishes the focused control as leaving it would, before a dialog key or a control
    // that does not take the focus acts on what it holds: its exit handler runs and, when
    // the focus stays, its enter handler again. False when the handler refused what the
    // control holds: it showed a message box (or ran a modal form) or moved the focus; the
    // caller then leaves its action out. True with no focused control.
    bool ValidateActiveControl();

    // --- Events
    TNotifyEvent OnCreate;   // run by TApplication::CreateForm once the form is built
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;  // at the start of destruction

    // Runs OnCreate; called by CreateForm.
    void AfterConstruction();

    void PaintControl(TCanvas& canvas) override;

protected:
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual bool CloseQuery();

private:
    friend class EventDispatch;
    friend class TApplication;
    int FrameWidth() const;    // what the frame adds to the client size
    int FrameHeight() const;
    void ApplyPlacement();     // position and window state at showing
    void BackendChanged();     // tells the backend about caption, bounds and style
    void TextChanged() override;
    void Resize() override;
    void CloseModal();
    void ControlLeaving(TControl* control);  // a control leaves the form: drop it from the focus
    friend class TControl;
    friend class TWinControl;

    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    int pixelsPerInch_ = 96;
    bool keyPreview_ = false;
    bool modal_ = false;
    bool closing_ = false;
    bool destroying_ = false;
    TModalResult modalResult_ = mrNone;
    TWinControl* activeControl_ = nullptr;
    TWinControl* exiting_ = nullptr;       // whose OnExit runs right now
    TWinControl* pendingFocus_ = nullptr;  // where that OnExit sent the focus
    std::weak_ptr<const void> pendingAlive_;
    bool pendingSet_ = false;
};
