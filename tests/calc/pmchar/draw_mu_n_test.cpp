// The result pages of a multi-position run (`draw_mu_n`) on position tables that the test
// fills: what each page holds (titles, curves by colour and their points), where the pages end
// (the hardcopy question), the values the call puts back or leaves. Seen through the logging
// screen device and, for one page, the SVG hardcopy.
#include "calc/pmchar/draw_mu_n.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/db/model_scans.h"
#include "model/draw/grx_file.h"
#include "model/draw/hardcopy.h"
#include "model/hardcopy_fixture.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace draw_mu_n_test {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kPageQuestion = " Hardcopy of picture ? ( No/Yes )";

// The questions asked, each with the length of the call log at that moment; answered from a
// list (No when it is used up).
class PageAnswers : public grf::test::MessageLog {
 public:
  PageAnswers(std::vector<std::string>& messages, const std::vector<std::string>& calls)
      : MessageLog(messages), calls_(calls) {}
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    at.push_back(calls_.size());
    answer = replies.empty() ? kAnswerNo : replies.front();
    if (!replies.empty()) replies.pop_front();
  }
  std::vector<std::string> questions;
  std::vector<std::size_t> at;
  std::deque<int> replies;

 private:
  const std::vector<std::string>& calls_;
};

// A curve as drawn: its colour and the number of its segments (the draws after its colour).
struct Curve {
  int colour;
  int segments;
  std::vector<float> y;  // window y of the segment ends
};

// One page of the log: its texts and its curves in the colours other than the frame's (8).
struct Page {
  std::vector<std::string> texts;
  std::vector<Curve> curves;
  bool has_text(std::string_view t) const {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& s) { return s.find(t) != std::string::npos; });
  }
  int curves_in(int colour) const {
    return static_cast<int>(std::count_if(curves.begin(), curves.end(),
                                          [&](const Curve& c) { return c.colour == colour; }));
  }
  std::vector<int> segments_in(int colour) const {
    std::vector<int> out;
    for (const Curve& c : curves)
      if (c.colour == colour) out.push_back(c.segments);
    return out;
  }
};

// The run the tests fill: n positions over `span` degrees from `start`, m current steps, w
// windings of flux psi cos(p theta - k 120 deg) and current I cos(...), e rows in all.
struct MuNRun {
  int n = 13, m = 1, w = 3, e = 3;
  double start = 0.0, span = 180.0;  // degrees
  int pole_pairs = 2;
  float period = 180.0f;
  float arm_length = 100.0f;
  float speed = 3000.0f;
  float skew = 0.0f;
  int skew_steps = 0;
  float current = 10.0f;  // peak of every step but a zero first step
  bool zero_first = false;
  bool force_path = true;
  float psi = 0.2f;
};

class MuNPages : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    auto sink = std::make_unique<PageAnswers>(messages, calls);
    answers = sink.get();
    state().base.messages = std::move(sink);
    std::string in, out = dir.path().string() + "/";
    io::file_dirs(io::kDirsStore, io::kKindHardcopy, in, out);
    state().io.model_file->model_name = "motor";
    state().io.file_units->model_file_name = "motor.I7";
    state().grf.hardcopy->device = grf::kHardcopySvg;
    control().coord_system = kCoordPolar;
    grf::view().draw_param.window_aspect = 1.0f;
    grf::g_close_library();
    model::open_grx_file("motor.I7");
    grf::view().graphics_on = 1;
    calls.clear();
  }

  static void fill(const MuNRun& r) {
    MultiCtrl& mc = *state().calc.multi_ctrl;
    PosResultTables& res = state().calc.multi_pos->results;
    MachineParam& mp = *state().base.machine;
    mc.num_move_pos = r.n;
    mc.nsteps = r.m;
    mc.num_windings = r.w;
    mc.pos_wdg_count = r.e;
    mc.n_beta = 1;
    mc.move_action = 0;
    mc.force_eval = r.force_path ? 1 : -1;
    mc.calc_speed = r.speed;
    mp.num_pol_pair = r.pole_pairs;
    mp.npols_gen = 1;
    mp.arm_length = r.arm_length;
    mp.speed = r.speed;
    mp.skew_angle = r.skew;
    mp.nskew = r.skew_steps;
    mp.move_period = r.period;
    control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
    MultiWdgTab& wt = *state().calc.multi_wdg;
    for (int j = 1; j <= r.e; ++j) {
      wt.flux_kind[static_cast<std::size_t>(j - 1)] = kSrcWinding;
      wt.flux_key[static_cast<std::size_t>(j - 1)] = j;
    }
    res.flux_grid.size_for(r.n, r.e, r.m, 1);
    res.pos_wdg_current.size_for(r.n, r.e, r.m, 1);
    if (r.force_path) {
      res.pos_torque.size_for(r.n, 1, r.m, 1);
      res.force1_grid.size_for(r.n, 1, r.m, 1);
      res.force2_grid.size_for(r.n, 1, r.m, 1);
    } else {
      res.pos_torque.clear();
    }
    for (int s = 1; s <= r.m; ++s) {
      const float i_peak = r.zero_first && s == 1 ? 0.0f : r.current * s / r.m;
      res.step_irms[static_cast<std::size_t>(s - 1)] = i_peak;
      for (int p = 1; p <= r.n; ++p) {
        const double deg = r.start + r.span * (p - 1) / std::max(r.n - 1, 1);
        res.pos_value[static_cast<std::size_t>(p - 1)] = static_cast<float>(deg * kPi / 180.0);
        const double el = r.pole_pairs * deg * kPi / 180.0;
        for (int j = 1; j <= r.e; ++j) {
          const double phase = el - (j - 1) * 2.0 * kPi / 3.0;
          res.flux_grid.ref(p, j, s, 1) = static_cast<float>(r.psi * std::cos(phase));
          res.pos_wdg_current.ref(p, j, s, 1) = static_cast<float>(-i_peak * std::sin(phase));
        }
        if (r.force_path) {
          res.pos_torque.ref(p, 1, s, 1) = static_cast<float>(1.5 * r.pole_pairs * r.psi * i_peak +
                                                              0.1 * std::cos(6 * el));
          res.force1_grid.ref(p, 1, s, 1) = static_cast<float>(50.0 + std::cos(el));
          res.force2_grid.ref(p, 1, s, 1) = static_cast<float>(20.0 + std::sin(el));
        }
      }
    }
  }

  // draw_mu_n over the positions with the flags; the mode and voltage flag as left.
  void draw(MuNFlags flags = {}, int mode = 2, int voltage = 1, float validity = 1.0f) {
    draw_mu_n(mode, "", flags, voltage, validity);
    mode_after = mode;
    voltage_after = voltage;
  }

  // The pages of the log: the calls up to each hardcopy question.
  std::vector<Page> pages() const {
    std::vector<Page> out;
    std::size_t from = 0;
    for (std::size_t q = 0; q < answers->questions.size(); ++q) {
      if (answers->questions[q] != kPageQuestion) continue;
      out.push_back(page_of(from, answers->at[q]));
      from = answers->at[q];
    }
    return out;
  }
  Page page_of(std::size_t from, std::size_t to) const {
    Page p;
    const std::vector<std::string> part(calls.begin() + static_cast<long>(from),
                                        calls.begin() + static_cast<long>(to));
    for (const grf::test::LoggedText& t : grf::test::logged_texts(part)) p.texts.push_back(t.text);
    // A curve draws each segment with the thick pen set just before it.
    int colour = -1;
    bool open = false;
    for (std::size_t i = 1; i < part.size(); ++i) {
      const std::string& line = part[i];
      if (line.rfind("color ", 0) == 0) {
        colour = static_cast<int>(grf::test::logged_numbers(line).at(0));
        open = false;
      } else if (line.rfind("draw ", 0) == 0 && part[i - 1] == "lwidth 17600" && colour != 8) {
        if (!open) p.curves.push_back({colour, 0, {}});
        open = true;
        ++p.curves.back().segments;
        p.curves.back().y.push_back(grf::test::logged_numbers(line).at(1));
      } else if (line.rfind("text ", 0) == 0 || line.rfind("fill ", 0) == 0 ||
                 (line.rfind("draw ", 0) == 0 && part[i - 1] != "lwidth 17600")) {
        open = false;
      }
    }
    return p;
  }
  int page_questions() const {
    return static_cast<int>(std::count(answers->questions.begin(), answers->questions.end(),
                                       std::string(kPageQuestion)));
  }

  quelm::test::ScratchDir dir;
  PageAnswers* answers = nullptr;
  int mode_after = 0, voltage_after = 0;
};

// Only the flux pages: no currents, torque or forces.
MuNFlags flux_only() {
  MuNFlags f;
  f.current = f.torque = f.force1 = f.force2 = 0;
  return f;
}

TEST_F(MuNPages, NothingIsDrawnForANegativeValidityOrARunWithoutPositionsAndSteps) {
  fill({});
  draw({}, 2, 1, -1.0f);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(answers->questions.empty());
  state().calc.multi_ctrl->num_move_pos = 0;
  state().calc.multi_ctrl->nsteps = 0;
  draw();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(answers->questions.empty());
  // Graphics off: nothing either.
  fill({});
  grf::view().graphics_on = 0;
  draw();
  EXPECT_TRUE(answers->questions.empty());
}

TEST_F(MuNPages, ThreeWindingsOfOneStepFillOnePageOfFour) {
  MuNRun r;
  r.force_path = false;
  r.current = 0.0f;
  fill(r);
  draw(flux_only());
  ASSERT_EQ(page_questions(), 1) << "flux, flux spectrum, voltages, voltage spectrum";
  const Page p = pages()[0];
  EXPECT_TRUE(p.has_text("Flux (I, al) [Vs]"));
  EXPECT_TRUE(p.has_text("Voltage [V],      3000 [1/min]"));
  EXPECT_TRUE(p.has_text("blue line: (dfl/dal) 1 - 2. harm."));
  // The cycling colours 1, 2, 4 of the windings' flux over 13 positions (12 segments), 5 and 6
  // (and 7, drawn black) of their slope voltages over the inner positions (10 segments); the
  // fundamental of the series over all positions in blue.
  EXPECT_EQ(p.segments_in(1), (std::vector<int>{12}));
  EXPECT_EQ(p.segments_in(2), (std::vector<int>{12}));
  EXPECT_EQ(p.segments_in(5), (std::vector<int>{10}));
  EXPECT_EQ(p.segments_in(6), (std::vector<int>{10}));
  EXPECT_EQ(p.segments_in(4), (std::vector<int>{12, 12}));
  EXPECT_EQ(voltage_after, 1);
}

// The voltage title gives the speed of the voltages drawn: a rotating machine's in whole
// 1/min, a linear machine's in m/s with its decimals.
TEST_F(MuNPages, TheVoltageTitleGivesTheSpeedOfTheVoltages) {
  struct Case {
    int move_action;
    float speed;
    const char* title;
  };
  for (const Case c : {Case{0, 1500.4f, "Voltage [V],      1500 [1/min]"},
                       Case{1, 1.5f, "Voltage [V],      1.50 [m/s]"},
                       Case{1, 12.25f, "Voltage [V],     12.25 [m/s]"}}) {
    SCOPED_TRACE(c.title);
    answers->questions.clear();
    answers->at.clear();
    calls.clear();
    MuNRun r;
    r.force_path = false;
    r.current = 0.0f;
    r.speed = c.speed;
    fill(r);
    state().calc.multi_ctrl->move_action = c.move_action;
    draw(flux_only());
    const std::vector<Page> all = pages();
    EXPECT_TRUE(
        std::any_of(all.begin(), all.end(), [&](const Page& p) { return p.has_text(c.title); }));
  }
}

TEST_F(MuNPages, WithoutVoltagesTwoStepsShareAPage) {
  MuNRun r;
  r.m = 2;
  r.force_path = false;
  r.current = 0.0f;
  fill(r);
  draw(flux_only(), 2, 0);
  ASSERT_EQ(page_questions(), 1);
  const Page p = pages()[0];
  // The first winding of each step in the cycling colours 1 and 5.
  EXPECT_EQ(p.segments_in(1), (std::vector<int>{12}));
  EXPECT_EQ(p.segments_in(5), (std::vector<int>{12}));
  EXPECT_FALSE(p.has_text("Voltage"));
}

TEST_F(MuNPages, AFirstPositivePositionStartsTheCurvesAtTheSecondSample) {
  MuNRun r;
  r.start = 15.0;
  r.force_path = false;
  r.current = 0.0f;
  fill(r);
  draw(flux_only(), 2, 0);
  ASSERT_EQ(page_questions(), 1);
  EXPECT_EQ(pages()[0].segments_in(1), (std::vector<int>{11}));
}

TEST_F(MuNPages, AMovementPeriodOfZeroBecomesTheLastAbscissa) {
  MuNRun r;
  r.period = 0.0f;
  r.span = 90.0;
  fill(r);
  draw(flux_only());
  EXPECT_FLOAT_EQ(state().base.machine->move_period, 90.0f);
  EXPECT_NEAR(state().calc.multi_ctrl->omega, 2.0 * kPi * 2 * 3000.0 / 60.0, 1e-2);
}

TEST_F(MuNPages, AZeroCurrentOfASingleStepIsDrawnAsOneAndPutBack) {
  MuNRun r;
  r.zero_first = true;
  fill(r);
  draw({}, 1);
  EXPECT_EQ(mode_after, 2) << "one step: over the positions";
  EXPECT_EQ(state().calc.multi_pos->results.step_irms[0], 0.0f);
  bool torque_page = false;
  for (const Page& p : pages())
    if (p.has_text("Torque (I,wi) [Nm]")) {
      torque_page = true;
      EXPECT_TRUE(p.has_text("Current(alpha)[A] peak:   1.000"));
      EXPECT_FALSE(p.has_text("Cog-Torque"));
    }
  EXPECT_TRUE(torque_page);

  // A run whose positions all lie at 0 ends at once, and the current is put back there too.
  answers->questions.clear();
  MuNRun zero;
  zero.zero_first = true;
  zero.span = 0.0;
  fill(zero);
  draw({}, 1);
  EXPECT_EQ(state().calc.multi_pos->results.step_irms[0], 0.0f);
  EXPECT_TRUE(answers->questions.empty());
}

// Over the current, one page per row with a curve per position: the windings from the step
// that the positions start from (the second when the first position is positive), a further
// row from the first; then torque and both forces over the current.
TEST_F(MuNPages, OverTheCurrentTheWindingsStartWhereThePositionsStart) {
  MuNRun r;
  r.m = 4;
  r.e = 4;
  r.n = 5;
  r.start = 15.0;
  fill(r);
  MuNFlags f;
  draw(f, 1, 0);
  EXPECT_EQ(mode_after, 1);
  const std::vector<Page> all = pages();
  ASSERT_GE(all.size(), 4u + 3u);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    const Page& p = all[static_cast<std::size_t>(row)];
    EXPECT_TRUE(p.has_text("Current(alpha)[A] :"));
    EXPECT_TRUE(p.has_text("Position [Degr]<="));
    // One curve per position in the cycling colours (those drawn black are not counted).
    for (const Curve& c : p.curves) EXPECT_EQ(c.segments, row < 3 ? 2 : 3);
    EXPECT_GE(p.curves.size(), 3u);
  }
  EXPECT_TRUE(all[4].has_text("Torque (I,wi) [Nm]"));
  // One pole of four in the model: the forces of a section, per millimetre.
  EXPECT_TRUE(all[5].has_text("Force X (I,wi) [N/mm] sect"));
  EXPECT_TRUE(all[6].has_text("Force Y (I,wi) [N/mm] sect"));
}

TEST_F(MuNPages, MoreWindingsThanRowsStayWithinTheTables) {
  MuNRun r;
  fill(r);
  state().calc.multi_ctrl->num_windings = 60;  // beyond the 50 columns and the 3 rows
  draw({}, 2, 1);
  EXPECT_FALSE(pages().empty());
}

TEST_F(MuNPages, TheLabelsFollowTheIronLengthAndTheModel) {
  struct Case {
    float length;
    int coord;
    const char* flux;
    const char* first_force;
    const char* second_force;
  };
  for (const Case c : {Case{1.0f, kCoordPolar, "Flux (I, al) [Vs/mm]", " Force FN [N/mm]", " Force FT [N/mm]"},
                       Case{100.0f, kCoordPolar, "Flux (I, al) [Vs]", " Force FN [N]", " Force FT [N]"},
                       Case{100.0f, kCoordRz, "Flux (I, z) [Vs]", " Force FX [N]", " Force FY [N]"}}) {
    SCOPED_TRACE(c.flux);
    answers->questions.clear();
    answers->at.clear();
    calls.clear();
    MuNRun r;
    r.arm_length = c.length;
    fill(r);
    control().coord_system = c.coord;
    if (c.coord == kCoordRz) state().calc.multi_ctrl->move_action = 1;
    // The force line whose forces per position the last page shows.
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.extra_line_count = 1;
    mc.force_dens_eval = 1;
    mc.eval.line_use[0] = 0;
    mc.eval.positions_done = r.n;
    PositionEvalTables& t = state().calc.multi_pos->results.eval;
    t.display_x.assign(static_cast<std::size_t>(r.n), 0.0f);
    t.line_curve_n[0].assign(static_cast<std::size_t>(r.n), 0.0f);
    t.line_curve_t[0].assign(static_cast<std::size_t>(r.n), 0.0f);
    for (int p = 0; p < r.n; ++p) {
      t.display_x[static_cast<std::size_t>(p)] = 15.0f * static_cast<float>(p);
      t.line_curve_n[0][static_cast<std::size_t>(p)] = 100.0f + static_cast<float>(p);
      t.line_curve_t[0][static_cast<std::size_t>(p)] = 10.0f + static_cast<float>(p);
    }
    int voltage = 1;
    draw({}, 2, voltage);
    const std::vector<Page> all = pages();
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Page& p) { return p.has_text(c.flux); }));
    const Page& last = all.back();
    EXPECT_TRUE(last.has_text(c.first_force));
    EXPECT_TRUE(last.has_text(c.second_force));
    if (c.coord == kCoordRz) {
      EXPECT_EQ(voltage_after, 0) << "no voltages of an axisymmetric model";
      EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const Page& p) { return p.has_text("Voltage"); }));
    }
  }
}

TEST_F(MuNPages, AnAxisymmetricModelDrawsTheAxialForceWhateverTheFlags) {
  MuNRun r;
  fill(r);
  control().coord_system = kCoordRz;
  state().calc.multi_ctrl->move_action = 1;
  MuNFlags f;
  f.torque = f.force1 = f.force2 = 0;
  draw(f);
  const std::vector<Page> all = pages();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const Page& p) { return p.has_text("Force Z (I,z) [N]"); }));
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const Page& p) { return p.has_text("Force X"); }));
}

TEST_F(MuNPages, PolePairsFourSpreadTheTorqueSpectrumToOrdersFourEightTwelve) {
  MuNRun r;
  r.pole_pairs = 4;
  r.span = 90.0;
  r.period = 90.0f;
  r.n = 25;
  fill(r);
  // A torque of the electrical orders 1, 2, 3 over one period.
  PosResultTables& res = state().calc.multi_pos->results;
  for (int p = 1; p <= r.n; ++p) {
    const double x = 2.0 * kPi * (p - 1) / (r.n - 1);
    res.pos_torque.ref(p, 1, 1, 1) =
        static_cast<float>(1.0 + 0.5 * std::cos(x) + 0.3 * std::cos(2 * x) + 0.2 * std::cos(3 * x));
  }
  MuNFlags f;
  f.force1 = f.force2 = f.current = 0;
  draw(f, 2, 0);
  std::vector<std::string> orders;
  for (const Page& p : pages())
    if (p.has_text("Torque (I,wi) [Nm]"))
      for (const std::string& t : p.texts)
        if (t.size() > 5 && t[3] == ':') orders.push_back(t.substr(0, 3));
  EXPECT_EQ(orders, (std::vector<std::string>{" 0 ", "  4", "  8", " 12"}));
  EXPECT_EQ(state().calc.results->torque_periods, 1);
}

// The winding currents' page asks for a hardcopy when it shows a current; a run whose currents
// are all 0 has its page cleared by the next one without a question.
TEST_F(MuNPages, OnlyAPageOfCurrentsIsOfferedForAHardcopy) {
  struct Case {
    const char* name;
    float current;
    int questions;
  } cases[] = {{"currents", 10.0f, 1}, {"all currents 0", 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answers->questions.clear();
    answers->at.clear();
    MuNRun r;
    r.m = 2;  // two steps: no current of 1.0 stands in for a zero step
    r.current = c.current;
    r.force_path = false;
    fill(r);
    MuNFlags f;
    f.flux = f.torque = f.force1 = f.force2 = 0;
    draw(f, 2, 0);
    EXPECT_EQ(page_questions(), c.questions);
  }
}

TEST_F(MuNPages, TheFluxBasedTorqueStandsBesideTheFirstStepOnly) {
  MuNRun r;
  r.m = 2;
  fill(r);
  MuNFlags f;
  f.force1 = f.force2 = f.current = 0;
  draw(f, 2, 1);
  int blue = 0;
  for (const Page& p : pages())
    if (p.has_text("Torque (I,wi) [Nm]") && p.has_text("Current(alpha)[A] peak:"))
      for (const Curve& c : p.curves)
        if (c.colour == 4 && c.segments == r.n - 3) ++blue;
  EXPECT_EQ(blue, 1);
}

// Two steps share the torque page: each torque with its spectrum, the first with the flux-based
// torque from the second position to the last but one, the second from the first position.
TEST_F(MuNPages, TwoCurrentStepsShareTheTorquePage) {
  MuNRun r;
  r.m = 2;
  fill(r);
  MuNFlags f;
  f.force1 = f.force2 = f.current = f.flux = 0;
  draw(f, 2, 1);
  const std::vector<Page> all = pages();
  const auto torque = std::find_if(all.begin(), all.end(), [](const Page& p) {
    return p.has_text("Torque (I,wi) [Nm]") && p.has_text("Harmonics order");
  });
  ASSERT_NE(torque, all.end());
  EXPECT_EQ(torque->segments_in(1).front(), r.n - 3);
  EXPECT_EQ(torque->segments_in(4), (std::vector<int>{r.n - 3}));
  const auto spectra = std::count_if(torque->texts.begin(), torque->texts.end(), [](const std::string& t) {
    return t.find("Harmonics order") != std::string::npos;
  });
  EXPECT_EQ(spectra, 2);
}

// A flux-based torque of one sign opposite to the Maxwell torque is drawn with the sign of
// the Maxwell torque: both curves lie on the same side of the axis.
TEST_F(MuNPages, AFluxBasedTorqueOfTheOtherSignIsTurned) {
  MuNRun r;
  fill(r);
  PosResultTables& res = state().calc.multi_pos->results;
  for (int p = 1; p <= r.n; ++p) res.pos_torque.ref(p, 1, 1, 1) = -res.pos_torque.at(p, 1, 1, 1);
  MuNFlags f;
  f.force1 = f.force2 = f.current = f.flux = 0;
  draw(f, 2, 1);
  for (const Page& p : pages()) {
    if (!p.has_text("Torque (I,wi) [Nm]") || p.curves_in(4) == 0) continue;
    const Curve* maxwell = nullptr;
    const Curve* estimate = nullptr;
    for (const Curve& c : p.curves) {
      if (c.colour == 1 && c.segments == r.n - 3) maxwell = &c;
      if (c.colour == 4 && c.segments == r.n - 3) estimate = &c;
    }
    ASSERT_NE(maxwell, nullptr);
    ASSERT_NE(estimate, nullptr);
    // Nearly the same values at nearly the same heights (the slopes of 15-degree steps miss a
    // few per cent); unturned, the estimate would stand half the frame above.
    for (std::size_t k = 0; k < maxwell->y.size(); ++k)
      EXPECT_NEAR(estimate->y[k], maxwell->y[k], 0.1f) << k;
    return;
  }
  ADD_FAILURE() << "no torque page with the flux-based torque";
}

TEST_F(MuNPages, ARunShorterThanTheMovementPeriodHasNoTorqueSpectrum) {
  MuNRun r;
  r.span = 90.0;  // half of the period of 180 degrees
  fill(r);
  MuNFlags f;
  f.force1 = f.force2 = f.current = f.flux = 0;
  draw(f, 2, 0);
  const std::vector<Page> all = pages();
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](const Page& p) { return p.has_text("Torque (I,wi) [Nm]"); }));
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const Page& p) {
    return p.has_text("Torque (I,wi) [Nm]") && p.has_text("Harmonics order");
  }));
}

TEST_F(MuNPages, TheSlopesOfAnEarlierCallDoNotEnterTheFluxBasedTorque) {
  MuNRun r;
  fill(r);
  MuNFlags f;
  f.force1 = f.force2 = f.current = f.flux = 0;
  draw(f, 2, 1);
  auto blue_torque = [&]() {
    int blue = 0;
    for (const Page& p : pages())
      if (p.has_text("Torque (I,wi) [Nm]"))
        for (const Curve& c : p.curves)
          if (c.colour == 4 && c.segments == r.n - 3) ++blue;
    return blue;
  };
  EXPECT_EQ(blue_torque(), 1);
  answers->questions.clear();
  answers->at.clear();
  calls.clear();
  draw(f, 2, 0);
  EXPECT_EQ(blue_torque(), 0) << "no voltages drawn, no slopes in this call";
}

TEST_F(MuNPages, TheForceDensityPageDrawsTheSkewedDensitiesWhenAsked) {
  struct Case {
    float skew;
    float ft;  // N/mm2
    bool skewed;
  };
  for (const Case c : {Case{0.0f, 0.5f, true}, Case{0.0f, 5.0f, false}, Case{10.0f, 5.0f, true}}) {
    SCOPED_TRACE(c.ft);
    answers->questions.clear();
    answers->at.clear();
    calls.clear();
    MuNRun r;
    r.skew = c.skew;
    fill(r);
    LineSamples& l = state().calc.multi_pos->results.eval.path1;
    l.resize(21);
    PositionEvalTables& t = state().calc.multi_pos->results.eval;
    t.path1_fn_skewed.assign(21, 0.0f);
    t.path1_ft_skewed.assign(21, 0.0f);
    for (int i = 0; i < 21; ++i) {
      const auto k = static_cast<std::size_t>(i);
      l.x[k] = 3.0f * static_cast<float>(i);
      l.fn[k] = 3e5f + 1e5f * std::sin(0.3f * static_cast<float>(i));
      l.ft[k] = c.ft * 1e6f * (1.0f + 0.1f * std::cos(0.3f * static_cast<float>(i)));
      t.path1_fn_skewed[k] = 0.9f * l.fn[k];
      t.path1_ft_skewed[k] = 0.9f * l.ft[k];
    }
    MuNFlags f;
    f.force1 = f.force2 = f.current = f.torque = f.flux = 0;
    draw(f, 2, 0);
    const std::vector<Page> all = pages();
    ASSERT_FALSE(all.empty());
    const Page& p = all.back();
    EXPECT_TRUE(p.has_text(" Force FN [N/mm2]"));
    EXPECT_TRUE(p.has_text(" Force FT [N/mm2]"));
    EXPECT_EQ(p.segments_in(1), (std::vector<int>{20, 20}));
    EXPECT_EQ(p.curves_in(4), c.skewed ? 2 : 0);
  }
}

TEST_F(MuNPages, AStepSkewDrawsTheForcesPerPositionWithoutAverages) {
  struct Case {
    float skew;
    int steps;
    int averages;
  };
  for (const Case c : {Case{10.0f, 5, 0}, Case{10.0f, 0, 2}, Case{0.0f, 0, 0}}) {
    SCOPED_TRACE(c.steps);
    answers->questions.clear();
    answers->at.clear();
    calls.clear();
    MuNRun r;
    r.skew = c.skew;
    r.skew_steps = c.steps;
    fill(r);
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.extra_line_count = 1;
    mc.force_dens_eval = 1;
    mc.eval.positions_done = r.n;
    PositionEvalTables& t = state().calc.multi_pos->results.eval;
    t.display_x.assign(static_cast<std::size_t>(r.n), 0.0f);
    t.line_curve_n[0].assign(static_cast<std::size_t>(r.n), 0.0f);
    t.line_curve_t[0].assign(static_cast<std::size_t>(r.n), 0.0f);
    for (int p = 0; p < r.n; ++p) {
      t.display_x[static_cast<std::size_t>(p)] = 15.0f * static_cast<float>(p);
      t.line_curve_n[0][static_cast<std::size_t>(p)] = 100.0f + 10.0f * std::cos(0.5f * static_cast<float>(p));
      t.line_curve_t[0][static_cast<std::size_t>(p)] = 10.0f + std::sin(0.5f * static_cast<float>(p));
    }
    MuNFlags f;
    f.force1 = f.force2 = f.current = f.torque = f.flux = 0;
    draw(f, 2, 0);
    const std::vector<Page> all = pages();
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(all.back().has_text("blue with skew"));
    EXPECT_EQ(all.back().segments_in(1), (std::vector<int>{12, 12}));
    EXPECT_EQ(all.back().curves_in(4), c.averages);
  }
}

TEST_F(MuNPages, AScriptRunNeverWaitsAndHandsEveryPageToTheHardcopyOfTheScript) {
  int asked = 0;
  state().model.hardcopy_dialog = std::make_unique<model::test::CountingHardcopyDialog>(asked);
  control().batch_mode = 1;
  MuNRun r;
  r.force_path = false;
  r.current = 0.0f;
  fill(r);
  draw(flux_only());
  control().batch_mode = 0;
  state().model.hardcopy_dialog.reset();
  EXPECT_EQ(page_questions(), 0);
  EXPECT_EQ(asked, 1);
}

TEST_F(MuNPages, YesToThePageQuestionWritesThePageAsSvg) {
  MuNRun r;
  r.force_path = false;
  r.current = 0.0f;
  fill(r);
  answers->replies = {kAnswerYes};
  draw(flux_only());
  const std::string file = dir.file("motor_0001.svg");
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string svg = quelm::test::read_file(file);
  for (const char* text : {"Flux (I, al) [Vs]", "Voltage [V],      3000 [1/min]", "QUELM - DC",
                           "Position [Degr]:"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  // The curves as lines of their colours: the first winding's flux in red (12 segments) beside
  // the bars of the fundamental in both spectra (3 lines each), the third winding's flux and the series voltage in blue (12 each), the slope voltages of the
  // first two windings in 5 and 6 (10 each).
  auto lines_in = [&](const std::string& rgb) {
    std::size_t count = 0;
    const std::string style = "stroke:" + rgb + ";";
    for (std::size_t at = svg.find(style); at != std::string::npos; at = svg.find(style, at + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(lines_in("rgb(225,0,0)"), 12u + 3u + 3u);
  EXPECT_EQ(lines_in("rgb(0,128,255)"), 24u);
  EXPECT_EQ(lines_in("rgb(250,0,255)"), 10u);
  EXPECT_EQ(lines_in("rgb(0,255,210)"), 10u);
}

}  // namespace draw_mu_n_test
}  // namespace quelm::calc
