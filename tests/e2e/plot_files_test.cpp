// A batch script draws a frame, a point marker, a line and a text and writes the picture as SVG
// and as Encapsulated PostScript; each file opens in its own tool (rsvg-convert, Ghostscript)
// and renders with the colours of the drawing where the script put them. The positions are
// read relative to the drawn frame, so that the page placement of the renderer does not matter.
//
// While the renderer refuses every device, no file can be written: the test is then skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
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

// The number of the attribute `name="..."` after `from` in an SVG text.
double svg_number(const std::string& svg, std::size_t from, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = svg.find(key, from);
  return at == std::string::npos ? -1.0 : std::stod(svg.substr(at + key.size()));
}

// A picture drawn without a fresh start carries the label block once, that of the model as it
// is when the picture is written, inside the view written: drawn into the model just opened,
// and after a change of the co-system (whose old block the picture must not keep beside the
// new one) and of the view.
TEST(PlotFiles, APictureWithoutAFreshStartCarriesOneLabelBlock) {
  if (!renderer_writes_svg()) GTEST_SKIP() << "the renderer writes no plot files yet";
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"opened",
       "new_model_force('shape', 'label block')\n"
       "cosys('cartesian')\n"
       "nc_line(0, 0, 100, 0, 4) nc_line(100, 0, 100, 80, 4)\n"
       "save_model('close')\n"
       "load_model('shape')\n"
       "adapt_window()\n"
       "draw_ndchns(0)\n"
       "save_metafile('opened.svg')\n"},
      {"switched",
       "new_model_force('shape', 'label block')\n"
       "cosys('cartesian')\n"
       "nc_line(0, 0, 100, 0, 4) nc_line(100, 0, 100, 80, 4)\n"
       "adapt_window()\n"
       "draw_ndchns(0)\n"
       "save_metafile('switched.svg')\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_file(dir.file("job.qsl"), c.script);
    const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
    ASSERT_EQ(result.status, 0) << c.name << read_file(dir.file("QUELM-QSL.log"));
    const std::string svg = read_file(dir.file(std::string(c.name) + ".svg"));
    auto copies = [&](const std::string& what) { return occurrences(svg, what); };
    EXPECT_EQ(copies("QUELM - DC"), 1) << c.name;
    EXPECT_EQ(copies("Version 8.4.0"), 1) << c.name;
    EXPECT_EQ(copies("Co-system: cartesian"), 1) << c.name;
    EXPECT_EQ(copies("Co-system: polar"), 0) << c.name;
    EXPECT_EQ(copies(">Y<"), 1) << c.name;
    // Where the written view shows it: the block's texts inside the picture.
    const double width = svg_number(svg, 0, "width"), height = svg_number(svg, 0, "height");
    for (const char* text : {">QUELM - DC<", ">Co-system: cartesian<", ">Y<"}) {
      const std::size_t at = svg.rfind("<text", svg.find(text));
      ASSERT_NE(at, std::string::npos) << c.name << text;
      const double x = svg_number(svg, at, "x"), y = svg_number(svg, at, "y");
      EXPECT_TRUE(x > 0 && x < width && y > 0 && y < height)
          << c.name << " " << text << " at " << x << ", " << y;
    }
  }
}

// The four numbers after `key` in the text (a PostScript bounding box).
std::vector<double> box_after(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return {};
  std::istringstream in(text.substr(at + key.size()));
  std::vector<double> box(4);
  for (double& v : box) in >> v;
  return in ? box : std::vector<double>{};
}

// A script's diagram in the upper left cell of a model picture, written as Encapsulated
// PostScript: the ink lies inside the declared bounding box (as Ghostscript measures it), the y
// tick labels stand whole left of the frame (not cut at the cell's edge, where a label "1.00"
// read "00"), and the co-system symbol, whose place the diagram takes, is left out of every
// format while the label block stays.
TEST(PlotFiles, ADiagramInTheUpperLeftCellIsWrittenWhole) {
  if (!renderer_writes_svg()) GTEST_SKIP() << "the renderer writes no plot files yet";
  if (!tool_present("gs")) GTEST_SKIP() << "no gs";
  ScratchDir dir;
  write_file(dir.file("job.qsl"),
             "new_model_force('cell', 'diagram')\n"
             "grf_clear()\n"
             "local x, y = {}, {}; for i = 1, 20 do x[i] = i; y[i] = math.sin(i / 3) end\n"
             "plot({x = x, y = y, pos = 1, xlabel = 'step', ylabel = 'sin'})\n"
             "save_metafile('cell.eps')\n"
             "save_metafile('cell.svg')\n");
  const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
  ASSERT_EQ(result.status, 0) << read_file(dir.file("QUELM-QSL.log"));
  const std::string eps = read_file(dir.file("cell.eps"));
  const std::string svg = read_file(dir.file("cell.svg"));
  for (const std::string* file : {&eps, &svg}) {
    EXPECT_EQ(file->find(">PHI<"), std::string::npos);
    EXPECT_EQ(file->find("(PHI)"), std::string::npos);
    EXPECT_NE(file->find("QUELM - DC"), std::string::npos);
  }

  const std::string in = "cd '" + dir.path().string() + "' && ";
  ASSERT_EQ(shell(in + "{ gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox cell.eps 2> bbox.txt; }"), 0);
  const std::vector<double> declared = box_after(eps, "%%BoundingBox:");
  const std::vector<double> inked = box_after(read_file(dir.file("bbox.txt")), "%%HiResBoundingBox:");
  ASSERT_EQ(declared.size(), 4u);
  ASSERT_EQ(inked.size(), 4u) << read_file(dir.file("bbox.txt"));
  EXPECT_GE(inked[0], declared[0]);
  EXPECT_GE(inked[1], declared[1]);
  EXPECT_LE(inked[2], declared[2]);
  EXPECT_LE(inked[3], declared[3]);

  ASSERT_EQ(shell(in + "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r60 -dEPSCrop "
                       "-sOutputFile=cell.ppm cell.eps"), 0);
  const Image image = read_ppm(dir.file("cell.ppm"));
  ASSERT_GT(image.width, 0);
  auto dark = [&](int x, int y) {
    const Image::Rgb c = image.at(x, y);
    return c.r < 100 && c.g < 100 && c.b < 100;
  };
  // The frame's left edge: the first column of the upper left quarter with a long dark run.
  const int w = image.width * 2 / 5, h = image.height / 2;
  int frame_x = -1, top = 0, bottom = 0;
  for (int x = 0; x < w && frame_x < 0; ++x) {
    int run = 0;
    for (int y = 0; y < h; ++y) {
      run = dark(x, y) ? run + 1 : 0;
      if (run > h / 4) {
        frame_x = x;
        bottom = y;
        top = y - run;
        while (bottom + 1 < h && dark(x, bottom + 1)) ++bottom;
        break;
      }
    }
  }
  ASSERT_GT(frame_x, 0);
  int frame_right = frame_x;
  for (int x = frame_x + 1; x < w; ++x)
    if (dark(x, top + 1) && dark(x, bottom - 1)) frame_right = x;
  int ink_x = frame_x;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < ink_x; ++x)
      if (dark(x, y)) ink_x = x;
  // "-1.00" is five characters of about a twentieth of the frame's width each.
  EXPECT_GT(static_cast<double>(frame_x - ink_x) / (frame_right - frame_x), 0.18)
      << frame_x << " " << ink_x << " " << frame_right;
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

// A model solved and saved by one batch run and opened by the next draws the same pictures:
// its mesh with the superelements filled, its flux lines and its colour plot are those the
// building run wrote, line for line; drawn straight after the opening, without a fresh start,
// the mesh picture holds every line of the built one.
TEST(PlotFiles, AModelOpenedFromItsFileDrawsThePicturesOfTheBuild) {
  if (!renderer_writes_svg()) GTEST_SKIP() << "the renderer writes no plot files yet";
  const std::string pictures =
      "adapt_window() draw_spels() draw_mesh_edge() save_metafile('mesh%.svg')\n"
      "field_lines('lines%.svg', 10)\n"
      "color_gradation(0, 0, 'tot', 'Babs', 0, 0, 'colours%.svg')\n";
  auto named = [&](const std::string& suffix) {
    std::string text = pictures;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at))
      text.replace(at, 1, suffix);
    return text;
  };
  ScratchDir dir;
  write_file(dir.file("build.qsl"),
             "exit_on_error = true\n"
             "new_model_force('block', 'opened picture')\n"
             "global_unit('mm') cosys('cartesian')\n"
             "nc_rec(0, 0, 20, 20, '----', 4) nc_rec(30, 0, 40, 20, '----', 4)\n"
             "nc_rec(-20, -20, 60, 40, '----', 6)\n"
             "create_mesh()\n"
             "def_mat_fm(10, 10, 'blue', 1000, 100)\n"
             "def_new_wdg(35, 10, 'red', 'coil', 10, 5, 'wi')\n"
             "def_bcond_vpo(-20, -20, 60, -20) def_bcond_vpo(60, -20, 60, 40)\n"
             "def_bcond_vpo(60, 40, -20, 40) def_bcond_vpo(-20, 40, -20, -20)\n"
             "calc_field_single()\n"
             "grf_clear()\n" +
                 named("") + "save_model('close')\n");
  write_file(dir.file("open.qsl"),
             "exit_on_error = true\nload_model('block')\ngrf_clear()\n" + named("_opened"));
  write_file(dir.file("straight.qsl"),
             "exit_on_error = true\nload_model('block')\n"
             "adapt_window() draw_spels() draw_mesh_edge() save_metafile('mesh_straight.svg')\n");
  for (const char* script : {"build.qsl", "open.qsl", "straight.qsl"}) {
    const RunResult result = run_quelm({"-b", script}, dir.path().string());
    ASSERT_EQ(result.status, 0) << script << read_file(dir.file("QUELM-QSL.log"));
  }
  for (const char* name : {"mesh", "lines", "colours"}) {
    const std::string built = read_file(dir.file(std::string(name) + ".svg"));
    const std::string opened = read_file(dir.file(std::string(name) + "_opened.svg"));
    EXPECT_GT(occurrences(built, "<line"), 80) << name;
    EXPECT_EQ(opened, built) << name;
  }
  // The lines of the built mesh picture, each found in the one drawn straight after opening.
  const std::string built = read_file(dir.file("mesh.svg"));
  const std::string straight = read_file(dir.file("mesh_straight.svg"));
  int missing = 0, lines = 0;
  for (std::size_t at = built.find("<line"); at != std::string::npos;
       at = built.find("<line", at + 1), ++lines)
    if (straight.find(built.substr(at, built.find('\n', at) - at)) == std::string::npos) ++missing;
  EXPECT_GT(lines, 300);
  EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace quelm::test
