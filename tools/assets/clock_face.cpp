#include "clock_face.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace assets {

namespace {

// Tile rectangles as fractions of the side, held as 32-bit floats like the clock's table.
constexpr float kA = 31.0f / 192, kB = 161.0f / 192, kC = 32.0f / 192, kD = 161.0f / 192;
constexpr float kMx = (kA + kB) * 0.5f, kMy = (kC + kD) * 0.5f;

struct Fractions {
    float left, top, right, bottom;
};
constexpr Fractions kTiles[kClockTiles] = {
    {0, 0, 1, kC},        {0, kD, 1, 1},        {0, kC, kA, kD},      {kB, kC, 1, kD},
    {kA, kC, kMx, kMy},   {kMx, kC, kB, kMy},   {kA, kMy, kMx, kD},   {kMx, kMy, kB, kD},
};

// Background is the control bar's own colour, so the square around the round clock vanishes.
constexpr Rgb kBar{133, 170, 211};
constexpr Rgb kBody{44, 62, 80};
constexpr Rgb kFace{250, 250, 246};
constexpr Rgb kRemaining{231, 76, 60};

// Radii in pixels of the kClockSide face. The remaining time is a red sector that is eaten
// clockwise from twelve o'clock, one minute mark per step.
constexpr double kBodyRadius = 84, kFaceRadius = 72, kSectorRadius = 64, kHubRadius = 7;
constexpr double kTickInner = 65, kTickOuter = 71, kTickHalfWidth = 1.6;

}  // namespace

TileRect ClockTileRect(int tile, int side) {
    const Fractions& f = kTiles[tile];
    int left = static_cast<int>(side * f.left);
    int top = static_cast<int>(side * f.top);
    return {left, top, static_cast<int>(side * f.right) - left, static_cast<int>(side * f.bottom) - top};
}

int ClockPictureCode(int tile, int n) {
    switch (tile) {
        case 0: return n == 60 ? 0x3C : 0x00;
        case 4: return n <= 15 ? n : n <= 59 ? 0x10 : 0x3C;
        case 5: return n <= 45 ? 0x00 : n;
        case 6: return n <= 15 ? 0x00 : n <= 31 ? n : n <= 59 ? 0x1F : 0x3C;
        case 7:
            if (n <= 30) return 0x00;
            if (n <= 49) return n;
            if (n == 50) return 0x31;
            if (n <= 55) return 0x33;
            if (n <= 59) return 0x38;
            return 0x3C;
        default: return 0x00;  // the left, right and bottom bands never change
    }
}

std::string ClockPictureName(int tile, int code) {
    char name[32];
    std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", tile, code);
    return name;
}

std::string ClockPictureFile(int tile, int code) {
    char name[32];
    std::snprintf(name, sizeof name, "std/clock_%d_%02X.bmp", tile, code);
    return name;
}

Raster RenderClockFace(int step) {
    // The dial's centre is the pixel corner where the four quarter tiles meet, so that no
    // pixel of a quarter tile reaches across the centre lines into a neighbour's sector.
    const TileRect lowerRight = ClockTileRect(7, kClockSide);
    const double cx = lowerRight.left, cy = lowerRight.top;
    const double eaten = (60 - step) * (2 * std::numbers::pi / 60);  // clockwise from twelve
    return Raster::Render(kClockSide, kClockSide, [=](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        const double r = std::hypot(dx, dy);
        // Knob on top, in the top band.
        if (std::abs(dx) <= 9 && y >= 4 && y <= 16) return kBody;
        if (r > kBodyRadius) return kBar;
        if (r > kFaceRadius || r <= kHubRadius) return kBody;
        double angle = std::atan2(dx, -dy);  // 0 at twelve, growing clockwise
        if (angle < 0) angle += 2 * std::numbers::pi;
        if (r >= kTickInner && r <= kTickOuter) {
            // A mark every five minutes: distance of the point from the nearest mark's ray.
            const double mark = std::round(angle / (std::numbers::pi / 6)) * (std::numbers::pi / 6);
            if (std::abs(r * std::sin(angle - mark)) <= kTickHalfWidth) return kBody;
        }
        if (r <= kSectorRadius && step > 0 && angle >= eaten) return kRemaining;
        return kFace;
    });
}

}  // namespace assets
