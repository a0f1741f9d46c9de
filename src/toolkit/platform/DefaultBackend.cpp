// The platform's half of the default backend: the core declares DefaultBackend, this defines
// it as the headless one, so nothing below the platform names a concrete backend.
#include "Backend.h"
#include "HeadlessBackend.h"

Backend& DefaultBackend() {
    static HeadlessBackend* backend = new HeadlessBackend();  // lives for the process, like the forms it may show
    return *backend;
}
