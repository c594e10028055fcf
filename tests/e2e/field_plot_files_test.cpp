// The machine example, solved in a batch run, writes its flux lines and its colour plot of |B|
// as SVG files through the script commands; both open in rsvg-convert, the colour plot carries
// its legend's title and level colours, the flux-line picture its lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

TEST(FieldPlotFiles, TheSolvedMachineWritesFluxLinesAndAColourPlotAsSvg) {
  std::string script = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/machine.qsl");
  const std::size_t end = script.rfind("save_model('close')");
  ASSERT_NE(end, std::string::npos);
  script.insert(end,
                "field_lines(\"fl.svg\", 20)\n"
                "color_gradation(0, 0, \"tot\", \"Babs\", 0, 0, \"b.svg\")\n");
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
  if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "no rsvg-convert";
  const std::string in = "cd '" + dir.path().string() + "' && ";
  EXPECT_EQ(std::system((in + "rsvg-convert -o fl.png fl.svg >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(std::system((in + "rsvg-convert -o b.png b.svg >/dev/null 2>&1").c_str()), 0);
}

}  // namespace
}  // namespace quelm::test::field_plot_files_test
