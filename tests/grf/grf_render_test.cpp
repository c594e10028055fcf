// Rendering pictures to PostScript, HPGL and SVG files: the reference PostScript file, the
// lines that each device writes for its records, the refusals, and the files opened by the
// tools that read them.
#include "grf/grf_render.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/plot_drivers.h"
#include "support/test_support.h"

namespace quelm::grf {
namespace {

using quelm::test::file_difference;
using quelm::test::read_file;
using quelm::test::write_file;

bool have_tool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Whether the lines hold `wanted` one after another.
bool holds_run(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  for (std::size_t i = 0; i + wanted.size() <= lines.size(); ++i)
    if (std::equal(wanted.begin(), wanted.end(), lines.begin() + static_cast<long>(i))) return true;
  return false;
}

class Render : public test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf_state().aspect = 1.0f;
    g_window(0.0f, 1.0f, 0.0f, 1.0f);
  }
  std::string file(const std::string& name) { return io::run_scratch_dir() + name; }
  // Renders the pictures and returns the file's text.
  std::string render(const std::string& device, const std::string& name, std::vector<std::string> pictures = {"PLOT"},
                     float width = 10.0f, float height = 10.0f, const std::string& paper = "NONE",
                     int orientation = 1) {
    g_render_pictures(pictures, device, paper, orientation, file(name), width, height);
    return read_file(file(name));
  }
  // A picture "PLOT" with one segment that `draw` fills.
  template <class F>
  void picture(F draw) {
    g_create_picture("PLOT");
    g_create_segment("S");
    draw();
    g_close_segment();
  }
  // Lines, a changed colour and width between two draws, a text, a polygon and markers.
  void draw_sampler() {
    picture([] {
      g_color(7);
      g_color(8);
      g_lwidth(16384);
      g_move(0.1f, 0.1f);
      g_draw(0.9f, 0.1f);
      g_move(0.1f, 0.3f);
      g_lwidth(24576);
      g_draw(0.9f, 0.3f);
      g_color(2);
      g_draw(0.9f, 0.5f);
      g_textattr(0.03f, 0.05f, 2, 1);
      g_text(0.5f, 0.7f, "x < (y) & z");
      g_polygattr(0, 1, 4, 1);
      const std::vector<float> x{0.2f, 0.4f, 0.3f}, y{0.8f, 0.8f, 0.95f};
      g_fill_polygone(x.data(), y.data(), 3);
      g_marker(0.7f, 0.9f);
      g_marker_symbol(kMarkerPlus);
      g_marker(0.8f, 0.9f);
    });
  }
};

TEST_F(Render, PostScriptMatchesReferenceFile) {
  draw_sampler();
  // The title holds the file's name as given: a name in the current folder.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(io::run_scratch_dir());
  g_render_pictures(std::vector<std::string>{"PLOT"}, "PS_GS", "NONE", 1, "sampler.eps", 10.0f, 10.0f);
  std::filesystem::current_path(here);
  const std::string got = read_file(file("sampler.eps"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(file_difference(got, read_file(quelm::test::fixture("grf/sampler.eps"))), "");
}

TEST_F(Render, PostScriptWritesColoursWidthsAndStrokes) {
  draw_sampler();
  const std::vector<std::string> lines = lines_of(render("PS_GS", "sampler.eps"));
  const std::vector<std::vector<std::string>> runs = {
      {"%%BoundingBox:     0     0   345   294", "%%Title: " + file("sampler.eps"), "%%Creator: QUELM"},
      {"%%Pages:    1"},
      // Colours 7 and 8 are both black on paper.
      {"  7 setcolor", "  7 setcolor"},
      // Thick lines of 2 and 6 points; the path of a draw is stroked by the next other record.
      // PW = PH = 283 points; coordinates are window coordinates times 283.
      {"    2.00000     setlinewidth", "    28.3000        28.3000     moveto",
       "    254.700        28.3000     lineto", " stroke", "    28.3000        84.9000     moveto",
       "    6.00000     setlinewidth", "    254.700        84.9000     lineto", " stroke"},
      // A draw after the stroke starts again at the pen.
      {"  1 setcolor", "    254.700        84.9000     moveto", "    254.700        141.500     lineto"},
      {"(x < \\(y\\) & z) draw_string"},
      {"showpage", ""},
  };
  for (const auto& run : runs) EXPECT_TRUE(holds_run(lines, run)) << run.front();
}

TEST_F(Render, PostScriptColourVariantAndPaperPlacement) {
  picture([] { g_move(0.5f, 0.5f); });
  const std::vector<std::string> lines = lines_of(render("PS_C", "a4.eps", {"PLOT"}, 10.0f, 8.0f, "A4", 2));
  const std::vector<std::vector<std::string>> runs = {
      {"%%BoundingBox:     0     0   289   294"},
      {"      c 0 eq { 1.0 0.0 0.000 setrgbcolor }if"},
      // Colour number 54 (kernel colour 55) is the screen's grey.
      {"      c 53 eq { 0.502 0.239 0.502 setrgbcolor }if", "      c 54 eq { 0.502 0.502 0.502 setrgbcolor }if",
       "      c 54 gt", "         { c ncols div setgray }if} def"},
      {"%%EndProlog", "%%", "%% Transformation EPS-Picture on :A4", "%%", "%%Page: 1 1", " 90 rotate",
       "    22.6772       -340.158     translate", "/ncols 16 def", "gsave"},
  };
  for (const auto& run : runs) EXPECT_TRUE(holds_run(lines, run)) << run.front();
}

TEST_F(Render, RefusedNamesWriteNoFile) {
  picture([] { g_move(0.5f, 0.5f); });
  struct Case {
    std::string device, paper;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"ps_c", "NONE", "unknown output format."},
      {"PS", "NONE", "unknown output format."},
      {"SVG", "A5", "unknown paper format."},
      {"HPGL", "a4", "unknown paper format."},
  };
  for (const Case& c : cases) {
    messages.clear();
    g_render_pictures(std::vector<std::string>{"PLOT"}, c.device, c.paper, 1, file("refused.out"), 10.0f, 10.0f);
    EXPECT_EQ(messages, std::vector<std::string>{"G_LIB:" + blank_pad(c.message, 60)}) << c.device << c.paper;
    EXPECT_FALSE(std::filesystem::exists(file("refused.out"))) << c.device << c.paper;
  }
  messages.clear();
  g_render_pictures(std::vector<std::string>{"PLOT"}, "PS_C  ", "A4  ", 1, file("padded.eps"), 10.0f, 10.0f);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(std::filesystem::exists(file("padded.eps")));
}

TEST_F(Render, MissingPictureKeepsTheOlderFile) {
  picture([] { g_move(0.5f, 0.5f); });
  write_file(file("old.svg"), "older\n");
  g_render_pictures(std::vector<std::string>{"PLOT", "NONE"}, "SVG", "NONE", 1, file("old.svg"), 10.0f, 10.0f);
  EXPECT_EQ(messages, std::vector<std::string>{"G_LIB:" + blank_pad("picture not found.", 60)});
  EXPECT_EQ(read_file(file("old.svg")), "older\n");
  EXPECT_FALSE(std::filesystem::exists(file("old.svg.rendering")));
}

// A file size limit for as long as it lives, its signal ignored: a write past it fails with
// "File too large", as a write to a full disk fails with "No space left on device".
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &kept_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = kept_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &kept_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit kept_{};
  void (*old_handler_)(int) = nullptr;
};

// Every format written to a full device (a link to /dev/full, where every write fails) fails
// with the file's name and the system's reason; the link and the device stay as they were.
TEST_F(Render, AWriteToAFullDeviceFailsWithTheFileAndTheReason) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  picture([] {
    g_move(0.1f, 0.1f);
    g_draw(0.9f, 0.9f);
  });
  for (const std::string device : {"PS_C", "PS_GS", "SVG", "HPGL", "PNG"}) {
    const std::string full = file("full_" + device);
    std::filesystem::remove(full);
    std::filesystem::create_symlink("/dev/full", full);
    messages.clear();
    g_render_pictures(std::vector<std::string>{"PLOT"}, device, "NONE", 1, full, 10.0f, 10.0f);
    EXPECT_EQ(messages, std::vector<std::string>{"G_LIB:cannot write outputfile " + full + ": No space left on device"})
        << device;
    EXPECT_TRUE(std::filesystem::is_symlink(full)) << device;
    EXPECT_FALSE(std::filesystem::exists(full + ".rendering")) << device;
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A file that cannot be made names itself and the reason; a write that fails half-way leaves
// the older file of the name whole and no new file beside it.
TEST_F(Render, AFileThatCannotBeWrittenLeavesTheOlderOneWhole) {
  picture([] {
    for (int k = 0; k < 200; ++k) {
      g_move(0.001f * static_cast<float>(k), 0.1f);
      g_draw(0.9f, 0.001f * static_cast<float>(k));
    }
  });
  const std::string missing = file("no_such_folder/a.svg");
  g_render_pictures(std::vector<std::string>{"PLOT"}, "SVG", "NONE", 1, missing, 10.0f, 10.0f);
  EXPECT_EQ(messages, std::vector<std::string>{"G_LIB:cannot open outputfile " + missing + ": No such file or directory"});
  for (const std::string device : {"PS_C", "SVG", "HPGL", "PNG"}) {
    write_file(file("old.out"), "older\n");
    messages.clear();
    {
      const FileSizeLimit limit(256);
      g_render_pictures(std::vector<std::string>{"PLOT"}, device, "NONE", 1, file("old.out"), 10.0f, 10.0f);
    }
    EXPECT_EQ(messages, std::vector<std::string>{"G_LIB:cannot write outputfile " + file("old.out") + ": File too large"})
        << device;
    EXPECT_EQ(read_file(file("old.out")), "older\n") << device;
    EXPECT_FALSE(std::filesystem::exists(file("old.out.rendering"))) << device;
  }
}

// A name as long as the file system takes (255 characters in its last part) is written under
// that name whole, in every format.
TEST_F(Render, ALongNameIsWrittenWhole) {
  picture([] { g_move(0.5f, 0.5f); });
  for (const std::string device : {"PS_C", "SVG", "HPGL", "PNG"}) {
    const std::string name = std::string(252 - device.size(), 'n') + "." + device + "_x";
    ASSERT_EQ(name.size(), 255u);
    g_render_pictures(std::vector<std::string>{"PLOT"}, device, "NONE", 1, file(name), 10.0f, 10.0f);
    EXPECT_TRUE(messages.empty()) << device << ": " << (messages.empty() ? "" : messages.front());
    EXPECT_GT(std::filesystem::file_size(file(name)), 10u) << device;
    std::filesystem::remove(file(name));
  }
}

TEST_F(Render, OnePagePerPictureAndOnlyVisibleSegmentsInDrawingOrder) {
  picture([] {});
  g_create_segment("HIDDEN");
  g_move(0.1f, 0.1f);
  g_draw(0.2f, 0.2f);
  g_close_segment();
  g_set_visibility("HIDDEN", false);
  g_create_picture("SECOND");
  g_create_segment("A");
  g_color(3);
  g_close_segment();
  g_create_segment("B");
  g_color(4);
  g_close_segment();
  g_segment_to_top("A");
  const std::string hpgl = render("HPGL", "two.hpgl", {"PLOT", "SECOND"});
  // Text size of no level: an 80th of the window, 0.0125 of 1, 50 by 75 plotter units.
  EXPECT_EQ(lines_of(hpgl), (std::vector<std::string>{"IN;SP8", "SI 0.050, 0.075", "PG;", "SI 0.050, 0.075",
                                                      "SP  4", "SI 0.050, 0.075", "SP  3", "PG;"}));
  const std::vector<std::string> ps = lines_of(render("PS_GS", "two.eps", {"PLOT", "SECOND"}));
  EXPECT_EQ(std::count(ps.begin(), ps.end(), "showpage"), 2);
  EXPECT_EQ(std::count(ps.begin(), ps.end(), "gsave"), 3);
}

TEST_F(Render, HpglPenNumbers) {
  struct Case {
    int colour, count, pen;
  };
  const std::vector<Case> cases = {{7, 16, 7}, {15, 16, 4}, {13, 16, 4}, {6, 4, 2}, {1, 16, 1},
                                   {9, 16, 1}, {16, 16, 6}, {7, 0, 7},   {0, 16, 0}};
  for (const Case& c : cases) EXPECT_EQ(hpgl_pen_number(c.colour, c.count), c.pen) << c.colour << " " << c.count;
}

TEST_F(Render, HpglLabelsMarkersAndClippedLines) {
  // 10 cm across 0..1: sx = 4000 plotter units; a text width of 0.01875 is 30 units.
  picture([] {
    g_color(7);
    g_textattr(0.01875f, 0.01875f, 2, 1);
    g_text(0.5f, 0.5f, "0123456789");
    g_move(0.5f, 0.25f);
    g_draw(1.5f, 0.25f);
    g_draw(1.5f, 0.75f);
    g_marker(2.0f, 2.0f);
    g_marker(0.25f, 0.25f);
  });
  const std::vector<std::string> lines = lines_of(render("HPGL", "labels.hpgl"));
  const std::vector<std::vector<std::string>> runs = {
      {"SP  7", "SI 0.075, 0.113", "PU  2000,  2000", "PR;PU  -150,     0;PA", "LB0123456789\x03"},
      // Out of the window: the pen stops at its border and moves up to the point outside.
      {"PU  2000,  1000", "PD  4000,  1000", "PU  6000,  1000", "PU  6000,  3000"},
      // The marker outside the window leaves no trace; the one inside restores the size.
      {"PU;SI0.2,0.2;SM.;PA  1000,  1000", "SI 0.075, 0.113", "SM;"},
      {"PG;"},
  };
  for (const auto& run : runs) EXPECT_TRUE(holds_run(lines, run)) << run.front();
}

TEST_F(Render, HpglCoordinatesWiderThanTheirFields) {
  picture([] {
    g_clipp(false);
    g_move(1.0f, 0.5f);
    const std::vector<float> x{0.0f, 1.0f, 1.0f}, y{0.0f, 0.0f, 1.0f};
    g_fill_polygone_noclip(x.data(), y.data(), 3);
  });
  const std::vector<std::string> lines = lines_of(render("HPGL", "wide.hpgl", {"PLOT"}, 3000.0f, 30.0f));
  EXPECT_TRUE(holds_run(lines, {"PU1200000,  6000"}));
  EXPECT_TRUE(holds_run(lines, {"PU       0,       0", "PD 1200000,       0", "PD 1200000,   12000",
                                "PD       0,       0"}));
}

TEST_F(Render, SvgElements) {
  picture([] {
    g_color(2);
    g_move(0.25f, 0.5f);
    g_draw(0.75f, 0.5f);
    g_textattr(0.02f, 0.124f, 1, 3);
    g_text(0.5f, 0.5f, "a<b & \xe9");
    g_polygattr(1, 0, 3, 1);  // no outline and no interior: nothing
    const std::vector<float> x{0.1f, 0.2f, 0.2f}, y{0.1f, 0.1f, 0.2f};
    g_fill_polygone(x.data(), y.data(), 3);
    g_polygattr(0, 1, 56, 1);
    g_fill_polygone(x.data(), y.data(), 3);
  });
  const std::string text = render("SVG", "plot.svg", {"PLOT"}, 20.0f, 15.0f);
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("version=\"1.1\"      width=\"500\" height=\"150\">"), std::string::npos) << lines[0];
  // sx = 200, sy = 150: one scale k = 150 for both axes, the smaller, so that the square window
  // is not stretched over the wider page; tx = 25 centres it, ty = 0.
  const std::vector<std::vector<std::string>> runs = {
      {"<g transform=\"translate(0,0)\">"},
      {" <line x1=\"62.5000000\" y1=\"75.0000000\" x2=\"137.500000\" y2=\"75.0000000\" "
       "style=\"stroke:rgb(0,255,0);stroke-width:1;\" />",
       // A font size of 18.6 at the top: 19 units below the point.
       " <text x=\"100.000000\" y=\"94.0000000\" style=\"font-size: 19; text-anchor: start;\">a&lt;b &amp; \xc3\xa9</text>",
       "<polygon points=\""},
      {"\" style=\"stroke:black;fill:rgb(225,0,0);stroke-width:1;\" />", "</g>", "</svg>", ""},
  };
  for (const auto& run : runs) EXPECT_TRUE(holds_run(lines, run)) << run.front();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "<polygon points=\""), 1);
  // One corner a line, the comma right after its second number: SVG renderers drop a polygon
  // whose commas follow a blank.
  const auto at = std::find(lines.begin(), lines.end(), "<polygon points=\"");
  ASSERT_LT(std::distance(at, lines.end()), static_cast<std::ptrdiff_t>(lines.size()));
  ASSERT_GE(std::distance(at, lines.end()), 4);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(at[k].find(" ,"), std::string::npos) << at[k];
    EXPECT_EQ(at[k].back() == ',', k < 3) << at[k];
  }
}

TEST_F(Render, SvgColourNames) {
  struct Case {
    int colour;
    std::string name;
  };
  const std::vector<Case> cases = {{1, "rgb(225,0,0)"},      {0, "rgb(225,0,0)"},   {56, "rgb(225,0,0)"},
                                   {55, "rgb(128,128,128)"}, {54, "rgb(128,60,128)"}, {7, "rgb(255,255,255)"}};
  for (const Case& c : cases) EXPECT_EQ(svg_color_name(c.colour), c.name) << c.colour;
}

// Lines, texts, polygons and markers of every kind as each device writes them.
class RenderedFilesOpen : public Render {
 protected:
  void draw_everything() {
    picture([] {
      g_lwidth(20480);
      for (int c = 1; c <= 56; ++c) {
        g_color(c);
        g_move(0.01f * static_cast<float>(c), 0.05f);
        g_draw(0.01f * static_cast<float>(c), 0.3f);
      }
      g_textattr(0.02f, 0.04f, 3, 2);
      g_text(0.5f, 0.5f, "a\\b (c) <d> & \xfc");
      for (int s = 1; s <= 6; ++s) {
        g_marker_symbol(s);
        g_marker(0.1f * static_cast<float>(s), 0.9f);
      }
      g_clipp(true);
      g_move(0.5f, 0.5f);
      g_draw(1.5f, 0.6f);
      g_clipp(false);
      g_draw(0.6f, 0.7f);
      const std::vector<float> x{0.6f, 0.8f, 0.7f}, y{0.6f, 0.6f, 0.8f};
      for (int edge = 0; edge <= 1; ++edge) {
        g_polygattr(edge, 1, 5, 1);
        g_fill_polygone(x.data(), y.data(), 3);
      }
      g_window(-1.0f, 1.0f, -1.0f, 1.0f);
      g_draw(0.0f, 0.0f);
    });
  }
};

TEST_F(RenderedFilesOpen, PostScriptInGhostscript) {
  if (!have_tool("gs")) GTEST_SKIP() << "ghostscript is not installed";
  draw_everything();
  for (const std::string device : {"PS_GS", "PS_C"}) {
    render(device, "all.eps");
    EXPECT_EQ(run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -sOutputFile=" + file("all.png") + " " +
                  file("all.eps")),
              0)
        << device;
  }
}

TEST_F(RenderedFilesOpen, SvgInRsvgAndXmllint) {
  if (!have_tool("rsvg-convert") || !have_tool("xmllint")) GTEST_SKIP() << "rsvg-convert or xmllint missing";
  draw_everything();
  render("SVG", "all.svg");
  EXPECT_EQ(run("xmllint --noout " + file("all.svg")), 0);
  EXPECT_EQ(run("rsvg-convert -o " + file("all.png") + " " + file("all.svg")), 0);
}

// Several pictures make one SVG document, a page below the other, with one end.
TEST_F(RenderedFilesOpen, SeveralPicturesMakeOneValidSvg) {
  if (!have_tool("rsvg-convert") || !have_tool("xmllint")) GTEST_SKIP() << "rsvg-convert or xmllint missing";
  draw_everything();
  g_create_picture("SECOND");
  g_create_segment("S2");
  g_move(0.1f, 0.1f);
  g_draw(0.9f, 0.9f);
  g_close_segment();
  const std::string text = render("SVG", "two.svg", {"PLOT", "SECOND"});
  const std::vector<std::string> lines = lines_of(text);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "</svg>"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "</g>"), 2);
  EXPECT_NE(text.find("<g transform=\"translate(0,100)\">"), std::string::npos);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("height=\"200\""), std::string::npos) << lines[0];
  EXPECT_EQ(run("xmllint --noout " + file("two.svg")), 0);
  EXPECT_EQ(run("rsvg-convert -o " + file("two.png") + " " + file("two.svg")), 0);
}

TEST_F(RenderedFilesOpen, HpglInHp2xx) {
  if (!have_tool("hp2xx")) GTEST_SKIP() << "hp2xx is not installed";
  draw_everything();
  render("HPGL", "all.hpgl");
  EXPECT_EQ(run("cd " + io::run_scratch_dir() + " && hp2xx -q -m eps -f all_hpgl.eps all.hpgl"), 0);
  EXPECT_TRUE(std::filesystem::exists(file("all_hpgl.eps")));
}

// The paths that hp2xx draws of an HPGL file, in its SVG output; -1 when it fails.
int hp2xx_paths(const std::string& hpgl, const std::string& svg) {
  if (run("hp2xx -q -m svg -f " + svg + " " + hpgl) != 0) return -1;
  const std::string text = read_file(svg);
  int n = 0;
  for (std::size_t at = text.find("<path"); at != std::string::npos; at = text.find("<path", at + 1)) ++n;
  return n;
}

// A marker ends the symbol mode: texts after it are drawn as texts alone, as many paths as
// when the marker comes after them.
TEST_F(RenderedFilesOpen, HpglTextsAfterAMarkerCarryNoSymbolInHp2xx) {
  if (!have_tool("hp2xx")) GTEST_SKIP() << "hp2xx is not installed";
  const auto texts = [] {
    g_textattr(0.02f, 0.04f, 1, 1);
    for (int k = 1; k <= 4; ++k) g_text(0.1f, 0.2f * static_cast<float>(k), "AB");
  };
  const auto marker = [] {
    g_marker_symbol(kMarkerPlus);
    g_marker(0.8f, 0.1f);
  };
  picture([&] {
    texts();
    marker();
  });
  render("HPGL", "last.hpgl");
  g_delete_picture("PLOT");
  picture([&] {
    marker();
    texts();
  });
  render("HPGL", "first.hpgl");
  const int last = hp2xx_paths(file("last.hpgl"), file("last.svg"));
  ASSERT_GT(last, 0);
  EXPECT_EQ(hp2xx_paths(file("first.hpgl"), file("first.svg")), last);
}

}  // namespace
}  // namespace quelm::grf
