#include "Backend.h"

#include "Dispatch.h"
#include "Form.h"
#include "HeadlessBackend.h"

namespace {

HeadlessBackend& DefaultBackend() {
    static HeadlessBackend* backend = [] {
        auto* b = new HeadlessBackend();  // lives for the process, like the forms it may show
        b->SetSink(&EventDispatch::Instance());
        return b;
    }();
    return *backend;
}

Backend* g_installed = nullptr;

}  // namespace

Backend& CurrentBackend() { return g_installed ? *g_installed : DefaultBackend(); }

void SetBackend(Backend* backend) {
    Backend& before = CurrentBackend();
    Backend& after = backend ? *backend : DefaultBackend();
    if (&before == &after) return;
    auto& forms = EventDispatch::Instance().Forms();
    for (TForm* f : forms)
        if (f->Visible() && !f->Parent()) before.HideForm(*f);
    g_installed = backend;
    after.SetSink(&EventDispatch::Instance());
    for (TForm* f : forms)
        if (f->Visible() && !f->Parent()) after.ShowForm(*f);
}
