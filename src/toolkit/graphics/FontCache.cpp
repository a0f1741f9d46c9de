#include "FontCache.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>


namespace {

constexpr int kDefaultPoints = 8;       // what a size of 0 draws at
constexpr int kMaxEmPixels = 2000;      // beyond this FreeType only burns memory
constexpr std::size_t kMaxOpenFonts = 512;

// Classic dialog faces that no Linux system has; their widths are close to Arial's, so they
// fall back on Arial's metric-compatible face before fontconfig's default sans (which runs
// noticeably wider and would crowd layouts made for them).
bool IsClassicUiFace(const std::string& lowerName) {
    static const char* const kNames[] = {"ms sans serif", "ms shell dlg", "ms shell dlg 2", "microsoft sans serif", "tahoma"};
    for (const char* n : kNames)
        if (lowerName == n) return true;
    return false;
}

struct Face {
    std::string path;
    int index = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // the file, read once
    double emPerCell = 0;                                   // for positive heights; 0 = not known yet
};

struct OpenKey {
    int face;
    int em;
    int style;
    bool operator==(const OpenKey&) const = default;
};
struct OpenKeyHash {
    std::size_t operator()(const OpenKey& k) const noexcept {
        return (static_cast<std::size_t>(k.face) * 1000003u) ^ (static_cast<std::size_t>(k.em) << 4) ^ static_cast<std::size_t>(k.style);
    }
};
struct OpenFont {
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
};

class Cache {
public:
    ~Cache() { Clear(); }

    void Clear() {
        for (auto& [key, f] : open_) TTF_CloseFont(f.font);
        open_.clear();
        faces_.clear();
        faceIds_.clear();
        files_.clear();
        stats_ = {};
    }

    // Face index for a name and the bold/italic bits, or -1 when fontconfig finds nothing usable.
    int FaceId(const AnsiString& name, TFontStyles style) {
        std::string lower = name.LowerCase().ToUtf8();
        std::string key = lower;
        key += '\0';
        key += static_cast<char>('0' + (style & (fsBold | fsItalic)));
        if (auto it = faceIds_.find(key); it != faceIds_.end()) return it->second;
        int id = -1;
        Face face;
        if (Resolve(name.ToUtf8(), IsClassicUiFace(lower), style, face)) {
            face.bytes = ReadFile(face.path);
            if (face.bytes) {
                id = static_cast<int>(faces_.size());
                faces_.push_back(std::move(face));
            }
        }
        ++stats_.facesResolved;
        faceIds_.emplace(std::move(key), id);
        return id;
    }

    const Face* FaceAt(int id) const { return id >= 0 ? &faces_[static_cast<std::size_t>(id)] : nullptr; }

    TTF_Font* Get(int faceId, int em, int style) {
        if (faceId < 0) return nullptr;
        OpenKey key{faceId, em, style};
        ++clock_;
        if (auto it = open_.find(key); it != open_.end()) {
            ++stats_.hits;
            it->second.lastUse = clock_;
            return it->second.font;
        }
        const Face& face = faces_[static_cast<std::size_t>(faceId)];
        SDL_RWops* rw = SDL_RWFromConstMem(face.bytes->data(), static_cast<int>(face.bytes->size()));
        if (!rw) return nullptr;
        // 72 dpi makes the point size the em height in pixels, which is how the fonts are keyed.
        TTF_Font* f = TTF_OpenFontIndexDPIRW(rw, 1, em, face.index, 72, 72);
        if (!f) return nullptr;
        // Text widths follow the plain advance widths, as the layouts were made for.
        TTF_SetFontKerning(f, 0);
        TTF_SetFontStyle(f, style);
        ++stats_.fontsOpened;
        if (open_.size() >= kMaxOpenFonts) EvictOldest();
        open_.emplace(key, OpenFont{f, clock_});
        return f;
    }

    // Em pixels per pixel of cell height (ascent + descent), measured once per face.
    double EmPerCell(int faceId) {
        Face& face = faces_[static_cast<std::size_t>(faceId)];
        if (face.emPerCell == 0) {
            constexpr int kProbe = 200;
            TTF_Font* f = Get(faceId, kProbe, TTF_STYLE_NORMAL);
            int cell = f ? TTF_FontHeight(f) : 0;
            face.emPerCell = cell > 0 ? static_cast<double>(kProbe) / cell : 1.0;
        }
        return face.emPerCell;
    }

    fonts::CacheStats Stats() const {
        fonts::CacheStats s = stats_;
        s.fontsCached = open_.size();
        return s;
    }

private:
    static bool Resolve(const std::string& family, bool classicUi, TFontStyles style, Face& out) {
        static const bool ready = [] {
            if (FcInit() != FcTrue) return false;
            // Gives fontconfig's configuration back at exit, so leak checkers see a clean end.
            std::atexit(FcFini);
            return true;
        }();
        if (!ready) return false;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return false;
        // Built field by field rather than parsed, so no character of a face name can be read
        // as pattern syntax.
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        if (classicUi) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Arial"));
        FcPatternAddInteger(pattern, FC_WEIGHT, (style & fsBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, (style & fsItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        bool found = false;
        if (set) {
            // The best match that SDL_ttf draws well: outline TrueType or CFF first, any other
            // scalable face only when there is nothing else; bitmap faces never.
            for (int pass = 0; pass < 2 && !found; ++pass) {
                for (int i = 0; i < set->nfont && !found; ++i) {
                    FcPattern* font = set->fonts[i];
                    FcBool scalable = FcFalse;
                    FcChar8* file = nullptr;
                    FcChar8* format = nullptr;
                    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
                    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
                    bool outline = FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch && format &&
                                   (std::string(reinterpret_cast<char*>(format)) == "TrueType" ||
                                    std::string(reinterpret_cast<char*>(format)) == "CFF");
                    if (pass == 0 && !outline) continue;
                    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
                    FcPatternGetInteger(font, FC_INDEX, 0, &index);
                    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
                    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
                    out.path = reinterpret_cast<char*>(file);
                    out.index = index;
                    // A family without a bold or italic face gets the style drawn by SDL_ttf.
                    out.syntheticBold = (style & fsBold) && weight < FC_WEIGHT_DEMIBOLD;
                    out.syntheticItalic = (style & fsItalic) && slant == FC_SLANT_ROMAN;
                    found = true;
                }
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(pattern);
        return found;
    }

    std::shared_ptr<const std::vector<std::uint8_t>> ReadFile(const std::string& path) {
        if (auto it = files_.find(path); it != files_.end()) return it->second;
        std::ifstream in(path, std::ios::binary);
        if (!in) return nullptr;
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes->empty() || bytes->size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
        files_.emplace(path, bytes);
        return bytes;
    }

    void EvictOldest() {
        auto oldest = open_.begin();
        for (auto it = open_.begin(); it != open_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        TTF_CloseFont(oldest->second.font);
        open_.erase(oldest);
    }

    std::vector<Face> faces_;
    std::unordered_map<std::string, int> faceIds_;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> files_;
    std::unordered_map<OpenKey, OpenFont, OpenKeyHash> open_;
    std::uint64_t clock_ = 0;
    fonts::CacheStats stats_;
};

bool EnsureTtf() {
    // SDL_ttf needs no video, so fonts work on machines with no display.
    static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}

Cache& TheCache() {
    // Never destroyed: fonts may still be asked for from other static destructors, and
    // TTF_Quit order at exit is not ours to decide.
    static Cache* cache = new Cache;
    return *cache;
}

int StyleBits(const Face& face, TFontStyles style) {
    int bits = TTF_STYLE_NORMAL;
    if (face.syntheticBold) bits |= TTF_STYLE_BOLD;
    if (face.syntheticItalic) bits |= TTF_STYLE_ITALIC;
    if (style & fsUnderline) bits |= TTF_STYLE_UNDERLINE;
    if (style & fsStrikeOut) bits |= TTF_STYLE_STRIKETHROUGH;
    return bits;
}

int EmFor(Cache& cache, int faceId, const TFont& font) {
    int height = font.Height();
    double em;
    if (font.Size() == 0)
        em = std::lround(kDefaultPoints * font.PixelsPerInch() / 72.0);
    else if (height < 0)
        em = -height;
    else
        em = std::lround(height * (faceId >= 0 ? cache.EmPerCell(faceId) : 1.0));
    if (em < 1) em = 1;
    if (em > kMaxEmPixels) em = kMaxEmPixels;
    return static_cast<int>(em);
}

}  // namespace

namespace fonts {

CacheStats Stats() { return TheCache().Stats(); }
void ClearCache() { TheCache().Clear(); }

int EmPixels(const TFont& font) {
    Cache& cache = TheCache();
    int faceId = font.Height() > 0 && EnsureTtf() ? cache.FaceId(font.Name(), font.Style()) : -1;
    return EmFor(cache, faceId, font);
}

std::string ResolveFace(const AnsiString& name, TFontStyles style) {
    Cache& cache = TheCache();
    const Face* face = cache.FaceAt(cache.FaceId(name, style));
    return face ? face->path : std::string();
}

namespace detail {
TTF_Font* Open(const TFont& font) {
    if (!EnsureTtf()) return nullptr;
    Cache& cache = TheCache();
    int faceId = cache.FaceId(font.Name(), font.Style());
    const Face* face = cache.FaceAt(faceId);
    if (!face) return nullptr;
    int bits = StyleBits(*face, font.Style());
    return cache.Get(faceId, EmFor(cache, faceId, font), bits);
}
}  // namespace detail

}  // namespace fonts
