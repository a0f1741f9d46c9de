// The module's exported entry points: what a host finds by name after loading the library.
//
// Each entry point catches everything: nothing is thrown across the C boundary. The forms
// are created through the host's application object, so they belong to the host's
// application and screen; unloading the library puts back the objects the toolkit had
// before the first initialisation.
#include <cstring>
#include <exception>

#include "Application.h"
#include "MessageBox.h"
#include "Panel.h"
#include "ZarvelinCzytMainForm.h"
#include "ZarvelinCzytPanelForm.h"
#include "qel_ZarvelinCzyt.h"

extern "C" {
QEL_API void* ZarvelinCzytMainForm = nullptr;
QEL_API void* ZarvelinCzytPanelForm = nullptr;
}

namespace {

using MainForm = TZarvelinCzytMainForm;

TZarvelinCzytPanelForm* panelForm = nullptr;
MainForm* mainForm = nullptr;

// The application and screen the toolkit had before the host's were installed.
bool objectsSaved = false;
TApplication* savedApplication = nullptr;
TScreen* savedScreen = nullptr;

// Zero-padded to each field's width, as the suite reads it.
const SCRIPT_INIT kScriptInit = {"Czytanie", "Zarvelin - Czytanie", "ZarvelinCzyt"};

// What the exported pointers hold: the forms as the toolkit's TForm, so a host that knows
// only the toolkit can walk their controls.
void PublishForms() {
    ZarvelinCzytPanelForm = panelForm ? static_cast<void*>(static_cast<TForm*>(panelForm)) : nullptr;
    ZarvelinCzytMainForm = mainForm ? static_cast<void*>(static_cast<TForm*>(mainForm)) : nullptr;
}

void DestroyForms() {
    // Settings form first: the engine inside the window holds references to its controls
    // but never uses them once no training runs.
    if (panelForm) {
        TZarvelinCzytPanelForm* form = panelForm;
        panelForm = nullptr;
        PublishForms();
        delete form;
    }
    if (mainForm) {
        MainForm* form = mainForm;
        mainForm = nullptr;
        PublishForms();
        delete form;
    }
}

// Library unload: the toolkit's own application and screen come back.
__attribute__((destructor)) void RestoreToolkitObjects() {
    if (!objectsSaved) return;
    Application = savedApplication;
    Screen = savedScreen;
    objectsSaved = false;
}

}  // namespace

extern "C" {

QEL_API int32_t InitializeScriptForms(void* application, void* screen) {
    try {
        // Remembered once per load: a second initialisation must not make the host's objects
        // the ones handed back at unload.
        if (!objectsSaved) {
            savedApplication = Application;
            savedScreen = Screen;
            objectsSaved = true;
        }
        // A host without objects of its own (null) keeps the toolkit's.
        if (application) Application = static_cast<TApplication*>(application);
        if (screen) Screen = static_cast<TScreen*>(screen);
        // One set of forms per initialisation: forms left from an earlier one go first.
        DestroyForms();
    } catch (...) {
        return -1;
    }
    try {
        // The settings form first: the window's engine writes the level counts into it.
        Application->CreateForm(panelForm);
        PublishForms();
        Application->CreateForm(mainForm);
        PublishForms();
        return mainForm->LoadFailed() ? -1 : 0;
    } catch (...) {
        // The application's own display: the host's OnException when it set one, else a
        // message box (empty for an error without a message).
        PublishForms();
        try { Application->HandleException(std::current_exception()); } catch (...) {}
        return -1;
    }
}

QEL_API SCRIPT_INIT* GetScriptInfo(SCRIPT_INIT* info) {
    if (info) std::memcpy(info, &kScriptInit, sizeof kScriptInit);
    return info;
}

QEL_API int32_t SetCallbackFunction(TRN_CALLBACK callback) {
    if (mainForm) mainForm->SetCallbackFunction(callback);
    return 0;
}

QEL_API void* GetPanelAddress(void) {
    return panelForm ? static_cast<void*>(panelForm->Panel_ZarvelinCzyt) : nullptr;
}

QEL_API void* GetPropFormAddress(void) { return ZarvelinCzytPanelForm; }

QEL_API void* GetExerFormAddress(void) { return ZarvelinCzytMainForm; }

QEL_API int32_t ShowExerForm(int32_t hostParam1, int32_t hostParam2) {
    if (!mainForm) return -1;
    try {
        return mainForm->RunTraining(hostParam1, hostParam2) == 0 ? 0 : -1;
    } catch (const std::exception& error) {
        // RunTraining catches its own errors; this is the last line of defence.
        try {
            Application->MessageBox(error.what(), {}, MB_OK);
            mainForm->Close();
        } catch (...) {}
        return -1;
    } catch (...) {
        try {
            Application->MessageBox(AnsiString(), {}, MB_OK);
            mainForm->Close();
        } catch (...) {}
        return -1;
    }
}

QEL_API void FinalizeScriptForms(void) {
    try {
        DestroyForms();
    } catch (...) {
    }
}

}  // extern "C"
