// The pages of the identified d/q parameters: which pages a grid gives, the hardcopy question
// after each, and what each page holds (titles, legends, the red Ld and blue Lq segments)
// as the SVG hardcopies of the pages show it.
#include "calc/pmsim/draw_mot_ident.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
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
#include "model/draw/hardcopy.h"
#include "model/hardcopy_fixture.h"
#include "model/windings/machine_data.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace draw_mot_ident_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPageQuestion = " Hardcopy of picture ? ( No/Yes )";

// The questions asked, answered from a list (No when it is used up).
class IdentAnswers : public MessageSink {
 public:
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    answer = replies.empty() ? kAnswerNo : replies.front();
    if (!replies.empty()) replies.pop_front();
  }
  std::vector<std::string> questions;
  std::deque<int> replies;
};

class DrawMotIdent : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    auto sink = std::make_unique<IdentAnswers>();
    answers = sink.get();
    state().base.messages = std::move(sink);
    grf::test::svg_run_window(dir.path().string(), "motor");
    calls.clear();
  }

  // A grid of `nb` angles falling in steps of 20 degrees from 40 and `nc` currents of 5 A
  // steps; Lq above Ld, the magnet flux falling with the current.
  static void fill_grid(int nb, int nc) {
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.n_beta = nb;
    mc.n_cur = nc;
    IdentGrid& g = *state().calc.ident_grid;
    for (int j = 0; j < kMaxGridAngles; ++j) g.angles[static_cast<std::size_t>(j)] = 40.0f - 20.0f * j;
    for (int k = 0; k < kMaxGridCurrents; ++k) {
      const auto i = static_cast<std::size_t>(k);
      g.currents[i] = 5.0f * static_cast<float>(k + 1);
      g.magnet_flux[i] = 0.1f - 0.002f * static_cast<float>(k);
      for (std::size_t j = 0; j < kMaxGridAngles; ++j) {
        g.ld[i][j] = 1e-3f * (1.0f + 0.01f * static_cast<float>(k + j));
        g.lq[i][j] = 2e-3f * (1.0f - 0.01f * static_cast<float>(k + j));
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

  // Segments drawn in a colour (a stroke of the SVG), and occurrences of a text.
  static long strokes(const std::string& svg, int colour) {
    const std::string mark = "stroke:" + grf::svg_color_name(colour) + ";";
    long n = 0;
    for (std::size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) ++n;
    return n;
  }
  static long count_of(const std::string& svg, const std::string& text) {
    long n = 0;
    for (std::size_t at = svg.find(text); at != std::string::npos; at = svg.find(text, at + 1)) ++n;
    return n;
  }

  quelm::test::ScratchDir dir;
  IdentAnswers* answers = nullptr;
};

// The pages of a grid: nothing with one angle or graphics off; with one current step only the
// angle page; with five angles and three currents the angle page, two pages of the per-angle
// diagrams (4 and 1) and the flux page, each followed by the question.
TEST_F(DrawMotIdent, TheGridDecidesThePages) {
  struct Case {
    int nb, nc, graphics;
    std::size_t pages;
  };
  const Case cases[] = {
      {1, 3, 1, 0}, {5, 3, 0, 0}, {5, 3, 1, 4}, {5, 1, 1, 1}, {5, 0, 1, 1},
      {8, 2, 1, 4}, {9, 2, 1, 5}, {20, 20, 1, 1 + 4 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nb << " angles, " << c.nc << " currents");
    fill_grid(c.nb, c.nc);
    grf::view().graphics_on = c.graphics;
    answers->questions.clear();
    calls.clear();
    draw_mot_ident();
    EXPECT_EQ(answers->questions, std::vector<std::string>(c.pages, kPageQuestion));
    if (c.pages == 0) {
      EXPECT_TRUE(calls.empty());
    }
  }
}

// Window and viewport of the caller come back.
TEST_F(DrawMotIdent, TheCallersViewComesBack) {
  fill_grid(5, 3);
  draw_mot_ident();
  float w[4], v[4];
  grf::g_get_window(w[0], w[1], w[2], w[3]);
  grf::g_get_viewport(v[0], v[1], v[2], v[3]);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{-2.0f, 2.0f, -2.0f, 2.0f}));
  EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{-1.0f, 1.0f, -0.9f, 0.9f}));
}

// Each page answered Yes is a hardcopy of its own: the angle page with three curve pairs of
// five points, the per-angle pages with a pair of three points each except at 0 degrees (Lq
// alone), the flux page with one blue curve of three points.
TEST_F(DrawMotIdent, EachPageHoldsItsDiagrams) {
  fill_grid(5, 3);
  answers->replies = {kAnswerYes, kAnswerYes, kAnswerYes, kAnswerYes};
  draw_mot_ident();
  const std::vector<std::string> pages = svg_pages();
  ASSERT_EQ(pages.size(), 4u);

  const std::string& beta = pages[0];
  EXPECT_NE(beta.find("Angle beta I vs. Up [Degr]"), std::string::npos);
  EXPECT_EQ(count_of(beta, "Ld (red), Lq (blue) [H/mm]"), 1);
  EXPECT_NE(beta.find("max. Current rms [A]:    15.00"), std::string::npos);
  EXPECT_EQ(strokes(beta, 1), 3 * 4);
  EXPECT_EQ(strokes(beta, 4), 3 * 4);

  const std::string& first = pages[1];
  EXPECT_EQ(count_of(first, "Current [A]"), 4);
  for (const char* legend : {"Angle I vs Up [Degr]: 40.00", "Angle I vs Up [Degr]: 20.00",
                             "Angle I vs Up [Degr]:  0.00", "Angle I vs Up [Degr]:-20.00"})
    EXPECT_EQ(count_of(first, legend), 1) << legend;
  EXPECT_EQ(strokes(first, 4), 4 * 2);
  EXPECT_EQ(strokes(first, 1), 3 * 2);  // none at 0 degrees

  const std::string& second = pages[2];
  EXPECT_EQ(count_of(second, "Angle I vs Up [Degr]:-40.00"), 1);
  EXPECT_EQ(count_of(second, "Angle I vs Up [Degr]:"), 1);
  EXPECT_EQ(strokes(second, 4), 2);
  EXPECT_EQ(strokes(second, 1), 2);

  const std::string& flux = pages[3];
  EXPECT_NE(flux.find("PM-Flux [Vs/mm]"), std::string::npos);
  EXPECT_EQ(flux.find("Ld (red)"), std::string::npos);
  EXPECT_EQ(strokes(flux, 4), 2);
  EXPECT_EQ(strokes(flux, 1), 0);
}

// The angle page opens in the range of the larger of Ld and Lq: whichever is larger, both
// curves stay inside the frame (x -0.6 .. 0.65, y -0.45 .. 0.8 of the quarter's window).
TEST_F(DrawMotIdent, TheAnglePageHoldsBothCurvesWhicheverIsLarger) {
  for (const bool ld_larger : {false, true}) {
    SCOPED_TRACE(ld_larger ? "Ld larger" : "Lq larger");
    fill_grid(5, 1);
    if (ld_larger) std::swap(state().calc.ident_grid->ld, state().calc.ident_grid->lq);
    calls.clear();
    draw_mot_ident();
    int colour = 0;
    float highest = -1.0f, left = 1.0f, right = -1.0f;
    int drawn = 0;
    for (const std::string& c : calls) {
      const std::vector<float> v = grf::test::logged_numbers(c);
      if (c.rfind("color ", 0) == 0) colour = static_cast<int>(v.at(0));
      if (c.rfind("draw ", 0) == 0 && (colour == 1 || colour == 4)) {
        highest = std::max(highest, v.at(1));
        left = std::min(left, v.at(0));
        right = std::max(right, v.at(0));
        ++drawn;
      }
    }
    EXPECT_EQ(drawn, 2 * 4);
    EXPECT_LE(highest, 0.8f + 1e-5f);
    EXPECT_GT(highest, 0.65f);
    EXPECT_GE(left, -0.6f - 1e-5f);
    EXPECT_LE(right, 0.65f + 1e-5f);
  }
}

// A rotor without magnet flux still gets its flux page (the range 0 .. 0 left to the axes).
TEST_F(DrawMotIdent, NoMagnetFluxStillGivesTheFluxPage) {
  fill_grid(2, 3);
  state().calc.ident_grid->magnet_flux.fill(0.0f);
  answers->replies = {kAnswerNo, kAnswerNo, kAnswerYes};
  draw_mot_ident();
  EXPECT_EQ(answers->questions.size(), 3u);
  const std::vector<std::string> pages = svg_pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("PM-Flux [Vs/mm]"), std::string::npos);
}

// A rotor with an excitation winding: the flux is the one of the excited rotor.
TEST_F(DrawMotIdent, AnExcitedRotorDrawsTheUpFlux) {
  fill_grid(2, 2);
  model::machine_data().num_exc_wdgs = 1;
  answers->replies = {kAnswerNo, kAnswerNo, kAnswerYes};
  draw_mot_ident();
  const std::vector<std::string> pages = svg_pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Up-Flux [Vs/mm]"), std::string::npos);
  EXPECT_EQ(pages[0].find("PM-Flux"), std::string::npos);
}

// A batch run never waits: no question, the installed dialog's automatic hardcopy after each
// page; without a hardcopy request nothing at all.
TEST_F(DrawMotIdent, ABatchRunHandsEachPageToTheScriptHardcopy) {
  int written = 0;
  state().model.hardcopy_dialog = std::make_unique<model::test::CountingHardcopyDialog>(written);
  fill_grid(5, 3);
  control().batch_mode = 1;
  draw_mot_ident();
  EXPECT_TRUE(answers->questions.empty());
  EXPECT_EQ(written, 4);
  state().grf.hardcopy->hardcopy_request = 0;
  control().batch_mode = 0;
  draw_mot_ident();
  EXPECT_TRUE(answers->questions.empty());
  EXPECT_EQ(written, 4);
}

}  // namespace
}  // namespace draw_mot_ident_test
}  // namespace quelm::calc
