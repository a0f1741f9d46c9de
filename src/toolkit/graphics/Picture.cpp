#include "Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "SystemServices.h"

namespace {

void CopySurface(SDL_Surface* loaded, int& w, int& h, std::vector<std::uint32_t>& pixels) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) throw EInvalidGraphic(SDL_GetError());
    std::vector<std::uint32_t> out(static_cast<std::size_t>(argb->w) * argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + argb->w, out.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
    }
    SDL_UnlockSurface(argb);
    w = argb->w;
    h = argb->h;
    SDL_FreeSurface(argb);
    pixels = std::move(out);
}

std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// SDL sizes its surface from the header before it reads a single pixel, so a few bytes of a
// hostile picture could ask for gigabytes. Refused up front: more than kMaxBmpPixels, and
// uncompressed rows that the data cannot hold (SDL would fail on those after allocating).
// The header is read as SDL reads it: every header but the 12-byte one in the Windows
// layout, and bytes past the end as zeros.
constexpr std::uint64_t kMaxBmpPixels = 1u << 25;  // 8192 x 4096: far beyond any screen picture

bool PlausibleBmp(const std::uint8_t* data, std::size_t size) {
    std::uint8_t p[64] = {};
    std::copy_n(data, std::min(size, sizeof p), p);
    if (p[0] != 'B' || p[1] != 'M') return true;  // SDL refuses it anyway
    std::uint64_t width, height;
    unsigned bpp;
    std::uint32_t compression = 0;
    if (Le32(p + 14) == 12) {  // OS/2 core header: 16-bit sizes
        width = p[18] | p[19] << 8;
        height = p[20] | p[21] << 8;
        bpp = p[24] | p[25] << 8;
    } else {
        const auto w = static_cast<std::int32_t>(Le32(p + 18));
        const auto h = static_cast<std::int32_t>(Le32(p + 22));
        width = static_cast<std::uint64_t>(w < 0 ? -static_cast<std::int64_t>(w) : w);
        height = static_cast<std::uint64_t>(h < 0 ? -static_cast<std::int64_t>(h) : h);
        bpp = p[28] | p[29] << 8;
        compression = Le32(p + 30);
    }
    if (width * height > kMaxBmpPixels) return false;
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (uncompressed && bpp > 0 && bpp <= 32) {
        const std::uint64_t stride = (width * bpp + 31) / 32 * 4;
        if (stride * height > size) return false;
    }
    return true;
}

}  // namespace

TBitmap::TBitmap(int width, int height, std::uint32_t fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

void TBitmap::LoadFromBmpMemory(const void* data, std::size_t size) {
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) throw EInvalidGraphic("empty bitmap data");
    if (!PlausibleBmp(static_cast<const std::uint8_t*>(data), size)) throw EInvalidGraphic("bitmap header beyond its data");
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) throw EInvalidGraphic(SDL_GetError());
    SDL_Surface* s = SDL_LoadBMP_RW(rw, 1);
    if (!s) throw EInvalidGraphic(SDL_GetError());
    CopySurface(s, width_, height_, pixels_);
}

void TBitmap::LoadFromFile(const AnsiString& path) {
    SDL_Surface* s = IMG_Load(SystemServices::NativePath(path).c_str());
    if (!s) throw EInvalidGraphic(IMG_GetError());
    CopySurface(s, width_, height_, pixels_);
}
