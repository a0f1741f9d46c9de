/*
 * Holds the backend the whole process uses, falls back to the default one, and carries the visible
 * top-level forms over when it is replaced.
 */
#include "Backend.h"

#include "Form.h"
#include "internal/Dispatch.h"

namespace {

Backend* g_installed = nullptr;

// The default backend, given the toolkit's sink the first time it is used.
Backend& Default() {
    Backend& backend = DefaultBackend();
    if (!backend.Sink()) backend.SetSink(&EventDispatch::Instance());
    return backend;
}

}  // namespace

Backend& CurrentBackend() { return g_installed ? *g_installed : Default(); }

void SetBackend(Backend* backend) {
    Backend& before = CurrentBackend();
    Backend& after = backend ? *backend : Default();
    if (&before == &after) return;
    auto& forms = EventDispatch::Instance().Forms();
    for (TForm* f : forms)
        if (f->Visible() && !f->Parent()) before.HideForm(*f);
    // The old backend has let go of its forms by now, and the new one gets its sink before showing
    // them.
    g_installed = backend;
    after.SetSink(&EventDispatch::Instance());
    for (TForm* f : forms)
        if (f->Visible() && !f->Parent()) after.ShowForm(*f);
}
