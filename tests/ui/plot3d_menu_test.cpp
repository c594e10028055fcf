// The 3-D plot on its mask with a fake terminal and a pointer that picks the region: a surface
// of |B| made and drawn, the grid counts refused below 2 and above 300, the grid-file question
// answered No in an unattended run, the edge quantities drawn as needles without counts or
// file, Draw plot before a plot, and Return bringing back the mask shown before.
#include "ui/plot3d_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/fieldplot/field_plot_fixture.h"
#include "calc/fieldplot/field_plot_state.h"
#include "calc/grid_model.h"
#include "grf/view_state.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace plot3d_menu_test {
namespace {

namespace fs = std::filesystem;

const std::string kDown = "\x1b[B";
std::string downs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kDown;
  return s;
}
std::string ups(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\x1b[A";
  return s;
}
// Enter on every one of n fields.
std::string keep(int n) { return std::string(static_cast<std::size_t>(n), '\r'); }
// From New Plot (item 1) to Return (item 9).
const std::string kQuitFromFirst = downs(8) + "\r";

// The logging device with a pointer: each pick hands out the next point (a left click, -1).
class PickingDevice : public grf::test::RecordingDevice {
 public:
  PickingDevice(std::vector<std::string>& log, std::deque<std::array<float, 2>>& picks)
      : RecordingDevice(log), picks_(picks) {}
  bool get_locator(float& x, float& y, int& key) override {
    if (picks_.empty()) return false;
    x = picks_.front()[0];
    y = picks_.front()[1];
    key = -1;
    picks_.pop_front();
    return true;
  }

 private:
  std::deque<std::array<float, 2>>& picks_;
};

// The screen's messages, with the questions answered as in an unattended run (and counted).
class UnattendedQuestions : public msk::ScreenMessages {
 public:
  void choice_dialog(std::string_view question, int set, int& answer) override {
    questions.emplace_back(question);
    proposals.push_back(answer);
    msk::msk_set_mode(msk::kRunBatch);
    msk::ScreenMessages::choice_dialog(question, set, answer);
    msk::msk_set_mode(msk::kRunInteractive);
  }
  std::vector<std::string> questions;
  std::vector<int> proposals;
};

class Plot3dMenu : public calc::test::FieldPlotTest {
 protected:
  void SetUp() override {
    FieldPlotTest::SetUp();
    dir.enter();
    grf::gd_install(std::make_unique<PickingDevice>(calls, picks));
    term = quelm::test::install_fake_terminal();
    auto sink = std::make_unique<UnattendedQuestions>();
    questions = sink.get();
    state().base.messages = std::move(sink);
    msk::open_mask("MFBLANK", 0);
    grf::g_create_picture("QUELM-DC");  // the model picture, in which the plot opens SCRATCH
    // The unit square of 4 x 4 cells with A = 0.3 y - 0.7 x: |B| = sqrt(0.58) everywhere.
    evals::test::Grid g;
    g.nx = g.ny = 4;
    evals::test::make_grid(g);
    evals::test::set_potential([](double x, double y) { return 0.3 * y - 0.7 * x; },
                               [](double, double) { return 0.0; });
  }
  bool shown(const std::string& text) const { return term->output.find(text) != std::string::npos; }
  float grid(int i, int j) const {
    return calc::field_plots().plot3d_grid[static_cast<std::size_t>((j - 1) * 300 + i - 1)];
  }
  bool any_grid_file() const {
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
      if (entry.path().extension() == ".3DR") return true;
    return false;
  }

  quelm::test::ScratchDir dir;
  std::deque<std::array<float, 2>> picks;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  UnattendedQuestions* questions = nullptr;
};

TEST_F(Plot3dMenu, ASurfaceOfTheFluxDensityIsMadeAndDrawnWithoutAGridFileInAnUnattendedRun) {
  picks = {{{0.0f, 0.0f}}, {{1.0f, 1.0f}}};
  // New Plot, |B| kept, 5 x 5 points, plot mode, view, scale and colours kept; then Return.
  term->type("\r" + keep(1) + "5\r5\r" + keep(7) + kQuitFromFirst);
  int quantity = 2;
  fem_plot3d(quantity);
  EXPECT_EQ(quantity, 2);
  ASSERT_EQ(questions->questions, std::vector<std::string>{" Save data to file? ( Yes/No )"});
  EXPECT_EQ(questions->proposals, std::vector<int>{2});  // Yes is proposed at the screen
  EXPECT_FALSE(any_grid_file());
  EXPECT_TRUE(shown("Calculating Quantities"));
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(grid(i, j), std::sqrt(0.58f), 1e-4f) << i << "," << j;
  EXPECT_EQ(grid(6, 1), 0.0f);  // five points a row and five rows
  EXPECT_EQ(grid(1, 6), 0.0f);
  EXPECT_TRUE(shown("0.76"));  // ZMAX and ZMIN
  // The surface is drawn in the colours chosen (kept: upper 1, under the stored 3).
  const calc::Plot3dColours& c = calc::field_plots().plot3d_colours;
  EXPECT_EQ(c.upper, 1);
  EXPECT_EQ(c.under, 3);
  int surface_lines = 0;
  for (const calc::test::Polyline& l : polylines())
    if (l.points.size() > 1 && (l.colour == c.upper || l.colour == c.under)) ++surface_lines;
  EXPECT_GT(surface_lines, 0);
  EXPECT_FALSE(grf::grf_state().projection);
}

TEST_F(Plot3dMenu, GridCountsBelowTwoOrAboveThreeHundredAreAskedAgain) {
  picks = {{{0.0f, 0.0f}}, {{1.0f, 1.0f}}};
  term->type("\r" + keep(1) + "1\r5\r" + "5\r400\r" + "6\r3\r" + keep(7) + kQuitFromFirst);
  int quantity = 2;
  fem_plot3d(quantity);
  EXPECT_EQ(questions->questions.size(), 1u);  // asked once, after the counts were accepted
  EXPECT_NEAR(grid(6, 3), std::sqrt(0.58f), 1e-4f);
  EXPECT_EQ(grid(7, 1), 0.0f);  // six points a row, no more
  EXPECT_EQ(grid(1, 4), 0.0f);  // three rows
}

TEST_F(Plot3dMenu, EdgeQuantitiesAreNeedlesWithoutCountsOrFile) {
  picks = {{{0.0f, 0.0f}}, {{1.0f, 1.0f}}};
  // New Plot, quantity 15 kept, then (no counts, no question) plot mode shown, view, scale
  // and colours kept.
  term->type("\r" + keep(1) + keep(6) + kQuitFromFirst);
  int quantity = 15;
  fem_plot3d(quantity);
  EXPECT_TRUE(questions->questions.empty());
  const calc::EdgePoints& p = calc::field_plots().plot3d_points;
  ASSERT_FALSE(p.value.empty());
  // The inner edges of a uniform field: every jump near 0, every needle drawn.
  for (float v : p.value) EXPECT_NEAR(v, 0.0f, 1e-4f);
  int needles = 0;
  for (const calc::test::Polyline& l : polylines())
    if (l.points.size() == 2) ++needles;
  EXPECT_GE(needles, static_cast<int>(p.value.size()));
}

TEST_F(Plot3dMenu, DrawPlotWantsAPlotAndAPickEndedByTheFullStopMakesNone) {
  // Draw plot at once; then New Plot whose region pick ends at once (no pointer): still none.
  term->type(downs(5) + "\r" + "x" + ups(5) + "\r" + keep(1) + downs(5) + "\r" + "x" + downs(3) +
             "\r");
  int quantity = 2;
  fem_plot3d(quantity);
  EXPECT_TRUE(shown(" Define plot first!"));
  EXPECT_TRUE(questions->questions.empty());
}

TEST_F(Plot3dMenu, ReturnBringsBackTheMaskShownBefore) {
  msk::open_mask("MFSMTX", 0);
  term->type(kQuitFromFirst);
  int quantity = 2;
  fem_plot3d(quantity);
  std::string name;
  int placement = -1;
  msk::get_mask_on_screen(name, placement);
  EXPECT_EQ(name, "MFSMTX");
  EXPECT_EQ(grf::view().axis_flag, 1);
}

}  // namespace
}  // namespace plot3d_menu_test
}  // namespace quelm::ui
