// The module as a host sees it: the library opened with dlopen, its exports found by name,
// trainings run on the headless backend and the virtual clock, keys given at virtual moments.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessBackend.h"
#include "ModuleSandbox.h"
#include "Toolkit.h"
#include "qel_ZarvelinCzyt.h"

namespace {

constexpr int kEscape = 27;

// What one callback saw: the record as the host reads it, its raw bytes, and where it was.
struct Delivered {
    // Copied member by member, so its props and script are still the module's own pointers; the
    // tests only compare them, and read the text from the strings below.
    TRN_RESULTS copy{};
    std::string props, script;
    std::vector<unsigned char> raw;
    // Stays -1 when props is null, so a missing text can't be taken for an empty one, whose length
    // would be 0.
    std::int32_t propsLength = -1;  // the 4 bytes before the text's first character
    // Lets a test look at the module's record again after the callback has returned; dereference
    // it only while the module is still loaded.
    const TRN_RESULTS* where = nullptr;
};
// Global because the callback is a plain function that gets nothing but the record; SetUp empties
// it for each test.
std::vector<Delivered> delivered;

// Takes everything during the call, since by the time Show returns the record has been reset and
// its text pointers are null again.
void Collect(TRN_RESULTS* r) {
    Delivered d;
    d.copy = *r;
    d.props = r->props ? r->props : "";
    d.script = r->script ? r->script : "";
    d.raw.assign(reinterpret_cast<const unsigned char*>(r), reinterpret_cast<const unsigned char*>(r) + sizeof *r);
    // Reads in front of the text, so it must be skipped when there is no text.
    if (r->props) std::memcpy(&d.propsLength, r->props - 4, sizeof d.propsLength);
    d.where = r;
    delivered.push_back(std::move(d));
}

// Copies the bytes out instead of casting, because an offset in a byte vector promises no
// alignment for T. There is no bounds check: offset plus sizeof(T) must stay within raw, which is
// why the layout test asserts the size first.
template <class T>
T At(const std::vector<unsigned char>& raw, std::size_t offset) {
    T value;
    std::memcpy(&value, raw.data() + offset, sizeof value);
    return value;
}

class ModuleTest : public ModuleSandboxTest {
protected:
    // The base class goes first because root and sys are used right after it. The environment, the
    // backend and the saved toolkit pointers must all be in place before the library is loaded and
    // a test can call Init.
    void SetUp() override {
        ModuleSandboxTest::SetUp();
        std::filesystem::create_directories(root + "/xdg");
        sys.env["XDG_DATA_HOME"] = AnsiString::FromUtf8(root + "/xdg");
        SetBackend(&backend);
        delivered.clear();
        toolkitApplication = Application;
        toolkitScreen = Screen;
        Load();
    }
    // Finalize is code inside the library, so it has to run before dlclose. A null handle means
    // that loading failed or that the test closed the library itself, and then neither may be
    // called.
    void TearDown() override {
        if (handle) {
            Finalize();
            dlclose(handle);
        }
        handle = nullptr;
        Application = toolkitApplication;
        Screen = toolkitScreen;
        // The backend is a member of this fixture and dies with it, so the toolkit must not keep
        // its address.
        SetBackend(nullptr);
        ModuleSandboxTest::TearDown();
    }

    void Load() {
        // RTLD_NOW makes an unresolved function fail here rather than in the middle of a training;
        // RTLD_LOCAL keeps the module's symbols out of the lookups of libraries loaded later, so
        // the tests reach them through dlsym.
        handle = dlopen(QEL_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        // A fatal failure only leaves Load, but it is the last step of SetUp and GoogleTest then
        // skips the test body; TearDown still runs, with a null handle.
        ASSERT_NE(handle, nullptr) << dlerror();
        Init = Sym<int32_t (*)(void*, void*)>("InitializeScriptForms");
        ScriptInfo = Sym<SCRIPT_INIT* (*)(SCRIPT_INIT*)>("GetScriptInfo");
        SetCallback = Sym<int32_t (*)(TRN_CALLBACK)>("SetCallbackFunction");
        Panel = Sym<void* (*)()>("GetPanelAddress");
        PropForm = Sym<void* (*)()>("GetPropFormAddress");
        ExerForm = Sym<void* (*)()>("GetExerFormAddress");
        Show = Sym<int32_t (*)(int32_t, int32_t)>("ShowExerForm");
        Finalize = Sym<void (*)()>("FinalizeScriptForms");
        // For an exported variable dlsym gives the address of the variable, not its value, so
        // dereferencing the result shows the current form after each Init or Finalize.
        mainFormPtr = Sym<void**>("ZarvelinCzytMainForm");
        panelFormPtr = Sym<void**>("ZarvelinCzytPanelForm");
    }
    template <class T>
    T Sym(const char* name) {
        void* s = dlsym(handle, name);
        // Not fatal, so one run names all the missing exports.
        EXPECT_NE(s, nullptr) << name;
        return reinterpret_cast<T>(s);
    }
    // Has to come before Init, which returns -1 without the archive. copy_file throws if the
    // target exists, so call it once per test.
    void CopyArchive() { std::filesystem::copy_file(QEL_ARCHIVE_PATH, ArchivePath()); }

    // One training ended by Escape `escapeAfterMs` after it was shown.
    int32_t TrainingEndedByEscape(int32_t p1, int32_t p2, std::int64_t escapeAfterMs) {
        // The key is queued before Show because Show returns only when the training is over; after
        // it there would be nothing left to end.
        backend.After(escapeAfterMs, [this] { backend.PressKey(nullptr, kEscape); });
        return Show(p1, p2);
    }

    std::string Log() const {
        // The file name carries the virtual date of the training. If the file is missing the
        // result is an empty string, so the counts taken from it are 0.
        std::ifstream in(root + "/xdg/Quillet/Tremorak/Log/qel_ZarvelinCzyt/2013-05-14.log", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        // The log is not written in UTF-8; it is converted so that the Polish literals in the
        // tests can match.
        return AnsiString(all.str().c_str()).ToUtf8();
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        // Steps on by one character, so overlapping matches count: "aa" is found twice in "aaa".
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // With no task counted the extremes stand the wrong way round: levelStart 100 above levelStop
    // 0, minReaction 60 above maxReaction 0. The host's parameters, percent and userBreak are left
    // to the callers, because they depend on how the training was started and ended.
    static void ExpectInitialState(const TRN_RESULTS& r) {
        EXPECT_EQ(r.taskCount, 0);
        EXPECT_EQ(r.correctCount, 0);
        EXPECT_EQ(r.incorrectCount, 0);
        EXPECT_EQ(r.timeoutCount, 0);
        EXPECT_EQ(r.levelStart, 100);
        EXPECT_EQ(r.levelStop, 0);
        EXPECT_EQ(r.minReaction, 60.0f);
        EXPECT_EQ(r.maxReaction, 0.0f);
        EXPECT_EQ(r.meanReaction, 0.0f);
        EXPECT_EQ(r.score, 0.0f);
    }

    HeadlessBackend backend;
    TApplication* toolkitApplication = nullptr;
    TScreen* toolkitScreen = nullptr;
    // Null means not loaded; a test that closes the library must set it to null, or TearDown would
    // call into unloaded code.
    void* handle = nullptr;
    int32_t (*Init)(void*, void*) = nullptr;
    SCRIPT_INIT* (*ScriptInfo)(SCRIPT_INIT*) = nullptr;
    int32_t (*SetCallback)(TRN_CALLBACK) = nullptr;
    void* (*Panel)() = nullptr;
    void* (*PropForm)() = nullptr;
    void* (*ExerForm)() = nullptr;
    int32_t (*Show)(int32_t, int32_t) = nullptr;
    void (*Finalize)() = nullptr;
    void** mainFormPtr = nullptr;
    void** panelFormPtr = nullptr;
};

TEST_F(ModuleTest, IdentityIsOneHundredSixtyPaddedBytesAtAnyTime) {
    // Three zero-padded fields start at 0, 50 and 130; the last one takes 30 bytes, which gives
    // 160.
    unsigned char expected[160] = {};
    std::memcpy(expected, "Czytanie", 8);
    std::memcpy(expected + 50, "Zarvelin - Czytanie", 19);
    std::memcpy(expected + 130, "ZarvelinCzyt", 12);
    // Round 0 asks before Init and round 1 after it, and the answer must be the same.
    for (int round = 0; round < 2; ++round) {
        unsigned char buffer[170];
        // A nonzero filler shows that the module writes the padding itself, and leaves ten bytes
        // behind the record where an overrun would show.
        std::memset(buffer, 0xAA, sizeof buffer);
        auto* info = reinterpret_cast<SCRIPT_INIT*>(buffer);
        EXPECT_EQ(ScriptInfo(info), info);
        EXPECT_EQ(std::memcmp(buffer, expected, 160), 0) << "round " << round;
        EXPECT_EQ(buffer[160], 0xAA) << "wrote past the record";
        if (round == 0) {
            CopyArchive();
            ASSERT_EQ(Init(Application, Screen), 0);
        }
    }
    EXPECT_EQ(ScriptInfo(nullptr), nullptr);
}

TEST_F(ModuleTest, NothingRunsBeforeInitialisationOrAfterFinalisation) {
    EXPECT_EQ(*mainFormPtr, nullptr);
    EXPECT_EQ(*panelFormPtr, nullptr);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(PropForm(), nullptr);
    EXPECT_EQ(ExerForm(), nullptr);
    // Registered this early so that the empty list at the end proves that neither refused Show
    // reached the callback.
    EXPECT_EQ(SetCallback(&Collect), 0);
    EXPECT_EQ(Show(7, 42), -1);
    Finalize();

    CopyArchive();
    ASSERT_EQ(Init(Application, Screen), 0);
    EXPECT_NE(*mainFormPtr, nullptr);
    EXPECT_EQ(*mainFormPtr, ExerForm());
    EXPECT_EQ(*panelFormPtr, PropForm());
    // The pointers are the toolkit's objects: a host walks them by name.
    auto* panel = static_cast<TPanel*>(Panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), AnsiString("Panel_ZarvelinCzyt"));
    EXPECT_NE(panel->FindChildControl("ZarvelinCzytEPoziom"), nullptr);
    EXPECT_NE(static_cast<TForm*>(ExerForm())->FindChildControl("LInfo"), nullptr);

    Finalize();
    EXPECT_EQ(*mainFormPtr, nullptr);
    EXPECT_EQ(*panelFormPtr, nullptr);
    EXPECT_EQ(Panel(), nullptr);
    Finalize();  // a second time does nothing
    EXPECT_EQ(Show(1, 2), -1);
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(backend.messages.empty());
}

// Not settled for the suite: here a second initialisation without finalising replaces the
// forms of the first (nothing of them is left behind), and the new ones work.
TEST_F(ModuleTest, ASecondInitialisationReplacesTheForms) {
    CopyArchive();
    ASSERT_EQ(Init(Application, Screen), 0);
    // Counted after the first Init, so forms left over from it would make the second count higher.
    const int formsAfterFirst = Screen->FormCount();
    ASSERT_EQ(Init(Application, Screen), 0);
    EXPECT_EQ(Screen->FormCount(), formsAfterFirst);
    SetCallback(&Collect);
    EXPECT_EQ(TrainingEndedByEscape(1, 2, 1000), 0);
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(ModuleTest, MissingArchiveFailsInitialisationButATrainingStillReportsAndClosesAtOnce) {
    ASSERT_EQ(Init(Application, Screen), -1);
    ASSERT_NE(ExerForm(), nullptr);  // the forms exist and still need finalising
    ASSERT_NE(Panel(), nullptr);
    SetCallback(&Collect);
    // This is virtual time. No Escape is queued here, so the training has to end by itself, which
    // is why userBreak is 0 below.
    const std::int64_t before = CurrentClock().Milliseconds();
    EXPECT_EQ(Show(3, 4), 0);
    EXPECT_LT(CurrentClock().Milliseconds() - before, 1000) << "the window closes as soon as it is shown";
    ASSERT_EQ(delivered.size(), 1u);
    ExpectInitialState(delivered[0].copy);
    EXPECT_EQ(delivered[0].copy.hostParam1, 3);
    EXPECT_EQ(delivered[0].copy.userBreak, 0);
    EXPECT_EQ(delivered[0].copy.percent, 0.0);
    Finalize();
    EXPECT_EQ(ExerForm(), nullptr);
    const std::string log = Log();
    EXPECT_EQ(Count(log, "Wystąpił błąd przy ładowaniu zasobów."), 1) << log;
    EXPECT_EQ(Count(log, "Zamknięcie: Ekranow=0;"), 1) << log;
    EXPECT_EQ(Count(log, "Percent=0;UsrBreak=0;Props="), 1) << log;
}

TEST_F(ModuleTest, EscapeBeforeAnyTaskReportsTheInitialStateWithTheHostsValues) {
    CopyArchive();
    ASSERT_EQ(Init(Application, Screen), 0);
    ASSERT_EQ(SetCallback(&Collect), 0);
    EXPECT_EQ(TrainingEndedByEscape(7, 42, 2000), 0);
    EXPECT_EQ(TrainingEndedByEscape(1, 2, 3000), 0);
    ASSERT_EQ(delivered.size(), 2u);
    const int32_t params[2][2] = {{7, 42}, {1, 2}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Delivered& d = delivered[i];
        ExpectInitialState(d.copy);
        EXPECT_EQ(d.copy.hostParam1, params[i][0]);
        EXPECT_EQ(d.copy.hostParam2, params[i][1]);
        EXPECT_EQ(d.copy.percent, 0.0);
        EXPECT_EQ(d.copy.userBreak, 1);
        EXPECT_NE(d.props.find("ZarvelinCzytEPoziom=1; "), std::string::npos) << d.props;
        EXPECT_EQ(d.copy.script, nullptr);
        EXPECT_GT(d.copy.duration, 0.0);
    }
    // Right after the callback the record is back in its initial state, the host's values kept.
    const TRN_RESULTS& after = *delivered[1].where;
    ExpectInitialState(after);
    EXPECT_EQ(after.props, nullptr);
    EXPECT_EQ(after.script, nullptr);
    EXPECT_EQ(after.hostParam1, 1);
    EXPECT_EQ(after.hostParam2, 2);

    const std::string log = Log();
    // The seconds are left out of the pattern so that both trainings match, one ended after 2
    // seconds and the other after 3.
    EXPECT_EQ(Count(log, "Zamknięcie: Ekranow=0;CzasPracy=00:00:"), 2) << log;
    EXPECT_EQ(Count(log, "Percent=0;UsrBreak=1;Props="), 2) << log;
    EXPECT_EQ(Count(log, "Script=;"), 2) << log;
}

TEST_F(ModuleTest, TheCallbackReadsTheRecordAsRawBytesInTheTargetsLayout) {
    CopyArchive();
    ASSERT_EQ(Init(Application, Screen), 0);
    SetCallback(&Collect);
    ASSERT_EQ(TrainingEndedByEscape(7, 42, 1000), 0);
    ASSERT_EQ(delivered.size(), 1u);
    const std::vector<unsigned char>& raw = delivered[0].raw;
    const bool narrow = sizeof(void*) == 4;
    // The suite's 112-byte record on a 32-bit target; 8-byte text references otherwise.
    ASSERT_EQ(raw.size(), narrow ? 112u : 120u);
    // A date is a count of days from 30 December 1899 with the time as a fraction, so .5 is noon;
    // the value is exact in binary and can be compared with EXPECT_EQ.
    EXPECT_EQ(At<double>(raw, 0), 41408.5);  // entered at noon, 14 May 2013
    EXPECT_EQ(At<int32_t>(raw, 24), 7);
    EXPECT_EQ(At<int32_t>(raw, 28), 42);
    EXPECT_EQ(At<int32_t>(raw, 32), 100);
    EXPECT_EQ(At<int32_t>(raw, 36), 0);
    EXPECT_EQ(At<int32_t>(raw, 48), 0);
    EXPECT_EQ(At<float>(raw, 72), 60.0f);
    EXPECT_EQ(At<float>(raw, 76), 0.0f);
    // With 4-byte pointers script is at 84 and props at 88, ending at 92, and percent starts at
    // 96. With 8-byte pointers script moves up to 88, the next multiple of 8, so props is at 96
    // and percent at 104. userBreak follows the 8 bytes of percent in both.
    const std::size_t script = narrow ? 84 : 88, props = narrow ? 88 : 96, percent = narrow ? 96 : 104,
                      userBreak = narrow ? 104 : 112;
    EXPECT_EQ(At<const char*>(raw, script), nullptr);
    const char* text = At<const char*>(raw, props);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(At<double>(raw, percent), 0.0);
    EXPECT_EQ(raw[userBreak], 1);
    // Compares addresses, not characters: the raw bytes must hold the same pointer as the typed
    // field.
    EXPECT_EQ(text, delivered[0].copy.props);
    // The text's length sits in the four bytes before its first character.
    EXPECT_EQ(static_cast<std::size_t>(delivered[0].propsLength), delivered[0].props.size());
}

TEST_F(ModuleTest, HostObjectsAreInstalledAndTheToolkitsComeBackWhenTheLibraryIsUnloaded) {
    // Both objects live on this test's stack and are gone before TearDown runs, so the test has to
    // finalise and unload the module itself.
    TApplication hostApplication;
    TScreen hostScreen;
    CopyArchive();
    ASSERT_EQ(Init(&hostApplication, &hostScreen), 0);
    EXPECT_EQ(Application, &hostApplication);
    EXPECT_EQ(Screen, &hostScreen);
    // The forms belong to the host's application.
    EXPECT_EQ(static_cast<TForm*>(ExerForm())->Owner(), &hostApplication);

    // The host embeds the panel; finalising takes it out of the host's window as well.
    TForm hostWindow(nullptr);
    static_cast<TPanel*>(Panel())->SetParent(&hostWindow);
    EXPECT_EQ(hostWindow.ControlCount(), 1);
    Finalize();
    EXPECT_EQ(hostWindow.ControlCount(), 0);
    EXPECT_EQ(Application, &hostApplication) << "finalising keeps the host's objects";

    // Unloading, not Finalize, is what brings the toolkit's own objects back, so the close must
    // succeed before the globals are compared.
    ASSERT_EQ(dlclose(handle), 0);
    handle = nullptr;
    EXPECT_EQ(Application, toolkitApplication);
    EXPECT_EQ(Screen, toolkitScreen);
}

}  // namespace
