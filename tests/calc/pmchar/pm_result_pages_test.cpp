// The no-load and load pages of the PM machine on position tables the tests fill: a 4-pole
// machine of three windings with sinusoidal flux linkages psi cos(p theta - (j - 1) 120 deg)
// and currents I cos(p theta - (j - 1) 120 deg + gamma) over half an electrical period (or
// more), so that the continuation, the voltages, the torque from the flux linkages and the
// fundamentals have values known beforehand. With the graphics on, every page's hardcopy
// question is answered Yes and the pages are written as SVG files, whose titles and curves are
// read back; a batch run never asks and hands every page to the installed dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmchar/fem_syn_torq_draw.h"
#include "calc/pmchar/result_pages.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/plot_drivers.h"
#include "grf/plot_settings.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/db/model_scans.h"
#include "model/draw/hardcopy.h"
#include "model/hardcopy_fixture.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace pm_result_pages_test {
namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;
constexpr int kP = 2;
constexpr float kPsi = 0.1f;      // Vs
constexpr float kCurrent = 10.0f;  // A
constexpr float kSpeed = 3000.0f;  // 1/min

// Answers Yes to every question and keeps them, logging the messages.
class YesAnswers : public grf::test::MessageLog {
 public:
  YesAnswers(std::vector<std::string>& messages, std::vector<std::string>& asked)
      : MessageLog(messages), asked_(asked) {}
  void choice_dialog(std::string_view question, int, int& answer) override {
    asked_.emplace_back(question);
    answer = kAnswerYes;
  }

 private:
  std::vector<std::string>& asked_;
};

// The positions of a run over `range` mechanical degrees in n positions.
struct PageRun {
  int n = 13;
  double range = 90.0;      // degrees; half the electrical period of 180
  double gamma = 90.0;      // current angle against the flux, degrees
  int steps = 1;
};

double theta(const PageRun& r, int i) { return (i - 1) * r.range / (r.n - 1) * kPi / 180.0; }
float flux_of(int j, double th) { return kPsi * static_cast<float>(std::cos(kP * th - (j - 1) * 2.0 * kPi / 3.0)); }
float current_of(int j, double th, double gamma, float amp) {
  return amp * static_cast<float>(std::cos(kP * th - (j - 1) * 2.0 * kPi / 3.0 + gamma * kPi / 180.0));
}

class PmResultPages : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = kP;
    mp.npols_gen = 1;
    mp.arm_length = 100.0f;
    mp.speed = kSpeed;
    mp.move_period = 180.0f;
    mp.num_par_wdgs = 1.0f;
    control().coord_system = kCoordPolar;
    control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
    control().ctrl_word_block.set_integer(model::kWordMagnets, 1);
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.num_windings = 3;
    mc.pos_wdg_count = 3;
    MultiWdgTab& w = *state().calc.multi_wdg;
    w.keys[0] = 1;
    w.keys[1] = 2;
    w.keys[2] = 3;
    w.colour[0] = 3;
    w.colour[1] = 5;
    w.colour[2] = 6;
  }
  void TearDown() override {
    close_result();
    KernelTest::TearDown();
  }

  // The no-load tables of the run: positions, a small cogging torque, the flux linkages.
  void fill_noload(const PageRun& r) {
    PosResultTables& t = state().calc.multi_pos->results;
    for (int i = 1; i <= r.n; ++i) {
      const auto q = static_cast<std::size_t>(i - 1);
      const double th = theta(r, i);
      t.noload[PosResultTables::kNoloadPositions][q] = static_cast<float>(th);
      t.noload[PosResultTables::kNoloadTorque][q] = 0.2f * static_cast<float>(std::cos(6.0 * kP * th));
      for (int j = 1; j <= 3; ++j) t.q3[PosResultTables::wdg_index(i, j)] = flux_of(j, th);
    }
    state().calc.multi_pos->noload_pos_count = r.n;
  }
  // The load tables: positions, torque, flux linkages and currents of every current step (the
  // current of step k is I k / steps).
  void fill_load(const PageRun& r) {
    PosResultTables& t = state().calc.multi_pos->results;
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.nsteps = r.steps;
    for (int k = 1; k <= r.steps; ++k) {
      const float amp = kCurrent * static_cast<float>(k) / static_cast<float>(r.steps);
      for (int i = 1; i <= r.n; ++i) {
        const double th = theta(r, i);
        t.pos_value[static_cast<std::size_t>(i - 1)] = static_cast<float>(th);
        t.pos_torque.ref(i, 1, k, 1) = expected_torque(r, amp);
        for (int j = 1; j <= 3; ++j) {
          t.flux_grid.ref(i, j, k, 1) = flux_of(j, th);
          t.pos_wdg_current.ref(i, j, k, 1) = current_of(j, th, r.gamma, amp);
        }
      }
    }
    state().calc.multi_pos->load_pos_count = r.n;
  }
  // Sum of i d(psi)/d(theta): 1.5 p psi I sin(gamma).
  static float expected_torque(const PageRun& r, float amp) {
    return static_cast<float>(1.5 * kP * kPsi * amp * std::sin(r.gamma * kPi / 180.0));
  }

  void open_result() {
    io::file_open(dir.file("result.txt"), io::kFormText, io::kModeNew, result_unit());
  }
  void close_result() {
    std::string name;
    if (result_unit() > 0) io::file_close(result_unit(), name, 1, io::kModeNew);
  }
  std::string result_text() {
    close_result();
    return fs::exists(dir.file("result.txt")) ? quelm::test::read_file(dir.file("result.txt")) : "";
  }
  static std::int32_t& result_unit() { return state().io.file_units->result_unit; }

  // Graphics on; every page's hardcopy question answered Yes: the page written as an SVG file
  // into the scratch folder.
  void pages_as_svg() {
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindHardcopy, in, out);
    state().io.model_file->model_name = "motor";
    state().io.file_units->model_file_name = "motor.I7";
    state().grf.hardcopy->device = grf::kHardcopySvg;
    state().grf.hardcopy->hardcopy_request = 1;
    state().base.messages = std::make_unique<YesAnswers>(messages, asked);
    grf::view().graphics_on = 1;
    grf::view().window_open = 1;
    grf::g_create_picture("QUELM-DC");
    grf::scratch_segment(1);
    calls.clear();
  }
  std::vector<std::string> svg_pages() const {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".svg") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const std::string& f : files) out.push_back(quelm::test::read_file(f));
    return out;
  }
  static long count_of(const std::string& text, const std::string& part) {
    long n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  static std::string stroke(int colour) { return "stroke:" + grf::svg_color_name(colour) + ";"; }

  quelm::test::ScratchDir dir;
  std::vector<std::string> asked;
};

// --- the no-load page -------------------------------------------------------------------------

// A run over the positions without load current (a no-load run) leaves its tables where a load
// run leaves them, counted as a load run's; once they are kept for the no-load page the load
// page draws nothing of them, and the no-load page draws them.
TEST_F(PmResultPages, TablesKeptAsNoLoadTablesAreNoLoadPageOnly) {
  pages_as_svg();
  fill_load({});
  state().calc.multi_ctrl->num_move_pos = 13;
  keep_noload_results();
  EXPECT_EQ(state().calc.multi_pos->noload_pos_count, 13);
  fem_syn_torq_draw(0);
  EXPECT_TRUE(svg_pages().empty());
  EXPECT_TRUE(asked.empty());
  fem_syn_noload_draw(0, 0.0f);
  const std::vector<std::string> pages = svg_pages();
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(pages[0].find("Winding fluxes [Vs]"), std::string::npos);
}

TEST_F(PmResultPages, NoloadPageOfTwoPositionsDoesNothing) {
  fill_noload({.n = 2});
  state().calc.multi_ctrl->linear_flag = 7;
  open_result();
  fem_syn_noload_draw(1, 0.0f);
  EXPECT_EQ(state().calc.multi_ctrl->linear_flag, 7);
  EXPECT_EQ(state().calc.results->pm.omega, 0.0f);
  EXPECT_EQ(result_text(), "");
}

TEST_F(PmResultPages, NoloadWithoutFluxEndsAfterTheCoggingCurve) {
  fill_noload({});
  std::fill(state().calc.multi_pos->results.q3.begin(), state().calc.multi_pos->results.q3.end(), 0.0f);
  open_result();
  fem_syn_noload_draw(1, 0.0f);
  EXPECT_EQ(result_text(), "");
  EXPECT_EQ(state().calc.results->pm.cogg_harm_order, 6);  // the cogging curve was analysed
  EXPECT_EQ(state().calc.results->pm.rect_voltage, 0.0f);
}

TEST_F(PmResultPages, NoloadRunOfHalfAPeriodIsContinuedToTwoNMinusOnePointsEndingAtThePeriod) {
  struct Case {
    double range;
    int points;  // of the abscissa, the last at the period
  };
  for (const Case c : {Case{90.0, 25}, Case{150.0, 13}}) {
    const PageRun r{.n = 13, .range = c.range};
    state().calc.multi_pos->results.noload[PosResultTables::kNoloadPositions].fill(0.0f);
    fill_noload(r);
    fem_syn_noload_draw(0, 0.0f);
    const MultiPosTab& tab = *state().calc.multi_pos;
    const auto& pos = tab.results.noload[PosResultTables::kNoloadPositions];
    EXPECT_FLOAT_EQ(tab.x_values[static_cast<std::size_t>(c.points - 1)], 180.0f) << c.range;
    if (c.points == 25) {
      for (int k = 1; k <= 11; ++k)
        EXPECT_NEAR(pos[static_cast<std::size_t>(12 + k)], pos[12] + pos[static_cast<std::size_t>(k)], 1e-6f) << k;
      EXPECT_NEAR(tab.x_values[13], 97.5f, 1e-4f);
    } else {
      EXPECT_EQ(pos[13], 0.0f);  // not continued
    }
  }
}

TEST_F(PmResultPages, NoloadCoggingCurveIsMirroredOverTheSecondHalf) {
  pages_as_svg();
  state().calc.multi_ctrl->step_from_mesh = 1;  // drawn as sampled
  fill_noload({});
  fem_syn_noload_draw(0, 0.0f);
  const std::vector<std::string> pages = svg_pages();
  ASSERT_FALSE(pages.empty());
  // The cogging curve (red, the first diagram): 25 points, 24 segments; winding 1's flux is in
  // its own colour.
  EXPECT_NE(pages[0].find("Cogging Torque [Nm]"), std::string::npos);
  EXPECT_NE(pages[0].find("Winding fluxes [Vs]"), std::string::npos);
  // Fluxes of windings 2 and 3 over the 25 continued points.
  EXPECT_EQ(count_of(pages[0], stroke(5)), 24);
  EXPECT_EQ(count_of(pages[0], stroke(6)), 24);
  // The cogging curve, the only red one: 25 points mirrored about the 13th.
  std::vector<double> y;
  const std::string red = stroke(1);
  for (std::size_t at = pages[0].find("<line"); at != std::string::npos; at = pages[0].find("<line", at + 1)) {
    const std::size_t end = pages[0].find("/>", at);
    const std::string line = pages[0].substr(at, end - at);
    if (line.find(red) == std::string::npos) continue;
    const auto value = [&line](const std::string& key) {
      const std::size_t k = line.find(key + "=\"") + key.size() + 2;
      return std::stod(line.substr(k, line.find('"', k) - k));
    };
    if (y.empty()) y.push_back(value("y1"));
    y.push_back(value("y2"));
  }
  ASSERT_EQ(y.size(), 25u);
  for (std::size_t k = 1; k <= 12; ++k) EXPECT_NEAR(y[12 + k], y[12 - k], 0.01) << k;
  EXPECT_GT(*std::max_element(y.begin(), y.end()) - *std::min_element(y.begin(), y.end()), 10.0);
}

TEST_F(PmResultPages, NoloadStandstillStoresMinusPolePairsOrMinusOneAndFluxDerivativeTitles) {
  struct Case {
    int coord;
    float omega;
    const char* title;
  };
  for (const Case c : {Case{kCoordPolar, -2.0f, "dFLUX/dalpha [Vs/rad]"},
                       Case{kCoordCartesian, -1.0f, "dFLUX/dx [Vs/m]"}}) {
    SCOPED_TRACE(c.title);
    pages_as_svg();
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".svg") fs::remove(e.path());
    control().coord_system = c.coord;
    state().base.machine->speed = 0.0f;
    fill_noload({});
    fem_syn_noload_draw(0, 0.0f);
    EXPECT_EQ(state().calc.results->pm.omega, c.omega);
    const std::vector<std::string> pages = svg_pages();
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find(c.title), std::string::npos);
  }
}

TEST_F(PmResultPages, NoloadStarVoltageIsTheDifferenceOfNeighbourPhasesWithItsFileTitle) {
  // The open winding first, then star: the fundamental grows by sqrt 3.
  fill_noload({});
  open_result();
  fem_syn_noload_draw(1, 0.0f);
  const float phase = state().calc.results->pm.harm_amp[1];
  EXPECT_NE(result_text().find("No-load Voltage Winding"), std::string::npos);
  run_report().wdg_connection = kConnectionStar;
  fill_noload({});
  open_result();
  fem_syn_noload_draw(1, 0.0f);
  const float star = state().calc.results->pm.harm_amp[1];
  EXPECT_NEAR(star / phase, std::sqrt(3.0f), 1e-3f);
  EXPECT_NE(result_text().find("No-load Voltage Terminal (star)"), std::string::npos);
}

// The titles of the voltage diagrams on both pages say what is drawn: per millimetre of iron
// for a plane model of 1 mm, of the whole length else; with star connection (the differences of
// neighbouring windings) line quantities on every diagram, the spectrum too; at standstill the
// flux derivative in the units of the movement, its spectrum as well.
TEST_F(PmResultPages, VoltageTitlesGiveTheQuantityAndUnitsOfTheirCurves) {
  struct Case {
    const char* name;
    bool load;
    float length, speed;
    int coord;
    bool star;
    const char* title;  // on some page
    const char* never;  // in no voltage title (a star run: every one is a line quantity's)
  };
  const Case cases[] = {
      {"no-load star per mm", false, 1.0f, kSpeed, kCoordPolar, true,
       "Star: No-Load Voltage (RMS) [V/mm]", nullptr},
      {"no-load linear at standstill per mm", false, 1.0f, 0.0f, kCoordCartesian, false,
       "dFLUX/dx [Vs/m/mm]", "dFLUX/dx [Vs/m] "},
      {"load star per mm", true, 1.0f, kSpeed, kCoordPolar, true,
       "Star: Int. Voltage (RMS) [V/mm]", nullptr},
      {"load at standstill", true, 100.0f, 0.0f, kCoordPolar, false, " dFLUX/dalpha [Vs/rad]",
       "/mm]"},
      {"load linear at standstill", true, 100.0f, 0.0f, kCoordCartesian, false,
       "dFLUX/dx [Vs/m]", "rad"},
      {"load linear at standstill per mm", true, 1.0f, 0.0f, kCoordCartesian, false,
       "dFLUX/dx [Vs/m/mm]", "rad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pages_as_svg();
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".svg") fs::remove(e.path());
    MachineParam& mp = *state().base.machine;
    mp.arm_length = c.length;
    mp.speed = c.speed;
    control().coord_system = c.coord;
    state().calc.multi_ctrl->linear_flag = c.coord == kCoordCartesian ? 1 : 0;
    run_report().wdg_connection = c.star ? kConnectionStar : 0;
    if (c.load) {
      fill_load({});
      fem_syn_torq_draw(0);
    } else {
      fill_noload({});
      fem_syn_noload_draw(0, 0.0f);
    }
    const std::vector<std::string> pages = svg_pages();
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [&](const std::string& p) {
      return p.find(c.title) != std::string::npos;
    }));
    // The quantity and units of every voltage title of the pages.
    for (const std::string& p : pages)
      for (const char* quantity : {"Voltage", "dFLUX"})
        for (std::size_t at = p.find(quantity); at != std::string::npos;
             at = p.find(quantity, at + 1)) {
          const std::size_t end = p.find('<', at);
          const std::size_t from = p.rfind('>', at) + 1;
          const std::string text = p.substr(from, end - from) + " ";
          if (c.never != nullptr)
            EXPECT_EQ(text.find(c.never), std::string::npos) << text;
          else
            EXPECT_EQ(text.find_first_not_of(' '), text.find("Star: ")) << text;
        }
  }
}

TEST_F(PmResultPages, NoloadVoltageAndItsFileSectionAreFormedWithTheGraphicsOff) {
  fill_noload({.n = 37});
  open_result();
  fem_syn_noload_draw(1, 0.0f);
  const PmPageWords& pm = state().calc.results->pm;
  const float omega = 2.0f * 3.1415927f * kSpeed * kP / 60.0f;
  EXPECT_FLOAT_EQ(pm.omega, omega);
  // The RMS voltage of order 1 is omega psi / sqrt 2; the rectified voltage 2.34 times it.
  EXPECT_NEAR(pm.harm_amp[1], omega * kPsi / std::sqrt(2.0f), 0.01f * omega * kPsi / std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(pm.rect_voltage, 2.34f * pm.harm_amp[1]);
  // The cogging harmonic: order 6 of the electrical period.
  EXPECT_EQ(pm.cogg_harm_order, 6);
  EXPECT_NEAR(pm.cogg_harm_amp, 0.2f, 0.02f);
  const std::string text = result_text();
  EXPECT_NE(text.find("No-load Voltage Winding"), std::string::npos);
  EXPECT_NE(text.find("Fourier Analysis: > 0.025 % Max_value"), std::string::npos);
}

TEST_F(PmResultPages, NoloadWithoutFieldSourceButWithCurrentDrawsOnlyTheFurtherCurves) {
  pages_as_svg();
  control().ctrl_word_block.set_integer(model::kWordMagnets, 0);
  state().calc.results->pm.wdg_current = 5.0f;
  state().calc.multi_ctrl->pos_wdg_count = 4;
  fill_noload({});
  for (int i = 1; i <= 13; ++i)
    state().calc.multi_pos->results.q3[PosResultTables::wdg_index(i, 4)] = 0.01f * static_cast<float>(i);
  fem_syn_noload_draw(0, 0.0f);
  const std::vector<std::string> pages = svg_pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Flux [Vs]      4"), std::string::npos);
  EXPECT_EQ(pages[0].find("Cogging"), std::string::npos);
  EXPECT_EQ(pages[0].find("fluxes"), std::string::npos);
}

// A machine with a magnet flux linkage has its rectified no-load voltage drawn: the sum of the
// magnitudes of winding 1's voltage and of its neighbour phase's (winding 2, whose flux peaks
// nearest to winding 1's) over the inner positions, in the neighbour's colour, with a line at
// its mean; a machine without one (the words a run leaves without a no-load analysis) has not.
TEST_F(PmResultPages, NoloadRectifiedSumIsDrawnWithItsMeanLineForAMachineWithMagnetFlux) {
  struct Segment {
    double x1, y1, x2, y2;
  };
  const auto segments = [](const std::string& page, int colour) {
    std::vector<Segment> out;
    const std::string style = stroke(colour);
    for (std::size_t at = page.find("<line"); at != std::string::npos; at = page.find("<line", at + 1)) {
      const std::string line = page.substr(at, page.find("/>", at) - at);
      if (line.find(style) == std::string::npos) continue;
      const auto value = [&line](const std::string& key) {
        const std::size_t k = line.find(key + "=\"") + key.size() + 2;
        return std::stod(line.substr(k, line.find('"', k) - k));
      };
      out.push_back({value("x1"), value("y1"), value("x2"), value("y2")});
    }
    return out;
  };
  for (const float flux : {0.0f, 5e-4f}) {
    SCOPED_TRACE(flux);
    pages_as_svg();
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".svg") fs::remove(e.path());
    state().calc.results->pm.magnet_flux = flux;
    fill_noload({});
    fem_syn_noload_draw(0, 0.0f);
    const std::vector<std::string> pages = svg_pages();
    ASSERT_FALSE(pages.empty());
    // Winding 2's flux over the 25 continued points, then the sum over positions 2 .. 12.
    const std::vector<Segment> neighbour = segments(pages[0], 5);
    std::vector<Segment> level;
    for (const Segment& s : segments(pages[0], 1))
      if (s.y1 == s.y2) level.push_back(s);
    if (flux == 0.0f) {
      EXPECT_EQ(neighbour.size(), 24u);
      EXPECT_TRUE(level.empty());
      continue;
    }
    ASSERT_EQ(neighbour.size(), 34u);
    ASSERT_EQ(level.size(), 1u);
    double mean = neighbour[24].y1;
    for (std::size_t k = 24; k < 34; ++k) mean += neighbour[k].y2;
    mean /= 11.0;
    EXPECT_NEAR(level[0].y1, mean, 0.01);
    // The line spans the diagram of the sum.
    EXPECT_LE(level[0].x1, neighbour[24].x1 + 0.01);
    EXPECT_GE(level[0].x2, neighbour[33].x2 - 0.01);
  }
}

TEST_F(PmResultPages, NoloadCommutatorVoltageWithoutCommutationWidthSumsTheWindingVoltages) {
  // With w_c = 0 nothing is blanked: the mean of the summed magnitudes of three sinusoidal
  // voltages of amplitude omega psi is 6 / pi times that amplitude. Two parallel circuits: a run
  // keeps the flux per parallel circuit (the parallel flag 0), which is divided already, or the
  // winding's own (the flag set), which the page divides by the circuits.
  struct Case {
    int parallel_flag;
    double divisor;
  };
  for (const Case c : {Case{0, 1.0}, Case{1, 2.0}}) {
    PmPageWords& pm = state().calc.results->pm;
    pm.comm_machine = 1;
    state().base.machine->num_par_wdgs = 2.0f;
    fill_noload({.n = 37});
    state().calc.multi_ctrl->parallel_flag = c.parallel_flag;
    open_result();
    fem_syn_noload_draw(1, 0.0f);
    const double amplitude = 2.0 * kPi * kSpeed * kP / 60.0 * kPsi;
    EXPECT_NEAR(pm.rect_voltage, 6.0 / kPi * amplitude / c.divisor, 0.02 * amplitude)
        << c.parallel_flag;
    EXPECT_EQ(pm.fourier_orders, 1);
    const std::string text = result_text();
    EXPECT_NE(text.find("No-Load Voltage Terminal"), std::string::npos);
    EXPECT_EQ(text.find("No-load Voltage Winding"), std::string::npos);
  }
}

// --- the load page ----------------------------------------------------------------------------

TEST_F(PmResultPages, LoadRunOfEightyPercentOfThePeriodIsNotContinued) {
  fill_load({.n = 13, .range = 144.0});
  fem_syn_torq_draw(0);
  const PosResultTables& t = state().calc.multi_pos->results;
  EXPECT_EQ(t.flux_grid.at(14, 1, 1, 1), 0.0f);
  EXPECT_FLOAT_EQ(state().calc.multi_pos->x_values[12], 180.0f);
}

TEST_F(PmResultPages, LoadTablesAreContinuedInPlaceSoThatASecondCallFindsThemContinued) {
  const PageRun r{};
  fill_load(r);
  fem_syn_torq_draw(0);
  const PosResultTables& t = state().calc.multi_pos->results;
  for (int k = 1; k <= 12; ++k) {
    EXPECT_FLOAT_EQ(t.flux_grid.at(13 + k, 2, 1, 1), -t.flux_grid.at(1 + k, 2, 1, 1)) << k;
    EXPECT_FLOAT_EQ(t.pos_wdg_current.at(13 + k, 3, 1, 1), -t.pos_wdg_current.at(1 + k, 3, 1, 1)) << k;
    EXPECT_FLOAT_EQ(t.pos_value[static_cast<std::size_t>(12 + k)], t.pos_value[12] + t.pos_value[static_cast<std::size_t>(k)]);
  }
  const RunGrid first = t.idpsi_torque;
  fem_syn_torq_draw(0);
  EXPECT_EQ(t.idpsi_torque, first);
  EXPECT_FLOAT_EQ(t.flux_grid.at(20, 1, 1, 1), -t.flux_grid.at(8, 1, 1, 1));
}

TEST_F(PmResultPages, TorqueFromTheFluxLinkagesIsOnePointFivePPsiISinGamma) {
  struct Case {
    double gamma;
  };
  for (const Case c : {Case{90.0}, Case{60.0}, Case{-30.0}}) {
    const PageRun r{.gamma = c.gamma, .steps = 2};
    fill_load(r);
    fem_syn_torq_draw(0);
    const PosResultTables& t = state().calc.multi_pos->results;
    for (int k = 1; k <= 2; ++k) {
      const float expected = expected_torque(r, kCurrent * static_cast<float>(k) / 2.0f);
      for (int i = 1; i <= 25; ++i)
        EXPECT_NEAR(t.idpsi_torque.at(i, 1, k, 1), expected, 0.02f * 3.0f) << c.gamma << " " << k << " " << i;
    }
  }
}

TEST_F(PmResultPages, CurrentFundamentalsAreFormedForEveryCurrentStep) {
  fill_load({.gamma = 0.0, .steps = 2});
  fem_syn_torq_draw(0);
  const PosResultTables& t = state().calc.multi_pos->results;
  for (int k = 1; k <= 2; ++k)
    for (int j = 1; j <= 3; ++j) {
      const auto kk = static_cast<std::size_t>(k - 1), jj = static_cast<std::size_t>(j - 1);
      EXPECT_NEAR(t.cur_fund_amp[kk][jj], kCurrent * static_cast<float>(k) / 2.0f, 0.01f * kCurrent) << k << j;
      float expected = -120.0f * static_cast<float>(j - 1);
      if (expected < -180.0f) expected += 360.0f;
      EXPECT_NEAR(t.cur_fund_phase[kk][jj], expected, 0.5f) << k << j;
    }
  EXPECT_NEAR(state().calc.multi_wdg->amplitude[1], kCurrent / 2.0f, 0.01f * kCurrent);
}

TEST_F(PmResultPages, LoadFileSectionsOnlyAfterACalculationAndTheRectifiedVoltageAlways) {
  fill_load({});
  open_result();
  fem_syn_torq_draw(0);
  EXPECT_EQ(result_text(), "");
  EXPECT_GT(state().calc.results->pm.rect_voltage, 0.0f);

  fill_load({});
  open_result();
  fem_syn_torq_draw(1);
  const std::string text = result_text();
  EXPECT_NE(text.find("Load Voltage Winding Terminal"), std::string::npos);
  EXPECT_NE(text.find("Power Situation (VZS): Terminal internal [RMS] values"), std::string::npos);
  // The commutator run writes no power table.
  state().calc.results->pm.comm_run = 1;
  fill_load({});
  open_result();
  fem_syn_torq_draw(1);
  EXPECT_EQ(result_text().find("Power Situation"), std::string::npos);
}

TEST_F(PmResultPages, CommutatorLoadPageBlockCommutatesAndStoresTheVoltageConstant) {
  PmPageWords& pm = state().calc.results->pm;
  pm.comm_run = 1;
  pm.comm_machine = 1;
  // The windings' phases and an angle of 180 degrees put the commutation in step with the
  // voltages -omega psi sin(p theta - (j - 1) 120 deg).
  MultiWdgTab& w = *state().calc.multi_wdg;
  for (std::size_t j = 0; j < 3; ++j) w.phases[j] = 120.0f * static_cast<float>(j);
  run_report().angle_i_vp = 180.0f;
  fill_load({});
  open_result();
  fem_syn_torq_draw(1);
  EXPECT_EQ(pm.comm_width, 15.0f);
  EXPECT_EQ(pm.fourier_orders, 1);
  // The commutated sum is positive on average: its mean over the mechanical angular speed.
  EXPECT_GT(pm.volt_const[0], 0.1f);
  EXPECT_FLOAT_EQ(pm.volt_const[0] * 2.0f * 3.1415927f * kSpeed / 60.0f, pm.harm_amp[0]);
  const std::string text = result_text();
  EXPECT_NE(text.find("Load Voltage Winding Terminal"), std::string::npos);
  EXPECT_EQ(text.find("Power Situation"), std::string::npos);
}

TEST_F(PmResultPages, LoadPagesAreWrittenAsSvgWithTheirTitlesAndCurves) {
  pages_as_svg();
  fill_load({});
  fem_syn_torq_draw(0);
  const std::vector<std::string> pages = svg_pages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(asked, std::vector<std::string>(3, " Hardcopy of picture ? ( No/Yes )"));
  EXPECT_NE(pages[0].find("Torque [Nm] total"), std::string::npos);
  EXPECT_NE(pages[0].find("line: Maxwell, dots: IdPsi/dalpha"), std::string::npos);
  EXPECT_NE(pages[0].find("Force Fx [N] on Sector"), std::string::npos);
  EXPECT_NE(pages[1].find("Windings fluxes [Vs]"), std::string::npos);
  EXPECT_NE(pages[1].find("Windings currents [A]"), std::string::npos);
  EXPECT_NE(pages[2].find("Intl. Voltage [V]"), std::string::npos);
  EXPECT_NE(pages[2].find("Int. Voltage (RMS) [V]"), std::string::npos);
  // The flux-derivative torque as dots at the 13 positions of the run.
  EXPECT_GE(count_of(pages[0], "<circle"), 13);
  // Winding 2's flux and current over the 25 continued points: 2 x 24 segments.
  EXPECT_EQ(count_of(pages[1], stroke(5)), 48);
}

TEST_F(PmResultPages, BatchRunsNeverAskAndHandEveryPageToTheDialog) {
  pages_as_svg();
  control().batch_mode = 1;
  int written = 0;
  state().model.hardcopy_dialog = std::make_unique<model::test::CountingHardcopyDialog>(written);
  fill_load({});
  fem_syn_torq_draw(0);
  EXPECT_EQ(written, 3);
  fill_noload({});
  fem_syn_noload_draw(0, 0.0f);
  EXPECT_GE(written, 5);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(svg_pages().empty());
}

// The pages of a run in a batch run are written as the script's hardcopy type asks, also after
// its reader switched the hardcopy question off (m.pm_eff_aktiv = 1): while the run draws them
// the question is on exactly with a hardcopy type, and off again afterwards.
TEST_F(PmResultPages, ARunsBatchPagesAreWrittenByTheHardcopyTypeWhateverTheQuestionSwitch) {
  struct Case {
    const char* type;
    bool written;
  };
  for (const Case c : {Case{"svg", true}, Case{"", false}}) {
    SCOPED_TRACE(c.type);
    pages_as_svg();
    control().batch_mode = 1;
    int written = 0;
    state().model.hardcopy_dialog = std::make_unique<model::test::CountingHardcopyDialog>(written);
    grf::HardcopyParam& h = *state().grf.hardcopy;
    h.hardcopy_type = FixedText<5>(c.type);
    h.hardcopy_request = 0;
    fill_noload({});
    {
      const RunPagesGraphics pages;
      fem_syn_noload_draw(0, 0.0f);
    }
    EXPECT_EQ(written > 0, c.written) << written;
    EXPECT_EQ(h.hardcopy_request, 0);
    EXPECT_EQ(grf::view().graphics_on, 1);
  }
}

// --- both pages ---------------------------------------------------------------------------------

TEST_F(PmResultPages, HalfPeriodRunsOfMoreThanFourHundredPositionsAreRefusedWithAMessage) {
  const PageRun r{.n = 401};
  fill_noload(r);
  fill_load(r);
  open_result();
  fem_syn_noload_draw(1, 0.0f);
  fem_syn_torq_draw(1);
  const PosResultTables& t = state().calc.multi_pos->results;
  EXPECT_EQ(t.flux_grid.at(402, 1, 1, 1), 0.0f);
  EXPECT_EQ(t.pos_value[401], 0.0f);
  EXPECT_EQ(result_text(), "");
  ASSERT_EQ(std::count(messages.begin(), messages.end(),
                       " Result pages: more than 400 positions over less than 80 % of the period"),
            2)
      << (messages.empty() ? "" : messages.back());
}

}  // namespace
}  // namespace pm_result_pages_test
}  // namespace quelm::calc
