#include "MessageBox.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Application.h"
#include "Backend.h"
#include "Button.h"
#include "Form.h"
#include "Label.h"
#include "Shape.h"

namespace {

// Display order of the buttons in a box.
constexpr TMsgDlgBtn kOrder[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore,
                                 mbAll, mbNoToAll, mbYesToAll, mbHelp};

std::vector<TMsgDlgBtn> ButtonsInOrder(TMsgDlgButtons buttons) {
    std::vector<TMsgDlgBtn> list;
    for (TMsgDlgBtn b : kOrder)
        if (buttons.Contains(b)) list.push_back(b);
    return list;
}

// The button Enter presses when the caller named none.
TMsgDlgBtn ChooseDefault(TMsgDlgButtons buttons) {
    for (TMsgDlgBtn b : {mbOK, mbYes, mbRetry})
        if (buttons.Contains(b)) return b;
    auto list = ButtonsInOrder(buttons);
    return list.empty() ? mbOK : list.front();
}

// The button Escape presses.
TMsgDlgBtn ChooseCancel(TMsgDlgButtons buttons) {
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (buttons.Contains(b)) return b;
    return ChooseDefault(buttons);
}

AnsiString TypeCaption(TMsgDlgType type) {
    switch (type) {
    case mtWarning: return "Ostrzeżenie"_a;
    case mtError: return "Błąd"_a;
    case mtInformation: return "Informacja"_a;
    case mtConfirmation: return "Potwierdzenie"_a;
    case mtCustom: break;
    }
    return Application ? Application->Title() : AnsiString();
}

}  // namespace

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
    case mbHelp: return mrNone;
    }
    return mrNone;
}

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

TModalResult DefaultAnswer(const MessageRequest& request) {
    TMsgDlgBtn b = request.buttons.Contains(request.defaultButton) ? request.defaultButton : ChooseDefault(request.buttons);
    return ModalResultOf(b);
}

TModalResult MessageDlg(const AnsiString& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    if (buttons.Empty()) buttons = mbOK;
    MessageRequest request;
    request.text = text;
    request.caption = TypeCaption(type);
    request.type = type;
    request.buttons = buttons;
    request.defaultButton = ChooseDefault(buttons);
    return CurrentBackend().ShowMessageBox(request);
}

void ShowMessage(const AnsiString& text) {
    MessageRequest request;
    request.text = text;
    request.caption = Application ? Application->Title() : AnsiString();
    request.type = mtCustom;
    request.buttons = mbOK;
    request.defaultButton = mbOK;
    CurrentBackend().ShowMessageBox(request);
}

MessageRequest MessageRequestFromFlags(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    MessageRequest request;
    request.text = text;
    request.caption = caption;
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

TModalResult RunMessageForm(const MessageRequest& request) {
    constexpr int kMargin = 12, kIcon = 32, kButtonW = 80, kButtonH = 25, kGap = 8;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetCaption(request.caption);
    form->SetColor(clBtnFace);
    form->Font().SetName("MS Sans Serif");
    form->Font().SetSize(8);

    int textLeft = kMargin;
    if (request.type != mtCustom) {
        auto* icon = new TShape(form.get());
        icon->SetParent(form.get());
        icon->SetShape(stCircle);
        icon->SetBounds(kMargin, kMargin, kIcon, kIcon);
        TColor color = request.type == mtError ? clRed : request.type == mtWarning ? clYellow : clBlue;
        icon->Brush().Color = color;
        icon->Pen().Color = clBlack;
        auto* mark = new TLabel(form.get());
        mark->SetParent(form.get());
        mark->SetAutoSize(false);
        mark->SetTransparent(true);
        mark->SetAlignment(taCenter);
        mark->SetLayout(tlCenter);
        mark->SetBounds(kMargin, kMargin, kIcon, kIcon);
        mark->Font().SetStyle(fsBold);
        mark->Font().SetSize(14);
        mark->Font().SetColor(request.type == mtWarning ? clBlack : clWhite);
        mark->SetCaption(request.type == mtError ? "X" : request.type == mtWarning ? "!" : request.type == mtConfirmation ? "?" : "i");
        textLeft = kMargin + kIcon + kMargin;
    }
    auto* text = new TLabel(form.get());
    text->SetParent(form.get());
    text->SetShowAccelChar(false);
    text->SetTransparent(true);
    text->SetLeft(textLeft);
    text->SetTop(kMargin);
    text->SetCaption(request.text);

    const auto buttons = ButtonsInOrder(request.buttons.Empty() ? TMsgDlgButtons(mbOK) : request.buttons);
    const TMsgDlgBtn defaultButton = request.buttons.Contains(request.defaultButton) ? request.defaultButton : ChooseDefault(request.buttons);
    const TMsgDlgBtn cancelButton = ChooseCancel(request.buttons);
    const int rowWidth = static_cast<int>(buttons.size()) * kButtonW + (static_cast<int>(buttons.size()) - 1) * kGap;
    const int clientW = std::max(textLeft + text->Width() + kMargin, rowWidth + 2 * kMargin);
    const int contentH = std::max(text->Height(), request.type != mtCustom ? kIcon : 0);
    const int buttonTop = kMargin + contentH + kMargin;
    form->SetClientWidth(std::max(clientW, 200));
    form->SetClientHeight(buttonTop + kButtonH + kMargin);

    int x = (form->ClientWidth() - rowWidth) / 2;
    TButton* focus = nullptr;
    for (TMsgDlgBtn b : buttons) {
        auto* button = new TButton(form.get());
        button->SetParent(form.get());
        button->SetCaption(ButtonCaption(b));
        button->SetBounds(x, buttonTop, kButtonW, kButtonH);
        button->SetModalResult(ModalResultOf(b) == mrNone ? mrCancel : ModalResultOf(b));
        button->SetDefault(b == defaultButton);
        button->SetCancel(b == cancelButton);
        if (b == defaultButton) focus = button;
        x += kButtonW + kGap;
    }
    form->OnShow = [focus](TObject*) {
        if (focus) focus->SetFocus();
    };
    TModalResult result = form->ShowModal();
    // Closed without a choice: what Escape would have chosen.
    if (result == mrCancel && !request.buttons.Contains(mbCancel)) result = ModalResultOf(cancelButton);
    return result;
}
