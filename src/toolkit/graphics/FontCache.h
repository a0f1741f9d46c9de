// Opened fonts, shared by measuring and drawing.
//
// Faces are resolved once per name and style through fontconfig; each face file is read once
// and every size is opened from that copy in memory. Opened fonts stay cached per face, pixel
// size and style, because the fitting loops measure one text at every size from 1 up.
// Everything here runs on the loop's thread.
#pragma once

#include <SDL_ttf.h>

#include <cstddef>

#include "Graphics.h"

namespace fonts {

// Counters for benchmarks and tests that check the cache does its job.
struct CacheStats {
    std::size_t facesResolved = 0;  // fontconfig look-ups done
    std::size_t fontsOpened = 0;    // SDL_ttf fonts opened (a miss)
    std::size_t fontsCached = 0;    // fonts open right now
    std::size_t hits = 0;           // requests served from the cache
};
CacheStats Stats();
// Closes every cached font and forgets every face (the counters start again at 0).
void ClearCache();

// The em height in pixels a font is drawn at: the character height of a negative Height,
// the cell height of a positive one turned into an em height, the default 8 points for size 0.
int EmPixels(const TFont& font);

namespace detail {
// The SDL_ttf font for `font`, or null when no face could be opened. The pointer is valid
// until the next call into the cache.
TTF_Font* Open(const TFont& font);
}  // namespace detail

}  // namespace fonts
