// The result pages of a PM machine run as a batch run writes them (SVG files): what each page
// shows and where its titles stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace pm_pages_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

// A text of an SVG page: its position, font size, anchor and content.
struct PageText {
  double x = 0.0, y = 0.0, size = 0.0;
  std::string anchor, text;
  // Its box, for the monospaced font of the pages (a character 0.6 of the size wide).
  double left() const {
    const double w = 0.6 * size * static_cast<double>(text.size());
    return anchor == "middle" ? x - w / 2.0 : anchor == "end" ? x - w : x;
  }
  double right() const { return left() + 0.6 * size * static_cast<double>(text.size()); }
};

std::vector<PageText> page_texts(const std::string& svg) {
  std::vector<PageText> texts;
  const std::string open = "<text x=\"";
  for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
    PageText t;
    t.x = std::stod(svg.substr(at + open.size()));
    t.y = std::stod(svg.substr(svg.find("y=\"", at) + 3));
    t.size = std::stod(svg.substr(svg.find("font-size:", at) + 10));
    const std::size_t anchor = svg.find("text-anchor:", at) + 12;
    t.anchor = svg.substr(anchor + 1, svg.find(';', anchor) - anchor - 1);
    const std::size_t body = svg.find('>', at) + 1;
    t.text = svg.substr(body, svg.find("</text>", body) - body);
    texts.push_back(t);
  }
  return texts;
}

// The pages of "pm_sym_fast" at -30 degrees on the machine of examples/pm_motor_sim.qsl,
// written as SVG files in a batch run (m.hardcopy_type): the run has the angle steps 0 and -30
// degrees, and its load page shows the run at -30 (the spectrum of its Maxwell torque has the
// run's mean torque as its 100 % value, not that of the step at 0); the no-load page is among
// them as the load pages are (drawn after the core, it was drawn with the graphics off); every
// text lies on its page, and no title (a centred text of more than five characters) runs into
// another.
TEST(PmPages, ThePagesOfARunShowThatRunAndTheirTitlesStayApart) {
  const std::string example = read_file(kExamples + "pm_motor_sim.qsl");
  const std::size_t run_at = example.find("-- The simulation: 10 A peak");
  const std::size_t run_end = example.find("-- The newest result file");
  ASSERT_NE(run_at, std::string::npos);
  ASSERT_NE(run_end, std::string::npos);
  std::string run = example.substr(run_at, run_end - run_at);
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"m.optim_i_up = 1", "m.optim_i_up = 0"},
        {"m.angl_i_up = 0 ", "m.angl_i_up = -30 "}}) {
    ASSERT_NE(run.find(from), std::string::npos) << from;
    run.replace(run.find(from), from.size(), to);
  }
  ScratchDir dir;
  const ExampleRun made = run_script(
      dir, "pages.qsl",
      example.substr(0, run_at) + "m.hardcopy_type = 'svg'\n" + run +
          "printf('mean torque %.6f', getval('torque'))\nsave_model('close')\n");
  ASSERT_EQ(made.result.status, 0) << made.result.err << made.log;
  const double torque = printed(made.log, "mean torque");
  ASSERT_GT(torque, 1.0) << made.log;
  std::vector<std::filesystem::path> pages;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().extension() == ".svg") pages.push_back(e.path());
  ASSERT_GE(pages.size(), 3u);
  bool torque_page = false, noload_page = false;
  for (const std::filesystem::path& page : pages) {
    SCOPED_TRACE(page.filename().string());
    const std::string svg = read_file(page.string());
    const double height = std::stod(svg.substr(svg.find("height=\"") + 8));
    const std::vector<PageText> texts = page_texts(svg);
    bool maxwell = false;
    for (const PageText& t : texts) {
      EXPECT_GE(t.y - t.size, 0.0) << t.text;
      EXPECT_LE(t.y, height) << t.text;
      maxwell = maxwell || t.text == "line: Maxwell, dots: IdPsi/dalpha";
      noload_page = noload_page || t.text.rfind("Cogging Torque", 0) == 0;
    }
    if (maxwell) {
      torque_page = true;
      for (const PageText& t : texts) {
        if (t.text.rfind("100% Value:", 0) == 0) {
          EXPECT_NEAR(std::stod(t.text.substr(11)), torque, 0.01);
        }
      }
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const PageText &a = texts[i], &b = texts[j];
        if (a.anchor != "middle" || b.anchor != "middle" || a.text.size() <= 5 ||
            b.text.size() <= 5)
          continue;
        const bool apart = a.right() <= b.left() || b.right() <= a.left() ||
                           a.y <= b.y - b.size || b.y <= a.y - a.size;
        EXPECT_TRUE(apart) << a.text << " / " << b.text;
      }
  }
  EXPECT_TRUE(torque_page);
  EXPECT_TRUE(noload_page);
}

}  // namespace
}  // namespace pm_pages_test
}  // namespace quelm::test
