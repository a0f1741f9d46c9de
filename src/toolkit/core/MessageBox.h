// Message boxes: the one way the module tells the user about a problem.
//
// This is the request and its rules; every box goes through the installed backend
// (Backend::ShowMessageBox). The headless backend records it and lets a test answer; a backend
// with a display shows a small modal form that the toolkit draws itself (RunMessageForm in
// MessageForm.h, among the widgets), so boxes look the same everywhere.
#pragma once

#include <vector>

#include "AnsiString.h"
#include "Events.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};

// A set of TMsgDlgBtn: `mbOK | mbCancel`.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(TMsgDlgBtn button) : bits_(button) {}
    static constexpr TMsgDlgButtons FromBits(unsigned bits) { TMsgDlgButtons b; b.bits_ = bits; return b; }
    constexpr bool Contains(TMsgDlgBtn button) const { return (bits_ & button) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr unsigned Bits() const { return bits_; }
    friend constexpr TMsgDlgButtons operator|(TMsgDlgButtons a, TMsgDlgButtons b) { return FromBits(a.bits_ | b.bits_); }
    friend constexpr bool operator==(TMsgDlgButtons a, TMsgDlgButtons b) { return a.bits_ == b.bits_; }

private:
    unsigned bits_ = 0;
};
constexpr TMsgDlgButtons operator|(TMsgDlgBtn a, TMsgDlgBtn b) { return TMsgDlgButtons(a) | TMsgDlgButtons(b); }

// The modal result a button gives (mbOK -> mrOk, ...; mbHelp -> mrNone).
TModalResult ModalResultOf(TMsgDlgBtn button);
// The caption drawn on a button ("OK", "Anuluj", ...).
AnsiString ButtonCaption(TMsgDlgBtn button);

// One box as it was asked for.
struct MessageRequest {
    AnsiString text;
    AnsiString caption;          // title; the application's title when the caller gave none
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = mbOK;
    TMsgDlgBtn defaultButton = mbOK;  // the one Enter presses; Escape gives the cancel-like one
};

// The answer a box gives when nobody chooses: the default button's result.
TModalResult DefaultAnswer(const MessageRequest& request);

// Every box goes through here: it tells the loop a modal showing starts, then asks the
// installed backend (Backend::ShowMessageBox).
TModalResult ShowMessageRequest(const MessageRequest& request);
// Shows the box and returns the modal result of the button chosen. A box closed without a
// choice answers mrCancel when it has a Cancel button, otherwise the default button's result.
TModalResult MessageDlg(const AnsiString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// A plain box with the application's title and one OK button.
void ShowMessage(const AnsiString& text);

// The platform's flag words for TApplication::MessageBox.
constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                   MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
                   MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON1 = 0x000, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
// The box a flag word describes.
MessageRequest MessageRequestFromFlags(const AnsiString& text, const AnsiString& caption, unsigned flags);

// The buttons of a set in the order a box shows them.
std::vector<TMsgDlgBtn> ButtonsInOrder(TMsgDlgButtons buttons);
// The button Enter presses when the caller named none, and the one Escape presses.
TMsgDlgBtn ChooseDefault(TMsgDlgButtons buttons);
TMsgDlgBtn ChooseCancel(TMsgDlgButtons buttons);
