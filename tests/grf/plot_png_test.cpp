// A picture written as a PNG file: read back with the decoder, it holds the picture's pixels as
// the screen shows them on the view's background; the screen device is untouched, and a
// picture that is not there writes no file.
#include "grf/plot_png.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_render.h"
#include "grf/view_state.h"
#include "grf/window/gd_colour_table.h"

namespace quelm::grf::plot_png_test {
namespace {

struct Decoded {
  unsigned error = 1, width = 0, height = 0;
  std::vector<unsigned char> rgba;
  platform::Rgba at(unsigned x, unsigned y) const {
    const std::size_t k = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[k], rgba[k + 1], rgba[k + 2], rgba[k + 3]};
  }
};

Decoded decode(const std::string& file) {
  Decoded d;
  unsigned char* pixels = nullptr;
  d.error = lodepng_decode32_file(&pixels, &d.width, &d.height, file.c_str());
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(pixels, &std::free);
  if (d.error == 0) d.rgba.assign(pixels, pixels + static_cast<std::size_t>(d.width) * d.height * 4);
  return d;
}

class PlotPng : public test::KernelTest {
 protected:
  std::string file(const std::string& name) { return io::run_scratch_dir() + name; }
};

TEST_F(PlotPng, ThePictureIsWrittenAsTheScreenShowsItOnTheBackground) {
  view().background_colour = kGdWhite;
  g_create_picture("PLOT");
  g_create_segment("S");
  g_window(0.0f, 1.0f, 0.0f, 1.0f);
  g_polygattr(0, 1, 4, 1);
  const std::vector<float> x{0.25f, 0.75f, 0.75f, 0.25f}, y{0.25f, 0.25f, 0.75f, 0.75f};
  g_fill_polygone(x.data(), y.data(), 4);
  g_close_segment();
  calls.clear();
  const GdDevice* screen = gd_state().device.get();

  const std::string path = file("picture.png");
  g_render_pictures(std::vector<std::string>{"PLOT"}, "PNG", "A4", 1, path, 10.0f, 10.0f);
  EXPECT_EQ(grf_state().lib_errors, 0);
  const Decoded d = decode(path);
  ASSERT_EQ(d.error, 0u) << lodepng_error_text(d.error);
  EXPECT_EQ(d.width, static_cast<unsigned>(kPngWidth));
  EXPECT_EQ(d.height, static_cast<unsigned>(kPngHeight));
  // The window 0 .. 1 fills the square viewport -1 .. 1 at the left of the 4:3 canvas: its
  // centre is pixel (384, 384).
  EXPECT_EQ(d.at(384, 384), kGdColours[4]);
  EXPECT_EQ(d.at(1000, 10), kGdColours[kGdWhite]);
  EXPECT_EQ(d.at(100, 100), kGdColours[kGdWhite]);
  // The screen device saw nothing of it and is still the one installed.
  EXPECT_TRUE(test::logged_calls(calls, "fill").empty());
  EXPECT_EQ(gd_state().device.get(), screen);
}

TEST_F(PlotPng, APictureThatIsNotThereWritesNoFile) {
  const std::string path = file("missing.png");
  g_render_png("NOWHERE", path);
  EXPECT_EQ(grf_state().last_lib_error, kErrPictureNotFound);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PlotPng, AFileThatCannotBeWrittenIsReported) {
  g_create_picture("PLOT");
  g_render_png("PLOT", file("no_such_dir/p.png"));
  EXPECT_EQ(grf_state().last_lib_error, kErrOutputOpen);
}

}  // namespace
}  // namespace quelm::grf::plot_png_test
