// The pictures of the control bar's clock. The clock shows a dial as a mosaic of eight
// tiles (four bands around the dial and its four quarters) and, for each of the 61 steps of
// remaining time, picks one picture per tile by a picture code; it draws nothing itself.
// Here the whole face is drawn for a step and cut into tiles: the picture of tile i with
// code k is the face of step k cut to tile i.
#pragma once

#include <string>

#include "raster.h"

namespace assets {

constexpr int kClockTiles = 8;
constexpr int kClockSteps = 61;  // 0 (no time left) .. 60 (all of it)
constexpr int kClockSide = 192;  // the side the tile fractions were laid out for

struct TileRect {
    int left, top, width, height;
};

// Tile i of a clock of the given side, by the same float arithmetic as the clock's own sizing,
// so that a clock of kClockSide pixels shows the pictures pixel for pixel.
TileRect ClockTileRect(int tile, int side);

// The picture code that the clock uses for a tile at a step.
int ClockPictureCode(int tile, int step);

// Entry name inside the archive, "std\clock_4_0A.bmp", and the file name of its source.
std::string ClockPictureName(int tile, int code);
std::string ClockPictureFile(int tile, int code);

// The whole face, kClockSide square, with `step` sixtieths of the time remaining.
Raster RenderClockFace(int step);

}  // namespace assets
