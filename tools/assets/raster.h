// Pictures for the module's archive: a small RGB raster, filled from a scene function with
// supersampling, cut into parts and written as the 24-bit BMP that the module decodes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assets {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Colour of the scene at a point in pixel coordinates (x to the right, y downwards).
using Scene = std::function<Rgb(double x, double y)>;

class Raster {
public:
    Raster(int width, int height);

    // Each pixel is the mean of 4 x 4 samples of the scene, so edges come out smooth.
    static Raster Render(int width, int height, const Scene& scene);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void Set(int x, int y, Rgb c) { pixels_[static_cast<std::size_t>(y) * width_ + x] = c; }

    Raster Crop(int left, int top, int width, int height) const;
    bool operator==(const Raster&) const = default;

    // Uncompressed bottom-up 24-bit BMP with a BITMAPINFOHEADER: the plainest kind, which
    // every BMP decoder reads.
    std::vector<std::uint8_t> BmpBytes() const;

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

}  // namespace assets
