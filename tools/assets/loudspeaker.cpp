#include "loudspeaker.h"

#include <cmath>
#include <numbers>

namespace assets {

namespace {

constexpr Rgb kBar{133, 170, 211};
constexpr Rgb kInk{44, 62, 80};

}  // namespace

Raster RenderLoudspeaker() {
    return Raster::Render(kLoudspeakerSide, kLoudspeakerSide, [](double x, double y) {
        // Magnet: a box on the left.
        if (x >= 30 && x <= 62 && y >= 74 && y <= 118) return kInk;
        // Cone: widens from the magnet to the right.
        if (x > 62 && x <= 104) {
            const double half = 22 + (x - 62) * (52.0 - 22) / (104 - 62);
            if (std::abs(y - 96) <= half) return kInk;
        }
        // Waves: three arcs around the cone's mouth, within 40 degrees of the horizontal.
        const double dx = x - 104, dy = y - 96;
        if (dx > 0 && std::abs(std::atan2(dy, dx)) <= 40 * std::numbers::pi / 180) {
            const double r = std::hypot(dx, dy);
            for (double wave : {22.0, 44.0, 66.0})
                if (std::abs(r - wave) <= 5) return kInk;
        }
        return kBar;
    });
}

}  // namespace assets
