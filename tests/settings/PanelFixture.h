// A freshly built settings form on the headless backend, shown so that its edits can take
// the focus, with helpers that act as the user does: type into an edit and leave it, click
// an up-down's arrow.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Toolkit.h"
#include "ZarvelinCzytPanelForm.h"

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClock(&clock);
        SetBackend(&backend);
        owner = std::make_unique<TComponent>(nullptr);
        form = std::make_unique<TZarvelinCzytPanelForm>(owner.get());
        form->Show();
    }
    void TearDown() override {
        form.reset();
        owner.reset();
        SetBackend(nullptr);
        SetClock(nullptr);
    }

    // Focuses the edit, replaces its text by typing, then moves the focus away, as Tab or a
    // click elsewhere would; the edit's exit rule runs on the way out.
    void TypeAndLeave(TEdit* edit, const AnsiString& text) {
        ASSERT_TRUE(edit->CanFocus());
        edit->SetFocus();
        ASSERT_TRUE(edit->Focused());
        edit->SelectAll();
        if (text.IsEmpty())
            backend.PressKey(form.get(), VK_DELETE);
        else
            backend.TypeText(form.get(), text);
        ASSERT_EQ(edit->Text(), text);
        form->SetActiveControl(nullptr);
    }

    // A mouse click on the upper (btNext) or lower arrow of an up-down.
    void ClickArrow(TUpDown* ud, TUDBtnType button) {
        const TPoint at = ud->OriginInForm();
        const int y = button == btNext ? ud->Height() / 4 : ud->Height() * 3 / 4;
        backend.Click(form.get(), at.X + ud->Width() / 2, at.Y + y);
    }

    // Every control inside `container`, at any depth.
    static void ForEachControl(TWinControl* container, const std::function<void(TControl*)>& visit) {
        for (int i = 0; i < container->ControlCount(); ++i) {
            TControl* c = container->Controls(i);
            visit(c);
            if (auto* w = dynamic_cast<TWinControl*>(c)) ForEachControl(w, visit);
        }
    }

    std::vector<AnsiString> MessageTexts() const {
        std::vector<AnsiString> texts;
        for (const auto& m : backend.messages) texts.push_back(m.text);
        return texts;
    }

    VirtualClock clock;
    HeadlessBackend backend;
    std::unique_ptr<TComponent> owner;
    std::unique_ptr<TZarvelinCzytPanelForm> form;
};
