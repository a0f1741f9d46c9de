/*
 * Loads the module and fills the table of export pointers, all or nothing: after Open either every
 * pointer is set or the library is closed and they are all null. The pointers lead into the loaded
 * library, so they are usable only until Close.
 */
#include "ModuleLibrary.h"

#include <dlfcn.h>

namespace {

// Leaves `out` alone on failure. The cast checks nothing, so each member's declared type must
// match the export. dlerror is emptied first so that a message read later belongs to this lookup.
template <class T>
bool Find(void* handle, const char* name, T& out, std::string& error) {
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        const char* why = dlerror();
        error = std::string("the module does not export ") + name + (why ? std::string(" (") + why + ")" : "");
        return false;
    }
    out = reinterpret_cast<T>(symbol);
    return true;
}

}  // namespace

bool ModuleLibrary::Open(const std::string& path, std::string& error) {
    // Drops a library opened earlier, even if the new one then fails to load.
    Close();
    // RTLD_NOW makes unresolved functions fail here instead of at a later call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error = "cannot load " + path + (why ? std::string(": ") + why : std::string());
        return false;
    }
    // The chain stops at the first missing export, so `error` names that one.
    const bool all = Find(handle_, "InitializeScriptForms", InitializeScriptForms, error) &&
                     Find(handle_, "GetScriptInfo", GetScriptInfo, error) &&
                     Find(handle_, "SetCallbackFunction", SetCallbackFunction, error) &&
                     Find(handle_, "GetPanelAddress", GetPanelAddress, error) &&
                     Find(handle_, "GetPropFormAddress", GetPropFormAddress, error) &&
                     Find(handle_, "GetExerFormAddress", GetExerFormAddress, error) &&
                     Find(handle_, "ShowExerForm", ShowExerForm, error) &&
                     Find(handle_, "FinalizeScriptForms", FinalizeScriptForms, error) &&
                     Find(handle_, "ZarvelinCzytMainForm", ZarvelinCzytMainForm, error) &&
                     Find(handle_, "ZarvelinCzytPanelForm", ZarvelinCzytPanelForm, error);
    if (!all) Close();
    return all;
}

// Harmless to repeat, as the destructor may do. It does not call FinalizeScriptForms; that is left
// to the caller, before the unload.
void ModuleLibrary::Close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
    InitializeScriptForms = nullptr;
    GetScriptInfo = nullptr;
    SetCallbackFunction = nullptr;
    GetPanelAddress = GetPropFormAddress = GetExerFormAddress = nullptr;
    ShowExerForm = nullptr;
    FinalizeScriptForms = nullptr;
    ZarvelinCzytMainForm = ZarvelinCzytPanelForm = nullptr;
}
