// The pictures of the PM operating point: which pictures the identification grid gives (each
// followed by the hardcopy question), what they hold as their SVG hardcopies show it (the
// angle above 90 degrees titled from the other side, the turns scaling, no flux diagram for a
// grid without flux), the phasors of the operating point and their picture.
#include "calc/pmchar/op_syn_motor_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "grf/grf_fixture.h"
#include "grf/svg_run_window.h"
#include "grf/grf_primitives.h"
#include "grf/plot_drivers.h"
#include "grf/plot_settings.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace op_syn_motor_draw_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOpPageQuestion = " Hardcopy of picture ? ( No/Yes )";

class OpDrawAnswers : public MessageSink {
 public:
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    answer = replies.empty() ? kAnswerNo : replies.front();
    if (!replies.empty()) replies.pop_front();
  }
  std::vector<std::string> questions;
  std::deque<int> replies;
};

class OpSynDraw : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    auto sink = std::make_unique<OpDrawAnswers>();
    answers = sink.get();
    state().base.messages = std::move(sink);
    grf::test::svg_run_window(dir.path().string(), "motor");
  }

  // `nb` angles falling in steps of 30 degrees from 120, `nc` currents of 10 A steps.
  static void fill_grid(int nb, int nc) {
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.n_beta = nb;
    mc.n_cur = nc;
    IdentGrid& g = *state().calc.ident_grid;
    for (std::size_t j = 0; j < kMaxGridAngles; ++j)
      g.angles[j] = 120.0f - 30.0f * static_cast<float>(j);
    for (std::size_t k = 0; k < kMaxGridCurrents; ++k) {
      g.currents[k] = 10.0f * static_cast<float>(k + 1);
      g.magnet_flux[k] = 0.1f;
      for (std::size_t j = 0; j < kMaxGridAngles; ++j) {
        g.ld[k][j] = 1e-3f;
        g.lq[k][j] = 2e-3f;
      }
    }
  }

  std::vector<std::string> svg_pages() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".svg") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    for (std::string& name : out) name = quelm::test::read_file(name);
    return out;
  }
  static long strokes(const std::string& svg, int colour) {
    const std::string mark = "stroke:" + grf::svg_color_name(colour) + ";";
    long n = 0;
    for (std::size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) ++n;
    return n;
  }

  quelm::test::ScratchDir dir;
  OpDrawAnswers* answers = nullptr;
};

// One current: the angle picture alone; five angles and three currents: the angle picture,
// the per-angle diagrams on two pictures (4 and 1) and the flux picture; graphics off: none.
TEST_F(OpSynDraw, TheGridDecidesThePictures) {
  struct Case {
    int nb, nc, graphics;
    std::size_t pictures;
  };
  const Case cases[] = {{2, 1, 1, 1}, {5, 3, 1, 4}, {4, 2, 1, 3}, {5, 3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nb << " angles, " << c.nc << " currents");
    fill_grid(c.nb, c.nc);
    grf::view().graphics_on = c.graphics;
    answers->questions.clear();
    draw_op_syn_grid(1.0);
    EXPECT_EQ(answers->questions, std::vector<std::string>(c.pictures, kOpPageQuestion));
  }
}

// The per-angle titles show 180 - beta beyond 90 degrees; the current title the largest
// current; a grid without flux gives an empty flux picture (its question still comes).
TEST_F(OpSynDraw, ThePicturesHoldTheirTitles) {
  fill_grid(2, 3);
  state().calc.ident_grid->magnet_flux.fill(0.0f);
  answers->replies = {kAnswerYes, kAnswerYes, kAnswerYes};
  draw_op_syn_grid(1.0);
  const std::vector<std::string> pages = svg_pages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[0].find("max. Current rms [A]:    30.00"), std::string::npos);
  EXPECT_NE(pages[0].find("Angle beta I vs. Up [Degr]"), std::string::npos);
  EXPECT_EQ(strokes(pages[0], 1), 3 * 1);
  EXPECT_EQ(strokes(pages[0], 4), 3 * 1);
  EXPECT_NE(pages[1].find("Angle I vs Up [Degr]: 60.00"), std::string::npos);
  EXPECT_NE(pages[1].find("Angle I vs Up [Degr]: 90.00"), std::string::npos);
  EXPECT_EQ(pages[2].find("PM-Flux RMS"), std::string::npos);
  EXPECT_EQ(strokes(pages[2], 4), 0);
}

// Two equal angles far from the q axis are drawn over the 40 degrees below them.
TEST_F(OpSynDraw, TwoEqualWideAnglesAreSpreadOverFortyDegrees) {
  fill_grid(2, 1);
  state().calc.ident_grid->angles[0] = state().calc.ident_grid->angles[1] = 150.0f;
  calls.clear();
  draw_op_syn_grid(1.0);
  // The red and blue segments have a width (without the spread both points lie on one x).
  int colour = 0;
  float left = 1.0f, right = -1.0f;
  int drawn = 0;
  for (const std::string& c : calls) {
    const std::vector<float> v = grf::test::logged_numbers(c);
    if (c.rfind("color ", 0) == 0) colour = static_cast<int>(v.at(0));
    const bool draw = c.rfind("draw ", 0) == 0;
    if ((draw || c.rfind("move ", 0) == 0) && (colour == 1 || colour == 4)) {
      left = std::min(left, v.at(0));
      right = std::max(right, v.at(0));
      if (draw) ++drawn;
    }
  }
  EXPECT_EQ(drawn, 2);
  EXPECT_GT(right - left, 0.1f);
}

TEST_F(OpSynDraw, TheCallersViewComesBack) {
  fill_grid(5, 3);
  draw_op_syn_grid(2.0);
  OpSynDrawValues v;
  v.ud = -20.0;
  v.uq = 90.0;
  v.id = -10.0;
  v.iq = 30.0;
  v.up = 60.0;
  v.omega = 628.3;
  draw_op_syn_motor(v);
  float w[4], p[4];
  grf::g_get_window(w[0], w[1], w[2], w[3]);
  grf::g_get_viewport(p[0], p[1], p[2], p[3]);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{-2.0f, 2.0f, -2.0f, 2.0f}));
  EXPECT_EQ(std::vector<float>(p, p + 4), (std::vector<float>{-1.0f, 1.0f, -0.9f, 0.9f}));
  EXPECT_EQ(answers->questions.size(), 4u + 1u);
}

// The documentation block of the operating point: its title in the block's size 0.4 (0.8 of a
// sixtieth of the window high, set 0.04 + that below y = -0.75 at the left edge), not in the
// large size of the full-page diagrams.
TEST_F(OpSynDraw, TheDocumentationBlockHasItsSize) {
  OpSynDrawValues v;
  v.ud = -20.0;
  v.uq = 90.0;
  v.id = -10.0;
  v.iq = 30.0;
  v.up = 60.0;
  v.omega = 628.3;
  calls.clear();
  draw_op_syn_motor(v);
  std::vector<float> attributes;
  bool found = false;
  for (std::size_t i = 0; i < calls.size() && !found; ++i) {
    if (calls[i].rfind("textattr ", 0) == 0) attributes = grf::test::logged_numbers(calls[i]);
    if (calls[i].rfind("text 'PM-Syn-/Reluctance Motor", 0) != 0) continue;
    found = true;
    const std::vector<float> at = grf::test::logged_numbers(calls[i - 1]);
    EXPECT_NEAR(at.at(0), -0.9f, 1e-5f);
    EXPECT_NEAR(at.at(1), -0.75f - 0.04f - 0.8f / 60.0f, 1e-5f);
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_NEAR(attributes[1], 2.0f * 0.8f / 60.0f, 1e-6f);
  }
  EXPECT_TRUE(found);
}

// The phasors: the machine voltage behind Lex upright of length 1, Up along it when the
// machine voltage lies on the q axis, the current of length 0.4 (or scaled by the parameter
// current when it vanishes), the drops joining Up to the machine voltage; the labels without
// resistance.
TEST(OpSynPhasors, TheMachineVoltageIsUprightAndTheCurrentOfLengthPointFour) {
  OpSynDrawValues v;
  v.ud = -30.0;
  v.uq = 80.0;
  v.id = -12.0;
  v.iq = 25.0;
  v.up = 60.0;
  v.omega = 500.0;
  v.l_ext = 1e-3;
  v.ra = 0.2;
  OpSynPhasors p = op_syn_phasors(v);
  const double udm = v.ud + v.omega * v.l_ext * v.iq, uqm = v.uq - v.omega * v.l_ext * v.id;
  EXPECT_NEAR(p.machine_voltage, std::hypot(udm, uqm), 1e-9);
  EXPECT_NEAR(p.xe[1], 0.0, 1e-12);
  EXPECT_NEAR(p.ye[1], 1.0, 1e-12);
  EXPECT_NEAR(std::hypot(p.xe[2], p.ye[2]), 0.4, 1e-9);
  EXPECT_NEAR(std::hypot(p.xe[0], p.ye[0]), v.up / p.machine_voltage, 1e-9);
  // The two drops run from the tip of Up to the tip of the machine voltage.
  EXPECT_NEAR(p.xs[3], p.xe[0], 1e-9);
  EXPECT_NEAR(p.ys[3], p.ye[0], 1e-9);
  EXPECT_NEAR(p.xs[4], p.xe[3], 1e-9);
  EXPECT_NEAR(p.xe[4], 0.0, 1e-9);
  EXPECT_NEAR(p.ye[4], 1.0, 1e-9);
  EXPECT_STREQ(p.labels[0], "    Up");
  EXPECT_STREQ(p.labels[3], "Ra*Id-Xq*Iq");
  EXPECT_STREQ(p.labels[4], "jRa*Iq+jXd*Id");
  EXPECT_EQ(std::vector<int>(p.colours, p.colours + 5), (std::vector<int>{2, 1, -4, -8, -8}));
  v.ra = 0.0;
  v.id = v.iq = 0.0;
  v.current = 5.0;
  p = op_syn_phasors(v);
  EXPECT_STREQ(p.labels[3], "-Xq*Iq");
  EXPECT_STREQ(p.labels[4], "jXd*Id");
  EXPECT_EQ(p.xe[2], 0.0);
}

}  // namespace
}  // namespace op_syn_motor_draw_test
}  // namespace quelm::calc
