// Every toolkit test runs on its own application, screen, headless backend and virtual clock,
// installed in place of the process's own and put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Toolkit.h"

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedApplication = Application;
        savedScreen = Screen;
        app = std::make_unique<TApplication>();
        screen = std::make_unique<TScreen>();
        Application = app.get();
        Screen = screen.get();
        SetClock(&clock);
        SetBackend(&backend);
    }

    void TearDown() override {
        app.reset();  // frees the forms it owns
        ProcessDeferredDeletes();
        SetBackend(nullptr);
        SetClock(nullptr);
        Application = savedApplication;
        Screen = savedScreen;
        screen.reset();
    }

    // A shown, borderless form of the given client size, owned by the application.
    TForm* ShownForm(int width = 400, int height = 300) {
        auto* form = new TForm(app.get());
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, width, height);
        form->Show();
        return form;
    }

    template <class T>
    T* Make(TWinControl* parent, int left, int top, int width, int height) {
        auto* c = new T(parent);
        c->SetParent(parent);
        c->SetBounds(left, top, width, height);
        return c;
    }

    VirtualClock clock;
    HeadlessBackend backend;
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TScreen> screen;
    TApplication* savedApplication = nullptr;
    TScreen* savedScreen = nullptr;
};
