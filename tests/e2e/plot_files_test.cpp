// A batch script draws a frame, a point marker, a line and a text and writes the picture as SVG
// and as Encapsulated PostScript; each file opens in its own tool (rsvg-convert, Ghostscript)
// and renders with the colours of the drawing where the script put them. The positions are
// read relative to the drawn frame, so that the page placement of the renderer does not matter.
//
// While the renderer refuses every device, no file can be written: the test is then skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_render.h"
#include "support/test_support.h"

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

// True when the renderer writes an SVG file of a picture with one line.
bool renderer_writes_svg() {
  ScratchDir dir;
  grf::g_init_f(0, "PROBE", dir.file("PROBE"));
  grf::g_create_picture("P");
  grf::g_create_segment("S");
  grf::g_move(-0.5f, -0.5f);
  grf::g_draw(0.5f, 0.5f);
  grf::g_close_segment();
  const std::vector<std::string> names = {"P"};
  const std::string file = dir.file("probe.svg");
  grf::g_render_pictures(names, "SVG", "NONE", 1, file, 10.0f, 10.0f);
  grf::g_close_library();
  return fs::exists(file);
}

bool tool_present(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// A binary PPM image (P6, 8 bits a channel), as Ghostscript writes it.
struct Image {
  int width = 0, height = 0;
  std::string pixels;

  struct Rgb {
    int r, g, b;
  };
  Rgb at(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x));
    return {static_cast<unsigned char>(pixels[i]), static_cast<unsigned char>(pixels[i + 1]),
            static_cast<unsigned char>(pixels[i + 2])};
  }
};

Image read_ppm(const std::string& path) {
  const std::string bytes = read_file(path);
  std::size_t pos = 0;
  auto token = [&] {
    for (;;) {
      while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
      if (pos < bytes.size() && bytes[pos] == '#') {
        pos = bytes.find('\n', pos);
        continue;
      }
      break;
    }
    const std::size_t start = pos;
    while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos]))) ++pos;
    return bytes.substr(start, pos - start);
  };
  Image image;
  if (token() != "P6") return image;
  image.width = std::stoi(token());
  image.height = std::stoi(token());
  token();  // the largest value, 255
  image.pixels = bytes.substr(pos + 1);
  if (image.pixels.size() < 3u * static_cast<std::size_t>(image.width * image.height)) image = {};
  return image;
}

enum class Colour { Red, Green, Blue, Other };

Colour classify(Image::Rgb c) {
  if (c.r > 150 && c.g < 100 && c.b < 100) return Colour::Red;
  if (c.g > 100 && c.r < 100 && c.b < 100) return Colour::Green;
  if (c.b > 150 && c.r < 100 && c.g < 180) return Colour::Blue;
  return Colour::Other;
}

// The box of the green pixels: the frame that the script drew around its scene.
struct Box {
  int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
};

Box green_box(const Image& image) {
  Box b;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (classify(image.at(x, y)) != Colour::Green) continue;
      b.x0 = std::min(b.x0, x);
      b.x1 = std::max(b.x1, x);
      b.y0 = std::min(b.y0, y);
      b.y1 = std::max(b.y1, y);
    }
  return b;
}

// Whether a pixel of the colour lies near the scene point (fractions of the frame, y upwards).
bool colour_near(const Image& image, const Box& frame, double fx, double fy, Colour colour) {
  const int cx = frame.x0 + static_cast<int>(fx * (frame.x1 - frame.x0));
  const int cy = frame.y1 - static_cast<int>(fy * (frame.y1 - frame.y0));
  const int radius = std::max(3, (frame.x1 - frame.x0) / 25);
  for (int y = std::max(0, cy - radius); y <= std::min(image.height - 1, cy + radius); ++y)
    for (int x = std::max(0, cx - radius); x <= std::min(image.width - 1, cx + radius); ++x)
      if (classify(image.at(x, y)) == colour) return true;
  return false;
}

// The scene: a green frame of 100 by 80 mm, a red cross of two lines at (25, 40), a point
// marker at (50, 40), a blue line through (75, 40), a text; nothing near (50, 15).
constexpr const char* kScript =
    "new_model('drawing', 'plot files')\n"
    "nc_line(0, 0, 100, 0, 4) nc_line(100, 0, 100, 80, 4)\n"
    "nc_line(100, 80, 0, 80, 4) nc_line(0, 80, 0, 0, 4)\n"
    "adapt_window()\n"
    "line(0, 0, 100, 0, 'green') line(100, 0, 100, 80, 'green')\n"
    "line(100, 80, 0, 80, 'green') line(0, 80, 0, 0, 'green')\n"
    "line(20, 35, 30, 45, 'red') line(20, 45, 30, 35, 'red')\n"
    "point(50, 40, 'red', 'x')\n"
    "line(60, 20, 90, 60, 'blue')\n"
    "text(40, 70, 'QUELM', 'black', 2)\n"
    "save_metafile('a.svg')\n"
    "save_metafile('a.eps')\n";

void expect_scene(const Image& image, const std::string& what) {
  ASSERT_GT(image.width, 0) << what;
  const Box frame = green_box(image);
  ASSERT_GT(frame.x1 - frame.x0, 20) << what;
  ASSERT_GT(frame.y1 - frame.y0, 16) << what;
  EXPECT_TRUE(colour_near(image, frame, 0.25, 0.5, Colour::Red)) << what;
  EXPECT_TRUE(colour_near(image, frame, 0.75, 0.5, Colour::Blue)) << what;
  EXPECT_FALSE(colour_near(image, frame, 0.5, 0.19, Colour::Red)) << what;
  EXPECT_FALSE(colour_near(image, frame, 0.5, 0.19, Colour::Blue)) << what;
}

TEST(PlotFiles, ABatchScriptWritesSvgAndEpsThatRenderWithItsColours) {
  if (!renderer_writes_svg()) GTEST_SKIP() << "the renderer writes no plot files yet";
  if (!tool_present("rsvg-convert") || !tool_present("gs")) GTEST_SKIP() << "no rsvg-convert or gs";
  ScratchDir dir;
  write_file(dir.file("job.qsl"), kScript);
  const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
  ASSERT_EQ(result.status, 0) << read_file(dir.file("QUELM-QSL.log"));
  ASSERT_TRUE(fs::exists(dir.file("a.svg")));
  ASSERT_TRUE(fs::exists(dir.file("a.eps")));
  EXPECT_NE(read_file(dir.file("a.svg")).find("QUELM"), std::string::npos);
  EXPECT_NE(read_file(dir.file("a.eps")).find("QUELM"), std::string::npos);

  const std::string in = "cd '" + dir.path().string() + "' && ";
  const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r60 ";
  ASSERT_EQ(shell(in + "rsvg-convert -f pdf -o a_svg.pdf a.svg"), 0);
  ASSERT_EQ(shell(in + gs + "-sOutputFile=a_svg.ppm a_svg.pdf"), 0);
  expect_scene(read_ppm(dir.file("a_svg.ppm")), "a.svg");
  ASSERT_EQ(shell(in + gs + "-dEPSCrop -sOutputFile=a_eps.ppm a.eps"), 0);
  expect_scene(read_ppm(dir.file("a_eps.ppm")), "a.eps");
}


// A batch script clears the picture and writes it: the written picture carries the axes symbol
// and the label block that the fresh start drew.
TEST(PlotFiles, ABatchPictureCarriesTheAxesSymbolAndTheLabelBlock) {
  if (!renderer_writes_svg()) GTEST_SKIP() << "the renderer writes no plot files yet";
  ScratchDir dir;
  write_file(dir.file("job.qsl"),
             "new_model('labels', 'label block')\n"
             "nc_line(0, 0, 100, 0, 4) nc_line(100, 0, 100, 80, 4)\n"
             "adapt_window()\n"
             "grf_clear()\n"
             "draw_ndchns(0)\n"
             "save_metafile('labels.svg')\n");
  const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
  ASSERT_EQ(result.status, 0) << read_file(dir.file("QUELM-QSL.log"));
  ASSERT_TRUE(fs::exists(dir.file("labels.svg")));
  const std::string svg = read_file(dir.file("labels.svg"));
  // A new model is in the polar co-system: the symbol is labelled R and PHI. Without movement
  // data its status lines are the current of its windings (none) and the linearity.
  for (const char* text : {"QUELM - DC", "Version 8.4.0", "Co-system: polar", "Current  : 0 [A]", "Linear",
                           ">R<", ">PHI<"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
}

// The C-core of the example, built and meshed by a batch script, its superelements filled and
// its mesh drawn, written as SVG and Encapsulated PostScript: inside the steel of the left leg
// the picture shows the steel's colour (4, blue), in the coil inside the window the coil's.
TEST(PlotFiles, ABatchScriptDrawsTheMeshedCoreIntoSvgAndEps) {
  if (!tool_present("rsvg-convert") || !tool_present("gs")) GTEST_SKIP() << "no rsvg-convert or gs";
  ScratchDir dir;
  const std::string examples = std::string(QUELM_SOURCE_DIR) + "/examples/";
  fs::copy_file(examples + "M330.MC", dir.file("M330.MC"));
  write_file(dir.file("core.qsl"),
             "exit_on_error = true\n"
             "new_model_force('core', 'C-core picture')\n"
             "global_unit('mm') cosys('cartesian') ndt(4)\n"
             "nc_line(0, 0, 100, 0, 0) nc_line_cont(100, 49, 0) nc_line_cont(80, 49, 0)\n"
             "nc_line_cont(80, 20, 0) nc_line_cont(20, 20, 0) nc_line_cont(20, 80, 0)\n"
             "nc_line_cont(80, 80, 0) nc_line_cont(80, 51, 0) nc_line_cont(100, 51, 0)\n"
             "nc_line_cont(100, 100, 0) nc_line_cont(0, 100, 0) nc_line_cont(0, 0, 0)\n"
             "nc_line(80, 49, 80, 51, 0) nc_line(100, 49, 100, 51, 0)\n"
             "nc_rec(22, 30, 32, 70, '----', 0) nc_rec(-12, 30, -2, 70, '----', 0)\n"
             "nc_rec(-50, -50, 150, 150, '----', 0)\n"
             "create_mesh()\n"
             "def_mat_fm_nlin(10, 50, 4, 'M330.MC', 100)\n"
             "def_new_wdg(27, 50, 'red', 'coil', 100, 12, 'wi')\n"
             "add_to_wdg(-7, 50, 'wsamekey', 'wo', 'wser')\n"
             "adapt_window()\n"
             "draw_spels()\n"
             "draw_mesh_edge()\n"
             "line(-50, -50, 150, -50, 'green') line(150, -50, 150, 150, 'green')\n"
             "line(150, 150, -50, 150, 'green') line(-50, 150, -50, -50, 'green')\n"
             "save_metafile('core.svg')\n"
             "save_metafile('core.eps')\n");
  const RunResult result = run_quelm({"-b", "core.qsl"}, dir.path().string());
  ASSERT_EQ(result.status, 0) << read_file(dir.file("QUELM-QSL.log"));
  ASSERT_TRUE(fs::exists(dir.file("core.svg")));
  ASSERT_TRUE(fs::exists(dir.file("core.eps")));

  const std::string in = "cd '" + dir.path().string() + "' && ";
  const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r60 ";
  ASSERT_EQ(shell(in + "rsvg-convert -f pdf -o core_svg.pdf core.svg"), 0);
  ASSERT_EQ(shell(in + gs + "-sOutputFile=core_svg.ppm core_svg.pdf"), 0);
  ASSERT_EQ(shell(in + gs + "-dEPSCrop -sOutputFile=core_eps.ppm core.eps"), 0);
  for (const char* name : {"core_svg.ppm", "core_eps.ppm"}) {
    const Image image = read_ppm(dir.file(name));
    ASSERT_GT(image.width, 0) << name;
    const Box frame = green_box(image);
    ASSERT_GT(frame.x1 - frame.x0, 20) << name;
    // The air box spans -50 .. 150 mm both ways: the left leg's middle (10, 50) mm lies at 0.3,
    // 0.5 of the frame; the inner coil side's (27, 50) at 0.385, 0.5.
    EXPECT_TRUE(colour_near(image, frame, 0.3, 0.5, Colour::Blue)) << name;
    EXPECT_TRUE(colour_near(image, frame, 0.385, 0.5, Colour::Red)) << name;
  }
}

}  // namespace
}  // namespace quelm::test
