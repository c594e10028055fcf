#include "platform/rgba_canvas.h"

#include <algorithm>

namespace quelm::platform {

PixelRect PixelRect::joined(const PixelRect& other) const {
  if (empty()) return other;
  if (other.empty()) return *this;
  return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
          std::max(y1, other.y1)};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void Canvas::span(int y, int x0, int x1, Rgba colour) {
  if (y < 0 || y >= height_) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, width_ - 1);
  if (x0 > x1) return;
  std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(index(x0, y)),
            pixels_.begin() + static_cast<std::ptrdiff_t>(index(x1, y)) + 1, colour);
  touch(PixelRect{x0, y, x1 + 1, y + 1});
}

void Canvas::fill(Rgba colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
  touch(PixelRect{0, 0, width_, height_});
}

void Canvas::copy_in(int x, int y, int w, int h, const std::uint8_t* rgba) {
  const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
  const int y0 = std::max(y, 0), y1 = std::min(y + h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int j = y0; j < y1; ++j) {
    const std::uint8_t* from =
        rgba + (static_cast<std::size_t>(j - y) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(x0 - x)) * 4;
    for (int i = x0; i < x1; ++i, from += 4)
      pixels_[index(i, j)] = {from[0], from[1], from[2], from[3]};
  }
  touch(PixelRect{x0, y0, x1, y1});
}

PixelRect Canvas::take_changed() {
  PixelRect r = changed_;
  changed_ = PixelRect{};
  return r;
}

}  // namespace quelm::platform
