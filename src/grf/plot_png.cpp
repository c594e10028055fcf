/*
 * Draws a stored picture through the ordinary screen drawing calls, but into an off-screen window
 * whose pixels are then encoded as PNG and written to disk. The device class swaps the installed
 * device and the switched-off flag in its constructor and swaps them back in its destructor, so
 * the exchange lasts as long as the inner block of the render function. The pixels are copied out
 * inside that block, while the window still exists. Encoding and file errors are reported after
 * the screen device is back.
 */
#include "grf/plot_png.h"

#include <lodepng.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "grf/window/gd_window.h"
#include "io/files/file_replace.h"
#include "io/units/write_checks.h"

namespace quelm::grf {

namespace {

// The off-screen device in place of the screen device for as long as it lives.
class OffscreenDevice {
 public:
  // The raw pointer is taken before the window is handed to `gd_install`, which returns the device
  // installed until then; `screen_` keeps that one for the destructor.
  OffscreenDevice() {
    auto device = std::make_unique<GdWindow>(GdWindow::Options{});
    window_ = device.get();
    GdState& s = gd_state();
    switched_off_ = s.switched_off;
    s.switched_off = false;
    screen_ = gd_install(std::move(device));
    float aspect = 0.0f;
    gd_init(aspect);
  }
  ~OffscreenDevice() {
    gd_install(std::move(screen_));
    gd_state().switched_off = switched_off_;
  }
  OffscreenDevice(const OffscreenDevice&) = delete;
  OffscreenDevice& operator=(const OffscreenDevice&) = delete;

  // The canvas as red, green, blue and alpha bytes, rows from the top.
  std::vector<unsigned char> pixels(unsigned& width, unsigned& height) const {
    const platform::Canvas& c = *window_->canvas();
    // One lock is held over the size and all rows, so both belong to the same canvas.
    std::lock_guard lock(c.mutex());
    width = static_cast<unsigned>(c.width());
    height = static_cast<unsigned>(c.height());
    std::vector<unsigned char> out;
    out.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < c.height(); ++y) {
      const platform::Rgba* row = c.row(y);
      for (int x = 0; x < c.width(); ++x)
        out.insert(out.end(), {row[x].r, row[x].g, row[x].b, row[x].a});
    }
    return out;
  }

 private:
  GdWindow* window_ = nullptr;
  std::unique_ptr<GdDevice> screen_;
  bool switched_off_ = false;
};

// Writes the bytes to the file; empty, or the reason with the file's name.
std::string write_bytes(const std::string& path, const std::string& shown, const unsigned char* data,
                        std::size_t size) {
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (fp == nullptr) return io::file_failure("cannot open outputfile", shown, errno);
  int error = io::checked_write(fp, shown, data, size) == size ? 0 : errno;
  // The file is closed after a failed write too, and the first error is kept. Buffered bytes may
  // reach the disk only here, so a full disk can show up first in `fclose`.
  if (std::fclose(fp) != 0 && error == 0) error = errno;
  return error == 0 ? std::string() : io::file_failure("cannot write outputfile", shown, error);
}

}  // namespace

void g_render_png(std::string_view picture, const std::string& file) {
  GrfState& g = grf_state();
  if (g.segment_open) g_close_segment();
  if (pic_index(picture) == -2) {
    g_lib_error(kErrPictureNotFound);
    return;
  }
  std::vector<unsigned char> rgba;
  unsigned width = 0, height = 0;
  {
    OffscreenDevice device;
    gd_set_viewport(g.viewport[0], g.viewport[1], g.viewport[2], g.viewport[3]);
    gd_set_window(g.mapping[0], g.mapping[1], g.mapping[2], g.mapping[3]);
    gd_background(view().background_colour);
    gd_clear();
    g_draw_picture(1);
    rgba = device.pixels(width, height);
  }
  unsigned char* png = nullptr;
  std::size_t size = 0;
  const unsigned error = lodepng_encode32(&png, &size, rgba.data(), width, height);
  // The encoder allocates with malloc, hence `free`; ownership is taken before the error test so
  // that the early return releases the buffer as well.
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(png, &std::free);
  if (error != 0) {
    g_lib_error(kErrOutputOpen, "cannot encode the PNG image " + file + ": " + lodepng_error_text(error));
    return;
  }
  // As the plot files: a new file beside the target that takes its place when written whole.
  io::FileReplacement out(file, ".rendering");
  std::string failure = write_bytes(out.written(), file, png, size);
  if (failure.empty()) failure = out.commit();
  else out.abandon();
  if (!failure.empty()) g_lib_error(kErrOutputOpen, failure);
}

}  // namespace quelm::grf
