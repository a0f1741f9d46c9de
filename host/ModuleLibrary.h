// The module as any host sees it: a shared library opened with dlopen and its exports
// looked up by name. Nothing of the module is linked into the host.
#pragma once

#include <string>

#include "qel_ZarvelinCzyt.h"

struct ModuleLibrary {
    using InitializeFn = int32_t (*)(void*, void*);
    using ScriptInfoFn = SCRIPT_INIT* (*)(SCRIPT_INIT*);
    using SetCallbackFn = int32_t (*)(TRN_CALLBACK);
    using AddressFn = void* (*)();
    using ShowFn = int32_t (*)(int32_t, int32_t);
    using FinalizeFn = void (*)();

    InitializeFn InitializeScriptForms = nullptr;
    ScriptInfoFn GetScriptInfo = nullptr;
    SetCallbackFn SetCallbackFunction = nullptr;
    AddressFn GetPanelAddress = nullptr;
    AddressFn GetPropFormAddress = nullptr;
    AddressFn GetExerFormAddress = nullptr;
    ShowFn ShowExerForm = nullptr;
    FinalizeFn FinalizeScriptForms = nullptr;
    void** ZarvelinCzytMainForm = nullptr;
    void** ZarvelinCzytPanelForm = nullptr;

    ModuleLibrary() = default;
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;
    ~ModuleLibrary() { Close(); }

    // Opens `path` and finds all ten exports; false with `error` set when the library or one
    // of them is missing (the library is closed again then).
    bool Open(const std::string& path, std::string& error);
    // Unloads the library (the module puts the toolkit's own application and screen back).
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};

// File name of the module library.
inline constexpr const char* kModuleFileName = "libqel_ZarvelinCzyt.so";
