// A temporary executable folder holding a small archive, a virtual clock at 14 May 2013,
// 12:00:00, ISO date and time formats and a fixed random seed; the engine logs into the
// folder's Log/qel_ZarvelinCzyt.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CZarvelinCzyt.h"
#include "Clock.h"
#include "IExerciseWindowLink.h"
#include "MaterialLoader.h"
#include "ArchiveBytes.h"
#include "ModuleSandbox.h"
#include "Mytime.h"
#include "Random.h"
#include "SystemServices.h"

namespace engine_test {

namespace fs = std::filesystem;

// An archive holding the material text (UTF-8 here, Windows-1250 in the file).
inline void WriteArchive(const std::string& path, const std::string& utf8Material) {
    ::WriteArchive(path, {{kMaterialEntryName, Text(AnsiString::FromUtf8(utf8Material).view()), kEntryText}});
}

// Material with the given number of sets per level; set s of level l (both 1-based) is
// "L<l>S<s>a, L<l>S<s>b, <b>L<l>S<s>x</b>".
inline std::string Levels(const std::vector<int>& setCounts) {
    // Appends only: GCC 12 warns falsely (-Wrestrict) about literal + to_string in Release.
    std::string text;
    for (std::size_t l = 0; l < setCounts.size(); ++l) {
        text.append("POZIOM ").append(std::to_string(l + 1)).append("\n");
        for (int s = 1; s <= setCounts[l]; ++s) {
            std::string id("L");
            id.append(std::to_string(l + 1)).append("S").append(std::to_string(s));
            text.append(std::to_string(s)).append(". ").append(id).append("a, ").append(id).append("b, <b>").append(id).append("x</b>\n");
        }
    }
    return text;
}

inline TDateTime Seconds(double s) { return s / 86400.0; }

// A finished task's record.
inline CWyniki Rec(bool correct, double seconds, int timedOut = 0, int corrections = 0, int level = 1) {
    CWyniki r;
    r.correct = correct;
    r.answerTime = Seconds(seconds);
    r.timedOut = timedOut;
    r.corrections = corrections;
    r.level = level;
    return r;
}

struct RecordingWindow final : IExerciseWindowLink {
    int ends = 0;
    void ShowTrainingEnd() override { ++ends; }
};

class EngineFixture : public ModuleSandboxTest {
protected:
    void SetUp() override {
        ModuleSandboxTest::SetUp();
        GlobalRandom().Seed(1);
    }

    std::string LogPath() const { return root + "/Log/qel_ZarvelinCzyt/2013-05-14.log"; }

    // An engine on `utf8Material`, loaded, with the window link installed.
    std::unique_ptr<CZarvelinCzyt> Engine(const std::string& utf8Material) {
        WriteArchive(ArchivePath(), utf8Material);
        auto engine = std::make_unique<CZarvelinCzyt>();
        engine->SetWindowLink(&window);
        EXPECT_TRUE(engine->LoadMaterial());
        return engine;
    }

    // The texts of the day's log lines (time stamp removed), as UTF-8.
    std::vector<std::string> LogLines() const {
        std::ifstream in(LogPath(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            const auto mark = line.find(" > ");
            EXPECT_NE(mark, std::string::npos) << line;
            if (mark != std::string::npos) lines.push_back(AnsiString(line.substr(mark + 3)).ToUtf8());
        }
        return lines;
    }
    // The log lines after the material load's two lines.
    std::vector<std::string> EngineLogLines() const {
        std::vector<std::string> lines = LogLines();
        if (lines.size() >= 2) lines.erase(lines.begin(), lines.begin() + 2);
        return lines;
    }

    void Advance(double seconds) { clock.Advance(static_cast<std::int64_t>(seconds * 1000.0 + 0.5)); }

    RecordingWindow window;
};

}  // namespace engine_test
