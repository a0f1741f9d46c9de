/*
 * Builds a dialog from a message request, runs it modally and turns the way it was closed into a
 * result. The order matters: the message label must have its caption before the form is sized,
 * because the form's size comes from the label's, and the button row is centred in the final
 * client width. The form lives only for the duration of the call.
 */
#include "MessageForm.h"

#include <algorithm>
#include <memory>

#include "Button.h"
#include "Form.h"
#include "Label.h"
#include "Shape.h"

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
        // Must be off, or setting the caption would shrink the label to its text and the mark
        // would lose its centring over the circle.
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
    // Shows an "&" in the message as it is instead of treating it as an accelerator mark.
    text->SetShowAccelChar(false);
    text->SetTransparent(true);
    text->SetLeft(textLeft);
    text->SetTop(kMargin);
    text->SetCaption(request.text);

    const auto buttons = ButtonsInOrder(request.buttons.Empty() ? TMsgDlgButtons(mbOK) : request.buttons);
    // The requested default counts only if that button is in the set.
    const TMsgDlgBtn defaultButton = request.buttons.Contains(request.defaultButton) ? request.defaultButton : ChooseDefault(request.buttons);
    const TMsgDlgBtn cancelButton = ChooseCancel(request.buttons);
    // Three buttons take 3 * 80 + 2 * 8 = 256 pixels, so the client area is at least 280 wide with
    // both margins.
    const int rowWidth = static_cast<int>(buttons.size()) * kButtonW + (static_cast<int>(buttons.size()) - 1) * kGap;
    const int clientW = std::max(textLeft + text->Width() + kMargin, rowWidth + 2 * kMargin);
    // A short message beside an icon still gets 32 pixels, which puts the buttons at y 56.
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
        // A button without a result of its own would leave the modal loop running, so it reports
        // mrCancel.
        button->SetModalResult(ModalResultOf(b) == mrNone ? mrCancel : ModalResultOf(b));
        button->SetDefault(b == defaultButton);
        button->SetCancel(b == cancelButton);
        if (b == defaultButton) focus = button;
        x += kButtonW + kGap;
    }
    // Focus waits until the form is shown. The pointer stays null when no button in the row is the
    // default.
    form->OnShow = [focus](TObject*) {
        if (focus) focus->SetFocus();
    };
    TModalResult result = form->ShowModal();
    // Closed without a choice: what Escape would have chosen.
    if (result == mrCancel && !request.buttons.Contains(mbCancel)) result = ModalResultOf(cancelButton);
    return result;
}
