// The machine example, solved in a batch run, writes its flux lines and its colour plot of |B|
// as SVG and as PNG files through the script commands; the SVG files open in rsvg-convert, the
// colour plot carries its legend's title and level colours, the flux-line picture its lines;
// the PNG files decode to the window's pixels, the colour plot with its level colours.
#include <gtest/gtest.h>

#include <lodepng.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test::field_plot_files_test {
namespace {

namespace fs = std::filesystem;

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The pixels of a PNG file as red, green, blue triples packed into one number, and its size.
struct Image {
  unsigned error = 1, width = 0, height = 0;
  std::set<unsigned> colours;
};
Image decode(const std::string& file) {
  Image image;
  unsigned char* pixels = nullptr;
  image.error = lodepng_decode32_file(&pixels, &image.width, &image.height, file.c_str());
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(pixels, &std::free);
  if (image.error != 0) return image;
  const std::size_t n = static_cast<std::size_t>(image.width) * image.height;
  for (std::size_t k = 0; k < n; ++k)
    image.colours.insert(pixels[4 * k] << 16 | pixels[4 * k + 1] << 8 | pixels[4 * k + 2]);
  return image;
}

TEST(FieldPlotFiles, TheSolvedMachineWritesFluxLinesAndAColourPlotAsSvgAndPng) {
  std::string script = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/machine.qsl");
  const std::size_t end = script.rfind("save_model('close')");
  ASSERT_NE(end, std::string::npos);
  script.insert(end,
                "field_lines(\"fl.svg\", 20)\n"
                "color_gradation(0, 0, \"tot\", \"Babs\", 0, 0, \"b.svg\")\n"
                "field_lines(\"fl.png\", 20)\n"
                "color_gradation(0, 0, \"tot\", \"Babs\", 0, 0, \"b.png\")\n");
  ScratchDir dir;
  fs::copy_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC", dir.file("M330.MC"));  // beside the script
  const ExampleRun run = run_script(dir, "plots.qsl", script);
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  ASSERT_TRUE(fs::exists(dir.file("fl.svg"))) << run.log;
  ASSERT_TRUE(fs::exists(dir.file("b.svg"))) << run.log;
  const std::string lines = read_file(dir.file("fl.svg"));
  const std::string colours = read_file(dir.file("b.svg"));
  EXPECT_GT(count_of(lines, "<line"), 500);
  EXPECT_NE(colours.find("|B| [T]"), std::string::npos);
  EXPECT_GT(count_of(colours, "<polygon"), 100);
  // Each picture carries the label block once (the colour plot draws it after the fresh start
  // has drawn it already).
  for (const std::string* svg : {&lines, &colours}) {
    EXPECT_EQ(count_of(*svg, "Version 8.4.0"), 1);
    EXPECT_EQ(count_of(*svg, "Co-system: polar"), 1);
  }
  // The PNG pictures: the window's 1024 x 768 pixels; the colour plot shows its levels (the
  // level colours of |B| run from (255, 0, 255) down through blue, green and yellow to red).
  for (const char* name : {"fl.png", "b.png"}) {
    const Image image = decode(dir.file(name));
    ASSERT_EQ(image.error, 0u) << name << ": " << lodepng_error_text(image.error);
    EXPECT_EQ(image.width, 1024u) << name;
    EXPECT_EQ(image.height, 768u) << name;
    EXPECT_GT(image.colours.size(), 2u) << name;
  }
  const Image plot = decode(dir.file("b.png"));
  int levels = 0;
  for (unsigned rgb : {0x960000u, 0xFF0000u, 0xFF9600u, 0xFFFF00u, 0x99FF00u, 0x00FF00u, 0x00FF78u,
                       0x00FFFFu, 0x0099FFu, 0x0000FFu, 0x6600FFu, 0xCC00FFu})
    levels += plot.colours.count(rgb) ? 1 : 0;
  EXPECT_GE(levels, 6);
  if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no rsvg-convert";
  const std::string in = "cd '" + dir.path().string() + "' && ";
  EXPECT_EQ(std::system((in + "rsvg-convert -o fl.png fl.svg >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(std::system((in + "rsvg-convert -o b.png b.svg >/dev/null 2>&1").c_str()), 0);
}

// The share of a PNG's pixels that differ from its most common colour (the background).
double off_background(const std::string& file) {
  unsigned char* pixels = nullptr;
  unsigned width = 0, height = 0;
  if (lodepng_decode32_file(&pixels, &width, &height, file.c_str()) != 0) return -1.0;
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(pixels, &std::free);
  std::map<unsigned, std::size_t> counts;
  const std::size_t n = static_cast<std::size_t>(width) * height;
  for (std::size_t k = 0; k < n; ++k)
    ++counts[pixels[4 * k] << 16 | pixels[4 * k + 1] << 8 | pixels[4 * k + 2]];
  std::size_t most = 0;
  for (const auto& [colour, count] : counts) most = std::max(most, count);
  return n == 0 ? 0.0 : static_cast<double>(n - most) / static_cast<double>(n);
}

// The loss-density colour plot after the loss run of the template motor paints the iron whose
// densities the run left in the elements (`get_elem_data("pmfelosd")`): its picture covers a
// good part of what the flux-density plot of the same model covers, not the bare outline.
TEST(FieldPlotFiles, TheLossDensityPlotShowsTheDensitiesOfTheLossRun) {
  std::string script = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/pm_motor.qsl");
  const std::size_t end = script.rfind("save_model('close')");
  ASSERT_NE(end, std::string::npos);
  script.insert(end,
                "get_elem_keys('loss_keys')\n"
                "local lossy = 0\n"
                "for _, k in ipairs(loss_keys) do\n"
                "  if get_elem_data('pmfelosd', k) > 0 then lossy = lossy + 1 end\n"
                "end\n"
                "printf('elements with losses %d', lossy)\n"
                "color_gradation(0, 0, 'tot', 'pmfelosd', 0, 0, 'loss.png')\n"
                "color_gradation(0, 0, 'tot', 'Babs', 0, 0, 'babs.png')\n");
  ScratchDir dir;
  fs::copy_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC", dir.file("M330.MC"));
  const ExampleRun run = run_script(dir, "pm_motor.qsl", script, {"7", "1"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(run.log.find("Input values are all zero"), std::string::npos) << run.log;
  EXPECT_GT(printed(run.log, "elements with losses"), 100.0) << run.log;
  const double loss = off_background(dir.file("loss.png"));
  const double babs = off_background(dir.file("babs.png"));
  ASSERT_GT(babs, 0.1) << run.log;
  EXPECT_GT(loss, 0.3 * babs) << "loss plot " << loss << ", flux-density plot " << babs;
}

}  // namespace
}  // namespace quelm::test::field_plot_files_test
