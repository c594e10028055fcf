// An RGBA pixel buffer: the off-screen picture that the graphics window shows. The drawing
// thread writes it and the window thread copies from it; both hold its mutex meanwhile.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace quelm::platform {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

// A rectangle of pixels, x0 and y0 included, x1 and y1 excluded.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  // The smallest rectangle holding both.
  PixelRect joined(const PixelRect& other) const;
  bool operator==(const PixelRect&) const = default;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill);

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba pixel(int x, int y) const { return pixels_[index(x, y)]; }
  const Rgba* row(int y) const { return &pixels_[index(0, y)]; }

  // Writes one pixel; points outside the buffer are left out.
  void put(int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[index(x, y)] = colour;
    touch(PixelRect{x, y, x + 1, y + 1});
  }
  // Pixels x0 .. x1 (both included) of row y, cut to the buffer.
  void span(int y, int x0, int x1, Rgba colour);
  void fill(Rgba colour);
  // Copies a picture of w by h pixels, 4 bytes each (red, green, blue, alpha; rows from the
  // top), with its top-left corner at (x, y), alpha included and not blended; what falls
  // outside the buffer is left out.
  void copy_in(int x, int y, int w, int h, const std::uint8_t* rgba);

  // The part of the buffer changed since the last `take_changed` (and forgets it).
  PixelRect take_changed();
  // Guards the pixels between the drawing thread and the window thread.
  std::mutex& mutex() const { return mutex_; }

 private:
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }
  void touch(const PixelRect& r) { changed_ = changed_.joined(r); }

  int width_;
  int height_;
  std::vector<Rgba> pixels_;
  PixelRect changed_;
  mutable std::mutex mutex_;
};

}  // namespace quelm::platform
