// Writes, or checks, the pictures of the module's archive: the clock's tiles and the
// loudspeaker. The pictures are kept in the repository; this program is how they were made,
// and its check mode tells whether the kept files are still what it makes.
//   make_pictures --write DIR   writes DIR/std/clock_<tile>_<code>.bmp and DIR/std/_glosnik.bmp
//   make_pictures --check DIR   exit 0 when every file in DIR is byte for byte what it makes
//   make_pictures --list        prints the archive entry names with their files
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "clock_face.h"
#include "loudspeaker.h"

namespace {

using assets::Raster;

struct Picture {
    std::string entry;  // archive entry name, Windows-1250 ("\xB3" is ł, "\x9C" is ś)
    std::string file;   // relative to the pictures folder
    Raster raster;
};

// Each tile picture is the face at its code's step cut to the tile. For the mosaic to show a
// whole face at every step, the face at step n cut to tile i must equal the face at
// code(i, n) cut to tile i: the face drawing has to change inside a tile only where the
// clock's code table changes that tile's picture. Checked here, pixel for pixel.
bool TilesMatchEveryStep(const std::vector<Raster>& faces) {
    bool ok = true;
    for (int n = 0; n < assets::kClockSteps; ++n) {
        for (int i = 0; i < assets::kClockTiles; ++i) {
            const auto t = assets::ClockTileRect(i, assets::kClockSide);
            const int code = assets::ClockPictureCode(i, n);
            if (faces[n].Crop(t.left, t.top, t.width, t.height) !=
                faces[code].Crop(t.left, t.top, t.width, t.height)) {
                std::fprintf(stderr, "step %d: tile %d differs from its picture %02X\n", n, i, code);
                ok = false;
            }
        }
    }
    return ok;
}

std::vector<Picture> MakePictures() {
    std::vector<Raster> faces;
    for (int n = 0; n < assets::kClockSteps; ++n) faces.push_back(assets::RenderClockFace(n));
    if (!TilesMatchEveryStep(faces)) return {};

    std::vector<Picture> pictures;
    for (int i = 0; i < assets::kClockTiles; ++i) {
        std::map<int, bool> codes;  // ordered, so the output order is fixed
        for (int n = 0; n < assets::kClockSteps; ++n) codes[assets::ClockPictureCode(i, n)] = true;
        const auto t = assets::ClockTileRect(i, assets::kClockSide);
        for (const auto& [code, unused] : codes)
            pictures.push_back({assets::ClockPictureName(i, code), assets::ClockPictureFile(i, code),
                                faces[code].Crop(t.left, t.top, t.width, t.height)});
    }
    pictures.push_back({"std\\_g\xB3o\x9Cnik.bmp", "std/_glosnik.bmp", assets::RenderLoudspeaker()});
    return pictures;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Usage() {
    std::fprintf(stderr, "usage: make_pictures --write DIR | --check DIR | --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view mode = argv[1];
    if ((mode == "--write" || mode == "--check") != (argc == 3) || (mode == "--list" && argc != 2))
        return Usage();

    const std::vector<Picture> pictures = MakePictures();
    if (pictures.empty()) return 1;

    if (mode == "--list") {
        for (const auto& p : pictures) std::printf("%s\t%s\n", p.entry.c_str(), p.file.c_str());
        return 0;
    }
    const std::filesystem::path dir = argv[2];
    if (mode == "--write") {
        for (const auto& p : pictures) {
            const auto path = dir / p.file;
            std::filesystem::create_directories(path.parent_path());
            const auto bytes = p.raster.BmpBytes();
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        std::printf("%zu pictures written to %s\n", pictures.size(), dir.string().c_str());
        return 0;
    }
    if (mode == "--check") {
        int stale = 0;
        for (const auto& p : pictures) {
            if (ReadFile(dir / p.file) != p.raster.BmpBytes()) {
                std::fprintf(stderr, "%s is missing or not what make_pictures makes\n", p.file.c_str());
                ++stale;
            }
        }
        if (stale) {
            std::fprintf(stderr, "%d of %zu pictures stale; run make_pictures --write\n", stale, pictures.size());
            return 1;
        }
        std::printf("%zu pictures up to date\n", pictures.size());
        return 0;
    }
    return Usage();
}
