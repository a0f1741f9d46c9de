// CClock: the square clock of the control bar. It draws nothing itself: its face is a mosaic
// of eight pictures from the resource archive, and it only chooses which eight to show for the
// fraction of a time allowance that remains (1 all of it, 0 none).
//
// Tile i at step n (0..60) shows "std\clock_<i>_<code>.bmp", the code two upper-case
// hexadecimal digits (TileCode). A tile is reloaded only when its picture name changes, so
// repeating a step reads nothing from the archive.
#pragma once

#include <array>
#include <memory>

#include "AnsiString.h"
#include "Image.h"
#include "Panel.h"
#include "RESDATFILE.h"

// One tile's rectangle as fractions of the clock's side (single precision, as the tile sizes
// are truncated from these values).
struct ClockTileRect {
    float left, top, right, bottom;
};

class CClock : public TPanel {
public:
    static constexpr int kTiles = 8;
    static constexpr int kSteps = 60;

    // The owner becomes the parent when it is a windowed control. `archive` supplies the
    // pictures and is not owned (it may be null: the clock then stays blank). Ends with
    // SetFraction(1), the full dial.
    CClock(TComponent* owner, RESDATFILE* archive);
    ~CClock() override;
    AnsiString ClassName() const override { return "CClock"; }

    // Width and height := side; the tiles are laid out from the shared rectangle table.
    void SetSize(int side);
    // Clamps x to 0..1 (a value that is not a number counts as 0), chooses the step
    // trunc(60 x + 0.49) and reloads the tiles whose picture changes.
    void SetFraction(float x);

    // Picture code of tile i at step n (0..60).
    static int TileCode(int tile, int step);
    // "std\clock_<i>_<XX>.bmp" for tile i at step n.
    static AnsiString TileName(int tile, int step);
    // The shared rectangle of tile i.
    static const ClockTileRect& TileRect(int tile);

    std::array<TImage*, kTiles> tiles{};  // owned by the clock's owner, parented to the clock
    float fraction = 1.0f;                // the last fraction after clamping
    int step = kSteps;
    std::array<AnsiString, kTiles> tileNames;  // archive names the tiles show; empty at first
    RESDATFILE* archive = nullptr;

private:
    std::array<std::weak_ptr<const void>, kTiles> tileAlive_;
};
