// The loudspeaker picture that the control bar can show beside its buttons.
#pragma once

#include "raster.h"

namespace assets {

constexpr int kLoudspeakerSide = 192;

// A loudspeaker with three sound waves, dark on the control bar's colour, square.
Raster RenderLoudspeaker();

}  // namespace assets
