// settings-demo: the module's settings form on its own.
//
//   settings-demo                      shows the form as a dialog (needs a display); prints
//                                      how it ended and the settings text
//   settings-demo --png dialog.png     draws the dialog into a PNG, no display needed
//   settings-demo --panel-png p.png    draws the panel alone, as a host embeds it
//   --show-material                    also shows the material group (hidden in the module),
//                                      to look at it
//   --props                            prints the settings text and exits
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "SdlBackend.h"
#include "Toolkit.h"
#include "ZarvelinCzytPanelForm.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: settings-demo [--png DIALOG.png] [--panel-png PANEL.png] [--show-material] [--props]\n");
    return 2;
}

// Draws the panel in a borderless form of its own size, the way a host's settings window
// holds it, then gives it back to the settings form.
bool RenderPanel(TZarvelinCzytPanelForm& form, HeadlessBackend& backend, const std::string& path) {
    TPanel* panel = form.Panel_ZarvelinCzyt;
    TForm host(nullptr);
    host.SetBorderStyle(bsNone);
    host.SetClientWidth(panel->Width());
    host.SetClientHeight(panel->Height());
    panel->SetParent(&host);
    const bool ok = backend.RenderFormToPng(host, AnsiString::FromUtf8(path));
    panel->SetParent(&form);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dialogPng, panelPng;
    bool showMaterial = false, props = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--png") && i + 1 < argc) dialogPng = argv[++i];
        else if (!std::strcmp(argv[i], "--panel-png") && i + 1 < argc) panelPng = argv[++i];
        else if (!std::strcmp(argv[i], "--show-material")) showMaterial = true;
        else if (!std::strcmp(argv[i], "--props")) props = true;
        else return Usage();
    }
    const bool headless = !dialogPng.empty() || !panelPng.empty() || props;

    HeadlessBackend headlessBackend;
    if (headless) {
        SetBackend(&headlessBackend);
    } else if (!InstallSdlBackend()) {
        std::fprintf(stderr, "settings-demo: no display; use --png FILE to draw the dialog into a picture\n");
        return 1;
    }

    auto form = std::make_unique<TZarvelinCzytPanelForm>(Application);
    if (showMaterial) {
        form->MaterialGroup->SetVisible(true);
        form->MaterialGroup->SetEnabled(true);
    }

    int status = 0;
    if (props) std::printf("%s\n", form->CaptureProps().ToUtf8().c_str());
    if (!dialogPng.empty() && !headlessBackend.RenderFormToPng(*form, AnsiString::FromUtf8(dialogPng))) {
        std::fprintf(stderr, "settings-demo: cannot write %s\n", dialogPng.c_str());
        status = 1;
    }
    if (!panelPng.empty() && !RenderPanel(*form, headlessBackend, panelPng)) {
        std::fprintf(stderr, "settings-demo: cannot write %s\n", panelPng.c_str());
        status = 1;
    }
    if (!headless) {
        const TModalResult result = form->ShowModal();
        std::printf("%s\n%s\n", result == mrOk ? "Zastosuj" : "Anuluj", form->CaptureProps().ToUtf8().c_str());
    }
    form.reset();
    SetBackend(nullptr);
    return status;
}
