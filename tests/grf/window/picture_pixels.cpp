/*
 * Decodes a PNG to RGBA pixels and counts the canvas pixels that differ from that picture laid at
 * an offset on a plain ground. A picture that fails to decode has no area, so the count then
 * compares the whole canvas with `around`.
 */
#include "picture_pixels.h"

#include <lodepng.h>

#include <cstdlib>

namespace quelm::grf {

DecodedPicture decode_picture(std::span<const unsigned char> png) {
  unsigned char* out = nullptr;
  unsigned w = 0, h = 0;
  DecodedPicture d;
  if (lodepng_decode32(&out, &w, &h, png.data(), png.size()) == 0 && out) {
    d.width = static_cast<int>(w);
    d.height = static_cast<int>(h);
    for (std::size_t k = 0; k < static_cast<std::size_t>(w) * h; ++k)
      d.pixels.push_back({out[4 * k], out[4 * k + 1], out[4 * k + 2], out[4 * k + 3]});
  }
  // Runs after success and failure alike; free accepts the null that `out` starts with.
  std::free(out);
  return d;
}

int misplaced_pixels(const platform::Canvas& canvas, const DecodedPicture& picture, int x, int y,
                     platform::Rgba around) {
  int n = 0;
  for (int j = 0; j < canvas.height(); ++j)
    for (int i = 0; i < canvas.width(); ++i) {
      const int pi = i - x, pj = j - y;
      const bool inside = pi >= 0 && pi < picture.width && pj >= 0 && pj < picture.height;
      const platform::Rgba want =
          inside ? picture.pixels[static_cast<std::size_t>(pj * picture.width + pi)] : around;
      n += canvas.pixel(i, j) != want;
    }
  return n;
}

}  // namespace quelm::grf
