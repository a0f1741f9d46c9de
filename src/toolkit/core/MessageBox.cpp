/*
 * Builds message box requests and passes them to the backend, which shows the box and returns the
 * answer. MessageDlg and ShowMessage fill a request and send it through ShowMessageRequest, while
 * MessageRequestFromFlags translates a Windows flag word and returns the request to its caller.
 * The helper functions settle the order, default, captions and results of the buttons.
 */
#include "MessageBox.h"

#include <algorithm>
#include <vector>

#include "Application.h"
#include "Backend.h"
#include "internal/Dispatch.h"

namespace {

// Display order of the buttons in a box.
constexpr TMsgDlgBtn kOrder[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore,
                                 mbAll, mbNoToAll, mbYesToAll, mbHelp};

AnsiString TypeCaption(TMsgDlgType type) {
    switch (type) {
    case mtWarning: return "Ostrzeżenie"_a;
    case mtError: return "Błąd"_a;
    case mtInformation: return "Informacja"_a;
    case mtConfirmation: return "Potwierdzenie"_a;
    case mtCustom: break;
    }
    // Custom boxes carry the application's title, or an empty caption when there is no
    // Application.
    return Application ? Application->Title() : AnsiString();
}

}  // namespace

// A button set has no order of its own, so the fixed table supplies it: Cancel and Yes come out as
// Yes, Cancel.
std::vector<TMsgDlgBtn> ButtonsInOrder(TMsgDlgButtons buttons) {
    std::vector<TMsgDlgBtn> list;
    for (TMsgDlgBtn b : kOrder)
        if (buttons.Contains(b)) list.push_back(b);
    return list;
}

// Prefers OK, then Yes, then Retry, and otherwise takes the first button in display order: Abort
// with Ignore gives Abort. An empty set gives mbOK.
TMsgDlgBtn ChooseDefault(TMsgDlgButtons buttons) {
    for (TMsgDlgBtn b : {mbOK, mbYes, mbRetry})
        if (buttons.Contains(b)) return b;
    auto list = ButtonsInOrder(buttons);
    return list.empty() ? mbOK : list.front();
}

// Yes, No and Cancel give Cancel; Yes and No give No. With none of the three preferred buttons it
// falls back to the default, so Abort, Retry and Ignore give Retry.
TMsgDlgBtn ChooseCancel(TMsgDlgButtons buttons) {
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (buttons.Contains(b)) return b;
    return ChooseDefault(buttons);
}

TModalResult ModalResultOf(TMsgDlgBtn button) {
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    // Help answers nothing, so it maps to the value that stands for no result.
    case mbHelp: return mrNone;
    }
    return mrNone;
}

// An ampersand marks the letter after it as the access key, by the Windows convention.
AnsiString ButtonCaption(TMsgDlgBtn button) {
    switch (button) {
    case mbYes: return "&Tak";
    case mbNo: return "&Nie";
    case mbOK: return "OK";
    case mbCancel: return "Anuluj";
    case mbAbort: return "&Przerwij";
    case mbRetry: return "P&onów"_a;
    case mbIgnore: return "&Ignoruj";
    case mbAll: return "&Wszystkie";
    case mbNoToAll: return "N&ie dla wszystkich";
    case mbYesToAll: return "T&ak dla wszystkich";
    case mbHelp: return "Pomo&c";
    }
    return {};
}

// Works out an answer without showing a box. A default button that is not in the set is replaced
// by the one ChooseDefault picks.
TModalResult DefaultAnswer(const MessageRequest& request) {
    TMsgDlgBtn b = request.buttons.Contains(request.defaultButton) ? request.defaultButton : ChooseDefault(request.buttons);
    return ModalResultOf(b);
}

TModalResult ShowMessageRequest(const MessageRequest& request) {
    // A box is a modal showing: the mouse button held on a control is let go, the hint goes.
    EventDispatch::Instance().ModalStarting();
    return CurrentBackend().ShowMessageBox(request);
}

// The unnamed last argument is ignored. An empty button set becomes a single OK, so the box has a
// button to close it.
TModalResult MessageDlg(const AnsiString& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    if (buttons.Empty()) buttons = mbOK;
    MessageRequest request;
    request.text = text;
    request.caption = TypeCaption(type);
    request.type = type;
    request.buttons = buttons;
    request.defaultButton = ChooseDefault(buttons);
    return ShowMessageRequest(request);
}

void ShowMessage(const AnsiString& text) {
    MessageRequest request;
    request.text = text;
    request.caption = Application ? Application->Title() : AnsiString();
    request.type = mtCustom;
    request.buttons = mbOK;
    request.defaultButton = mbOK;
    ShowMessageRequest(request);
}

// The lowest four bits choose the buttons, the next four the icon and the four above them the
// default button's index. MB_YESNO with MB_ICONQUESTION and MB_DEFBUTTON2 gives a confirmation
// whose default is No.
MessageRequest MessageRequestFromFlags(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    // Kept as a list because the default index counts positions, which the button set cannot tell.
    std::vector<TMsgDlgBtn> shown;
    switch (flags & 0xF) {
    case MB_OKCANCEL: shown = {mbOK, mbCancel}; break;
    case MB_ABORTRETRYIGNORE: shown = {mbAbort, mbRetry, mbIgnore}; break;
    case MB_YESNOCANCEL: shown = {mbYes, mbNo, mbCancel}; break;
    case MB_YESNO: shown = {mbYes, mbNo}; break;
    case MB_RETRYCANCEL: shown = {mbRetry, mbCancel}; break;
    default: shown = {mbOK}; break;
    }
    TMsgDlgButtons set;
    for (TMsgDlgBtn b : shown) set = set | b;
    request.buttons = set;
    const std::size_t defaultIndex = (flags >> 8) & 0xF;
    // An index past the end means the last button: index 2 with Yes and No gives No. Every case
    // above fills the list, so size() - 1 cannot wrap.
    request.defaultButton = shown[std::min(defaultIndex, shown.size() - 1)];
    switch (flags & 0xF0) {
    case MB_ICONERROR: request.type = mtError; break;
    case MB_ICONQUESTION: request.type = mtConfirmation; break;
    case MB_ICONWARNING: request.type = mtWarning; break;
    case MB_ICONINFORMATION: request.type = mtInformation; break;
    default: request.type = mtCustom; break;
    }
    return request;
}
