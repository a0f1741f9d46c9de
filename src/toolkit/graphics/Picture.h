// Pictures: a bitmap of 32-bit pixels and the picture holder that image controls show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "AnsiString.h"

class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height, std::uint32_t fill = 0xFF000000);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // Pixels as 0xAARRGGBB, row by row from the top.
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    std::vector<std::uint32_t>& Pixels() { return pixels_; }
    std::uint32_t Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    // Decoders; both throw EInvalidGraphic and leave the bitmap unchanged on failure.
    void LoadFromBmpMemory(const void* data, std::size_t size);  // BMP only, whatever the bytes claim
    void LoadFromFile(const AnsiString& path);                   // format by content: BMP, JPEG, PNG

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// What an image control holds. Replacing the bitmap replaces the picture.
class TPicture {
public:
    TPicture() : bitmap_(std::make_shared<TBitmap>()) {}
    TBitmap& Bitmap() { return *bitmap_; }
    const TBitmap& Bitmap() const { return *bitmap_; }
    void SetBitmap(std::shared_ptr<TBitmap> bitmap) { bitmap_ = bitmap ? std::move(bitmap) : std::make_shared<TBitmap>(); }
    // A fresh, empty bitmap.
    TBitmap& NewBitmap() { bitmap_ = std::make_shared<TBitmap>(); return *bitmap_; }
    int Width() const { return bitmap_->Width(); }
    int Height() const { return bitmap_->Height(); }

private:
    std::shared_ptr<TBitmap> bitmap_;
};
