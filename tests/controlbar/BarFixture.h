// A control bar on a shown borderless form of the headless backend, on the virtual clock,
// with a small archive of its own: every clock tile a 2 x 2 BMP whose colour encodes its
// tile and code, and the loudspeaker picture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ArchiveBytes.h"
#include "CClockMSz.h"
#include "Toolkit.h"
#include "UntControlPanel.h"

// The colour the test archive gives tile `tile`'s picture of `code`, as 0xRRGGBB.
inline std::uint32_t TileColour(int tile, int code) { return 0x100000u * static_cast<std::uint32_t>(tile + 1) + static_cast<std::uint32_t>(code); }

inline std::vector<TestEntry> BarArchiveEntries() {
    std::vector<TestEntry> entries;
    for (int tile = 0; tile < 8; ++tile)
        for (int code = 0; code <= 0x3C; ++code) {
            const std::uint32_t colour = TileColour(tile, code);
            char name[32];
            std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", tile, code);
            entries.push_back({AnsiString(name), MakeBmp(2, 2, [colour](int, int) { return colour; }), 4});
        }
    entries.push_back({"std\\_głośnik.bmp"_a, MakeBmp(4, 4, [](int, int) { return 0x123456u; }), 4});
    return entries;
}

class BarTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClock(&clock);
        SetBackend(&backend);
        dir = std::filesystem::temp_directory_path() /
              ("controlbar-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        archivePath = (dir / "bar.dat").string();
        WriteArchive(archivePath, BarArchiveEntries());
        form = std::make_unique<TForm>(nullptr);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 1024, 768);
        form->Show();
    }
    void TearDown() override {
        bar.reset();
        form.reset();
        SetBackend(nullptr);
        SetClock(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A bar of width x height on the form (whose height decides the info rows' fonts).
    ControlPanel& MakeBar(int width, int height, const std::string& path = {}) {
        bar.reset();
        form->SetBounds(0, 0, std::max(width, 1), form->Height());
        bar = std::make_unique<ControlPanel>(form.get(), AnsiString(path.empty() ? archivePath : path));
        bar->SetParent(form.get());
        bar->SetBounds(0, form->Height() - height, width, height);
        return *bar;
    }

    static TRect BoundsOf(const TControl* c) { return c->BoundsRect(); }
    static bool Overlap(const TRect& a, const TRect& b) {
        return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
    }

    VirtualClock clock;
    HeadlessBackend backend;
    std::filesystem::path dir;
    std::string archivePath;
    std::unique_ptr<TForm> form;
    std::unique_ptr<ControlPanel> bar;
};
