#include "Picture.h"

#include <SDL.h>
#include <SDL_image.h>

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

}  // namespace

TBitmap::TBitmap(int width, int height, std::uint32_t fill)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

void TBitmap::LoadFromBmpMemory(const void* data, std::size_t size) {
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) throw EInvalidGraphic("empty bitmap data");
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
