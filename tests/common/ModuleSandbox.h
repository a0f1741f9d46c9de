// A test whose module sees a fresh temporary folder as the host executable's folder, the
// virtual clock at noon on 14 May 2013 and ISO date and time formats; all put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Clock.h"
#include "DateTime.h"
#include "SystemServices.h"

class ModuleSandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = "/tmp/moduletest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        sys.exeFolder = AnsiString::FromUtf8(root);
        SetSystem(&sys);
        clock.SetNow(EncodeDate(2013, 5, 14) + 0.5);
        SetClock(&clock);
        savedFormats = FormatSettings();
        FormatSettings() = TFormatSettings{};
    }
    void TearDown() override {
        FormatSettings() = savedFormats;
        SetClock(nullptr);
        SetSystem(nullptr);
        std::filesystem::remove_all(root);
    }

    std::string ArchivePath() const { return root + "/qel_ZarvelinCzyt.dat"; }

    std::string root;
    ScriptedSystem sys;
    VirtualClock clock;
    TFormatSettings savedFormats;
};
