// The settings form as the material loader's target and as the engine's settings link.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ArchiveBytes.h"
#include "MaterialLoader.h"
#include "RESDATFILE.h"
#include "SettingsLink.h"
#include "SystemServices.h"
#include "Toolkit.h"
#include "ZarvelinCzytPanelForm.h"

namespace fs = std::filesystem;

namespace {

// An archive holding only the material text.
void WriteMaterialArchive(const std::string& path, const std::string& material) {
    WriteArchive(path, {{kMaterialEntryName, Text(material), kEntryText}});
}

// Each test gets its own temporary folder, archive and freshly built form, so counts or settings
// changed by one test never reach another.
class LoaderLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/settingstest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        sys.exeFolder = AnsiString::FromUtf8(root);  // no log folder there: log lines are dropped
        // The system services and the backend are installed before the form, so its constructor
        // already runs against both.
        SetSystem(&sys);
        SetBackend(&backend);
        form = std::make_unique<TZarvelinCzytPanelForm>(nullptr);
        WriteMaterialArchive(root + "/qel_ZarvelinCzyt.dat",
                     "POZIOM 1\n1. kot, pies, <b>stół</b>\nPOZIOM 2\n1. a, b, <b>c</b>\nPOZIOM 3\n1. d, e, <b>f</b>\n");
    }
    void TearDown() override {
        // The form goes first, while the backend and system it was built with are still installed.
        // Both are members of the fixture, so the global pointers are cleared before those objects
        // disappear.
        form.reset();
        SetBackend(nullptr);
        SetSystem(nullptr);
        fs::remove_all(root);
    }

    // Takes the interface, so the form and the link can both be passed. The material and counts
    // are local and dropped on return; what the tests can see afterwards is what the target was
    // told.
    bool Load(ILevelCountTarget* target) {
        RESDATFILE archive(AnsiString::FromUtf8(root + "/qel_ZarvelinCzyt.dat"));
        CVektorPoziomow material;
        CLevelCounts counts;
        return LoadMaterial(archive, material, counts, target);
    }

    std::string root;
    ScriptedSystem sys;
    HeadlessBackend backend;
    std::unique_ptr<TZarvelinCzytPanelForm> form;
};

TEST_F(LoaderLinkTest, LoaderSetsTheCountsAndTheLevelMaximum) {
    ASSERT_TRUE(Load(form.get()));
    EXPECT_EQ(form->LevelCounts[0], 3);
    EXPECT_EQ(form->LevelCounts[1], 3);
    EXPECT_EQ(form->LevelCounts[2], 0);
    EXPECT_EQ(form->UDPoziom->Max(), 3);
}

TEST_F(LoaderLinkTest, SettingsLinkReachesTheFormsControls) {
    SettingsLink link;
    form->FillSettingsLink(link);
    // Pointers are compared: the link must refer to the form's own controls, not to equal copies.
    EXPECT_EQ(link.EPoziom, form->EPoziom);
    EXPECT_EQ(link.UDPoziom, form->UDPoziom);
    EXPECT_EQ(link.CBSzybkosc, form->CBSzybkosc);
    EXPECT_EQ(link.EPoziomMaterial, form->EPoziomMaterial);
    EXPECT_EQ(link.UDPoziomMaterial, form->UDPoziomMaterial);
    EXPECT_EQ(link.RBDodatkowy, form->RBDodatkowy);
    EXPECT_EQ(link.CkInformacjaZmianyPoziomu, form->CkInformacjaZmianyPoziomu);
    EXPECT_EQ(link.EMinLiczbaZadan, nullptr);  // this module has no minimum-tasks row

    // The engine hands its link to the loader.
    ASSERT_TRUE(Load(&link));
    // This form has had no direct load in this test, so these values can only have arrived through
    // the link.
    EXPECT_EQ(form->LevelCounts[0], 3);
    EXPECT_EQ(form->LevelCounts[1], 3);
    EXPECT_EQ(form->UDPoziom->Max(), 3);

    // Changed after the link was filled, so the link has to read the control's current state. A
    // fresh form gives 0 here, and the search text includes the closing separator so that the
    // whole value is matched.
    form->CkInformacjaSluchowa->SetChecked(true);
    EXPECT_EQ(link.CaptureProps(), form->CaptureProps());
    EXPECT_NE(link.CaptureProps().Find("ZarvelinCzytCkInformacjaSluchowa=1; "), -1);
}

}  // namespace
