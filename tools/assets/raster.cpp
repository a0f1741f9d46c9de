/*
 * Turns a scene function into pixels and pixels into the bytes of a BMP file. Render stores the
 * rounded mean of its samples through Set, Crop copies a rectangle into a new raster, and BmpBytes
 * writes header and rows in file order. They share one row-major pixel vector sized at
 * construction. Coordinates are not checked here, so a crop has to lie inside its source.
 */
#include "raster.h"

namespace assets {

namespace {

constexpr int kSamples = 4;  // per axis

// Lowest byte first whatever the host's byte order, as BMP fields need: 54 in 4 bytes becomes 36
// 00 00 00 (hex).
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

Raster::Raster(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

Raster Raster::Render(int width, int height, const Scene& scene) {
    Raster out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    // Samples sit at the centres of a 4 x 4 grid: for x = 0 at 0.125, 0.375, 0.625
                    // and 0.875, never on a pixel border.
                    Rgb c = scene(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            constexpr int n = kSamples * kSamples;
            // Adding n / 2 rounds to nearest: a sum of 24 gives (24 + 8) / 16 = 2, not 1.
            out.Set(x, y, Rgb{static_cast<std::uint8_t>((r + n / 2) / n),
                              static_cast<std::uint8_t>((g + n / 2) / n),
                              static_cast<std::uint8_t>((b + n / 2) / n)});
        }
    }
    return out;
}

Raster Raster::Crop(int left, int top, int width, int height) const {
    Raster out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.Set(x, y, At(left + x, top + y));
    return out;
}

std::vector<std::uint8_t> Raster::BmpBytes() const {
    // BMP rows fill a multiple of four bytes: a width of 5 needs 15, padded to 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width_) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height_);
    const std::uint32_t headers = 14 + 40;
    std::vector<std::uint8_t> out;
    out.reserve(headers + imageSize);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    PutLe(out, headers + imageSize, 4);
    PutLe(out, 0, 4);
    PutLe(out, headers, 4);
    // BITMAPINFOHEADER: positive height = rows stored bottom-up; BI_RGB; 72 dpi.
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(width_), 4);
    PutLe(out, static_cast<std::uint32_t>(height_), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, imageSize, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            Rgb c = At(x, y);
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(width_) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace assets
