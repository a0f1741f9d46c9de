#include "CClockMSz.h"

#include <cmath>
#include <cstdio>

#include "Control.h"

namespace {

// The face's band edges as fractions of the side, held in single precision: the tile sizes
// are truncated from these very values (31/192 as a float lies just below 31/192, so at side
// 192 the left band is 30 pixels wide).
const float kA = 31.0f / 192.0f;
const float kB = 161.0f / 192.0f;
const float kC = 32.0f / 192.0f;
const float kD = 161.0f / 192.0f;
const float kMx = (kA + kB) * 0.5f;
const float kMy = (kC + kD) * 0.5f;

// Built once when the unit is initialised and only read afterwards.
const std::array<ClockTileRect, CClock::kTiles> kTileRects = {{
    {0.0f, 0.0f, 1.0f, kC},   // top band
    {0.0f, kD, 1.0f, 1.0f},   // bottom band
    {0.0f, kC, kA, kD},       // left band
    {kB, kC, 1.0f, kD},       // right band
    {kA, kC, kMx, kMy},       // upper-left quarter of the dial
    {kMx, kC, kB, kMy},       // upper-right quarter
    {kA, kMy, kMx, kD},       // lower-left quarter
    {kMx, kMy, kB, kD},       // lower-right quarter
}};

int Scaled(int side, float fraction) { return static_cast<int>(std::trunc(side * static_cast<double>(fraction))); }

}  // namespace

CClock::CClock(TComponent* owner, RESDATFILE* archiveReader) : TPanel(owner), archive(archiveReader) {
    if (auto* parent = dynamic_cast<TWinControl*>(owner)) SetParent(parent);
    for (int i = 0; i < kTiles; ++i) {
        auto* tile = new TImage(owner);
        tile->SetParent(this);
        tile->SetStretch(true);
        tile->SetCenter(true);
        tile->SetAutoSize(false);
        tiles[static_cast<std::size_t>(i)] = tile;
        tileAlive_[static_cast<std::size_t>(i)] = tile->LifeToken();
    }
    SetParentColor(true);
    SetBevelOuter(bvNone);
    SetFraction(1.0f);
}

CClock::~CClock() {
    // The tiles belong to the clock's owner, which may have destroyed them already (an owner
    // frees its components last-created first, and the tiles come after the clock).
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (!tileAlive_[i].expired()) delete tiles[i];
        tiles[i] = nullptr;
    }
}

const ClockTileRect& CClock::TileRect(int tile) { return kTileRects.at(static_cast<std::size_t>(tile)); }

void CClock::SetSize(int side) {
    SetBounds(Left(), Top(), side, side);
    for (int i = 0; i < kTiles; ++i) {
        const ClockTileRect& r = TileRect(i);
        const int left = Scaled(side, r.left), top = Scaled(side, r.top);
        tiles[static_cast<std::size_t>(i)]->SetBounds(left, top, Scaled(side, r.right) - left, Scaled(side, r.bottom) - top);
    }
}

int CClock::TileCode(int tile, int n) {
    switch (tile) {
    case 0: return n == 60 ? 0x3C : 0x00;
    case 4: return n <= 15 ? n : (n <= 59 ? 0x10 : 0x3C);
    case 5: return n <= 45 ? 0x00 : n;
    case 6: return n <= 15 ? 0x00 : (n <= 31 ? n : (n <= 59 ? 0x1F : 0x3C));
    case 7:
        if (n <= 30) return 0x00;
        if (n <= 49) return n;
        if (n == 50) return 0x31;
        if (n <= 55) return 0x33;
        if (n <= 59) return 0x38;
        return 0x3C;
    default: return 0x00;  // the other three bands never change
    }
}

namespace {

AnsiString FormatTileName(int tile, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", tile, CClock::TileCode(tile, n) & 0xFF);
    return AnsiString(name);
}

// The 61 rows of eight names, formed once: the clock compares them at every update.
using NameTable = std::array<std::array<AnsiString, CClock::kTiles>, CClock::kSteps + 1>;
const NameTable& TileNames() {
    static const NameTable table = [] {
        NameTable t;
        for (int n = 0; n <= CClock::kSteps; ++n)
            for (int i = 0; i < CClock::kTiles; ++i) t[static_cast<std::size_t>(n)][static_cast<std::size_t>(i)] = FormatTileName(i, n);
        return t;
    }();
    return table;
}

}  // namespace

AnsiString CClock::TileName(int tile, int n) {
    if (tile < 0 || tile >= kTiles || n < 0 || n > kSteps) return FormatTileName(tile, n);
    return TileNames()[static_cast<std::size_t>(n)][static_cast<std::size_t>(tile)];
}

void CClock::SetFraction(float x) {
    if (!(x >= 0.0f)) x = 0.0f;  // also a value that is not a number
    if (x > 1.0f) x = 1.0f;
    fraction = x;
    step = static_cast<int>(std::trunc(60.0 * static_cast<double>(x) + static_cast<double>(0.49f)));
    if (!archive) return;
    for (int i = 0; i < kTiles; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const AnsiString& name = TileNames()[static_cast<std::size_t>(step)][index];
        if (name == tileNames[index]) continue;
        const int entry = archive->FindEntry(name);
        if (entry < 0) continue;  // kept as it was; looked up again next time
        archive->LoadImageEntry(entry, tiles[index]->Picture());
        tileNames[index] = name;  // decoded or not: not tried again until the step changes
    }
}
