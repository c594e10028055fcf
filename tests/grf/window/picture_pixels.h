// Checks of a preview picture on a canvas: the picture decoded on its own, and the pixels of a
// canvas that do not show it at its place.
#pragma once

#include <span>
#include <vector>

#include "platform/rgba_canvas.h"

namespace quelm::grf {

struct DecodedPicture {
  int width = 0, height = 0;  // 0 when the data does not decode
  std::vector<platform::Rgba> pixels;
};

DecodedPicture decode_picture(std::span<const unsigned char> png);

// The pixels of the canvas that differ from the picture placed with its top-left corner at (x, y),
// or outside the picture from `around`. Lock the canvas's mutex around the call.
int misplaced_pixels(const platform::Canvas& canvas, const DecodedPicture& picture, int x, int y,
                     platform::Rgba around);

}  // namespace quelm::grf
