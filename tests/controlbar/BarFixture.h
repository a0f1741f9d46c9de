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

// A 24-bit BMP of side x side in one colour (0xRRGGBB), written into a buffer of its final
// size (GCC 12 at -O2 reports a false overflow for the byte-by-byte writer inlined into the
// loop below).
inline Bytes OneColourBmp(int side, std::uint32_t colour) {
    const int rowBytes = (side * 3 + 3) / 4 * 4;
    const int imageSize = rowBytes * side;
    Bytes b(static_cast<std::size_t>(54 + imageSize), 0);
    auto put32 = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(54 + imageSize));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(side));
    put32(22, static_cast<std::uint32_t>(side));
    b[26] = 1;   // planes
    b[28] = 24;  // bits per pixel
    put32(34, static_cast<std::uint32_t>(imageSize));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>(y * rowBytes + x * 3);
            b[at] = static_cast<std::uint8_t>(colour);
            b[at + 1] = static_cast<std::uint8_t>(colour >> 8);
            b[at + 2] = static_cast<std::uint8_t>(colour >> 16);
        }
    return b;
}

inline std::vector<TestEntry> BarArchiveEntries() {
    std::vector<TestEntry> entries;
    for (int tile = 0; tile < 8; ++tile)
        for (int code = 0; code <= 0x3C; ++code) {
            char name[32];
            std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", tile, code);
            entries.push_back({AnsiString(name), OneColourBmp(2, TileColour(tile, code)), 4});
        }
    entries.push_back({"std\\_głośnik.bmp"_a, OneColourBmp(4, 0x123456u), 4});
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
