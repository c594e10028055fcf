// The end of a multi-position run on the small four-pole PM sector: the cogging torque of a
// no-load run over two slot pitches (set only over 95 % of the cogging period), the no-load voltage from the fundamental of the stored
// flux linkage, the mean torque by Maxwell stress, by virtual work and from the energy
// derivative, and the continuous skew of the results; the force tables of the extra lines and
// the files they go to; the end-value correction.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/eval/eval_state.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/multi_run.h"
#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "model/diagram/curve_plot.h"
#include "model/runs/multi_wdg_tab.h"
#include "io/files/file_units.h"
#include "msk/mask_library.h"
#include "meshing_once.h"
#include "qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace multi_run_results_test {

// Three windings A, C, B of the fixture's pole pitch with sine currents 120 electrical degrees
// apart over two pole pitches.
constexpr const char* kPoc = "3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n";
constexpr double kPi = 3.141592653589793;

struct Fourier {
  float mean = 0.0f;
  std::array<float, calc::kFourCoeffOrders> a{}, b{};
  std::array<float, calc::kFourCoeffOrders + 1> amp{};
};

Fourier fourier(const std::vector<float>& x, const std::vector<float>& y, int orders) {
  Fourier f;
  calc::four_coeff(static_cast<int>(y.size()), orders, calc::kFourWholePeriod, x, y, f.mean, f.a,
                   f.b, f.amp);
  return f;
}

class MultiRunResults : public QslFixture {
 protected:
  // The run over `degrees` from 0 in `steps` positions at `current` A peak.
  void build(float current, float degrees, int steps, float skew = 0.0f, float start = 0.0f) {
    // A script run (-b) has no graphics window: the band meshed at each position is not drawn.
    // The tests of the run's drawings keep the interactive mode.
    if (batch_run) msk::msk_set_mode(msk::kRunBatch);
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    // The machine meshed once a process (meshing_once.h): the tests build the same few.
    ASSERT_EQ(meshing_once(L, [&] {
                return run("exit_on_error = true\ndofile(\"" + fixture + "\")\n" +
                           fixture_settings + "\npm_poles(0, true)");
              }),
              "");
    quelm::test::write_file(file("10p.poc"), kPoc);
    ASSERT_EQ(run("multi = {peakcurrent = " + std::to_string(current) +
                  ", movepos0 = " + std::to_string(start) +
                  ", movepos1 = " + std::to_string(start + degrees) +
                  ", movesteps = " + std::to_string(steps) + ", speed = 1500}\n"
                  "model = {poles = 4, simpoles = 1, stacklength = 100, skew = " +
                  std::to_string(skew) + ", skewsteps = 0, airgapdiameter = 52.5}"),
              "");
    ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  }
  // The run again on the records the command left.
  void again(int energy_derivative = 0) {
    ASSERT_EQ(call([&] {
                calc::MultiRunArgs args;
                args.energy_derivative = energy_derivative;
                calc::calc_field_multi(args);
                energy_force = args.energy_force;
                EXPECT_EQ(args.status, 0) << args.message;
              }),
              "");
  }
  // The run again with its result file; the T-idpsi column of the torque table of the first
  // current step (`rows` rows).
  std::vector<float> idpsi_column(int rows) {
    std::string text;
    EXPECT_EQ(call([&] {
                int unit = 0;
                io::file_open(file("run.BCH"), io::kFormText, io::kModeNew, unit);
                state().io.file_units->result_unit = unit;
                calc::MultiRunArgs args;
                args.write_file = 1;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
                std::string name;
                io::file_close(unit, name, 1, io::kModeNew);
                state().io.file_units->result_unit = 0;
              }),
              "");
    text = quelm::test::read_file(file("run.BCH"));
    std::vector<float> ti;
    const std::size_t at = text.find("Torque-Force");
    EXPECT_NE(at, std::string::npos) << text;
    if (at == std::string::npos) return ti;
    std::size_t line = text.find('\n', at);
    while (line != std::string::npos && static_cast<int>(ti.size()) < rows) {
      const std::size_t next = text.find('\n', line + 1);
      const std::string row = text.substr(line + 1, next - line - 1);
      line = next;
      std::vector<std::string> cells;
      std::size_t from = 0;
      for (std::size_t tab; (tab = row.find('\t', from)) != std::string::npos; from = tab + 1)
        cells.push_back(row.substr(from, tab - from));
      cells.push_back(row.substr(from));
      // A table row: the position index first, then seven cells.
      if (cells.size() != 7 || cells[0].find_first_not_of(' ') == std::string::npos ||
          !std::isdigit(static_cast<unsigned char>(cells[0][cells[0].find_first_not_of(' ')])))
        continue;
      ti.push_back(std::stof(cells[5]));
    }
    return ti;
  }
  // An extra line along the move path, with the force density asked for: the run integrates
  // its force at every position.
  void line_along_move_path() {
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    const calc::PathSlot& move = calc::path_slot(calc::kSlotMovePath);
    ASSERT_GT(move.count, 1);
    mc.force_dens_eval = 1;
    mc.extra_line_count = 1;
    mc.extra_line_points[0] = move.count;
    mc.eval.line_x[0].assign(move.x.begin(), move.x.begin() + move.count);
    mc.eval.line_y[0].assign(move.y.begin(), move.y.begin() + move.count);
    mc.eval.line_use[0] = 0;
  }
  std::vector<float> energy_force;
  bool batch_run = true;
  std::string fixture_settings;  // Lua run after the fixture is loaded, before the build
  const calc::PosResultTables& res() const { return state().calc.multi_pos->results; }
  calc::CalcResultValues& values() const { return *state().calc.result_values; }
  int positions() const { return state().calc.multi_ctrl->num_move_pos; }
  std::vector<float> degrees() const {
    std::vector<float> d;
    for (int q = 0; q < positions(); ++q)
      d.push_back(static_cast<float>(res().pos_value[static_cast<std::size_t>(q)] * 180.0 / kPi));
    return d;
  }
  std::vector<float> torque() const {
    std::vector<float> t;
    for (int q = 1; q <= positions(); ++q) t.push_back(res().pos_torque.at(q, 1, 1, 1));
    return t;
  }
};

TEST_F(MultiRunResults, ANoLoadRunOverThePeriodGivesTheCoggingTorque) {
  build(0.0f, 60.0f, 13);
  ASSERT_EQ(positions(), 13);
  // The fixture's stator has no slots: its cogging period is the movement period (the 12 slots
  // the machine data keep for a model that no template built would make it 30 degrees).
  state().base.machine->tot_num_slot = 0;
  again();
  // 60 degrees of a period of 180: no cogging torque.
  EXPECT_EQ(values().cogg_torque, 0.0f);
  // A third of the period holds no fundamental of the flux linkage: the no-load values are 0.
  EXPECT_EQ(values().noload_voltage, 0.0f);
  EXPECT_EQ(values().flux_noload, 0.0f);
  EXPECT_NEAR(state().calc.multi_ctrl->omega, 2.0 * kPi * 1500.0 * 2.0 / 60.0, 1e-3);
  // The no-load run leaves the torque values alone.
  EXPECT_EQ(values().torque, 0.0f);
  EXPECT_EQ(values().harm_torque, 0.0f);

  const std::vector<float> before = torque();
  double peak = 0.0, mean = 0.0;
  for (float t : before) {
    peak = std::max(peak, std::fabs(double(t)));
    mean += t / 13.0;
  }
  ASSERT_GT(peak, 1e-3);
  // The run covering 0.94 and 0.96 of the movement period. A run that gives no cogging
  // torque leaves none of an earlier run.
  values().cogg_torque = -1.0f;
  state().base.machine->move_period = 60.0f / 0.94f;
  again();
  EXPECT_EQ(values().cogg_torque, 0.0f);
  EXPECT_EQ(torque(), before);
  state().base.machine->move_period = 60.0f / 0.96f;
  again();
  // The mean of every position is removed from the table; the cogging torque is the largest
  // value left (not the largest magnitude).
  const std::vector<float> t = torque();
  for (std::size_t q = 0; q < t.size(); ++q) EXPECT_NEAR(t[q], before[q] - mean, 1e-4 * peak) << q;
  EXPECT_EQ(values().cogg_torque, *std::max_element(t.begin(), t.end()));
  EXPECT_NEAR(values().cogg_torque, *std::max_element(before.begin(), before.end()) - mean, 1e-4 * peak);
  EXPECT_FLOAT_EQ(static_cast<float>(std::stod(eval("getval('cogg_torque')"))), values().cogg_torque);
}

// The no-load voltage and flux are the r.m.s. fundamental of the flux linkage of the last
// winding whatever window of the movement period (180 degrees) the run covers: one period (the
// test's own Fourier coefficient of its flux, and the reference of the others), two periods,
// and half of one continued as the antiperiodic wave, from 0, from a start where the flux passes
// through 0 and from one where it is far from 0 (which a mirror about the window's end would
// not continue); a third of the period holds no fundamental and gives 0.
TEST_F(MultiRunResults, TheNoLoadValuesAreTheFluxFundamentalOfTheWindowsThatHoldIt) {
  struct Case {
    float start, degrees;
    int steps;
    bool value;  // the window holds the fundamental
  } cases[] = {{0, 180, 13, true}, {0, 360, 25, true}, {0, 90, 7, true},
               {30, 90, 7, true}, {75, 90, 7, true}, {75, 60, 5, false}};
  double reference = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.degrees);
    reset_state();
    SetUp();
    // A window longer than the period only in the explicit mode.
    fixture_settings = c.degrees > 180.0f ? "set_sim_data('explicit_mode', 1)" : "";
    build(0.0f, c.degrees, c.steps, 0.0f, c.start);
    ASSERT_EQ(positions(), c.steps);
    ASSERT_NEAR(degrees().back(), c.start + c.degrees, 1e-3);
    const float omega = state().calc.multi_ctrl->omega;
    if (reference == 0.0) {
      // The first case: its own values, within 1 % of order 1 of the discrete series of the
      // distinct positions (the run's piecewise-linear integrals differ by less).
      const int w = state().calc.multi_ctrl->num_windings;
      double re = 0.0, im = 0.0;
      for (int q = 1; q < c.steps; ++q) {
        const double angle = 2.0 * kPi * (q - 1) / (c.steps - 1);
        re += res().flux_grid.at(q, w, 1, 1) * std::cos(angle);
        im += res().flux_grid.at(q, w, 1, 1) * std::sin(angle);
      }
      const double discrete = 2.0 * std::hypot(re, im) / (c.steps - 1) / std::sqrt(2.0);
      ASSERT_GT(discrete, 0.0);
      EXPECT_NEAR(values().flux_noload, discrete, 0.01 * discrete);
      reference = values().flux_noload;
    }
    // The flux at the window's start: 0 at 30 degrees, 0.7 of its peak and more at 75.
    if (c.start == 75.0f) {
      EXPECT_GT(std::fabs(res().flux_grid.at(1, state().calc.multi_ctrl->num_windings, 1, 1)),
                reference);
    }
    const double expected = c.value ? reference : 0.0;
    EXPECT_NEAR(values().flux_noload, expected, 0.01 * reference);
    EXPECT_NEAR(values().noload_voltage, omega * expected, 0.01 * omega * reference);
  }
}

// Under load over two periods the mean torque and its sixth harmonic are those of one period:
// the sixth order of the series of two periods would be the third harmonic.
TEST_F(MultiRunResults, TheTorqueValuesOfTwoPeriodsAreThoseOfOne) {
  build(10.0f, 180.0f, 21);
  ASSERT_EQ(positions(), 21);
  const float torque = values().torque, sixth = values().harm_torque;
  ASSERT_GT(std::fabs(torque), 0.0f);
  ASSERT_GT(sixth, 0.0f);
  reset_state();
  SetUp();
  fixture_settings = "set_sim_data('explicit_mode', 1)";
  build(10.0f, 360.0f, 41);
  ASSERT_EQ(positions(), 41);
  ASSERT_NEAR(degrees().back(), 360.0f, 1e-3);
  EXPECT_NEAR(values().torque, torque, 1e-3 * std::fabs(torque));
  EXPECT_NEAR(values().harm_torque, sixth, 0.01 * sixth);
}

// A slotted stator (slot pitch 30 degrees, slots 10 degrees wide): the cogging torque of a
// no-load run repeats after a slot pitch and has no mean over one.
TEST_F(MultiRunResults, TheCoggingTorqueOfASlottedStatorRepeatsWithTheSlotPitch) {
  fixture_settings = "poles_slot_width = 10";
  build(0.0f, 60.0f, 13);
  ASSERT_EQ(positions(), 13);
  const std::vector<float> t = torque();
  double peak = 0.0, pitch_mean = 0.0;
  for (const float v : t) peak = std::max(peak, std::fabs(double(v)));
  // Far above the mesh noise of the slotless stator (about 0.01 Nm).
  ASSERT_GT(peak, 0.2);
  // Positions 5 degrees apart: position q + 6 lies one slot pitch after position q.
  for (std::size_t q = 0; q + 6 < t.size(); ++q)
    EXPECT_NEAR(t[q + 6], t[q], 0.03 * peak) << "at " << 5 * q << " degrees";
  for (std::size_t q = 0; q < 6; ++q) pitch_mean += t[q] / 6.0;
  EXPECT_LT(std::fabs(pitch_mean), 0.02 * peak);
  // Over the movement period the run gives it as the largest value after the mean is removed.
  state().base.machine->move_period = 60.0f;
  again();
  double mean = 0.0;
  for (const float v : t) mean += v / 13.0;
  EXPECT_NEAR(values().cogg_torque, *std::max_element(t.begin(), t.end()) - mean, 5e-3 * peak);
}

// The last position of a run repeats the first only where it lies one movement period (180
// degrees) after it. 90 positions over 0 to 178 degrees (0.989 of the period, which counts as
// nearly closed, but a whole step short of it) end on a position of their own: the slotted
// sector repeats itself after 90 degrees, so 178 degrees gives the torque of 88, far from that
// of 0, and the cogging torque is taken from that table. A run over the whole period in steps
// of 30 degrees still ends with the torque of its first position.
TEST_F(MultiRunResults, OnlyTheEndOfAWholePeriodRepeatsTheFirstPosition) {
  fixture_settings = "poles_slot_width = 10 gap_ndt = 1.5";
  build(0.0f, 178.0f, 90);
  ASSERT_EQ(positions(), 90);
  ASSERT_NEAR(degrees().back(), 178.0f, 1e-3);
  ASSERT_NEAR(degrees()[44], 88.0f, 1e-3);
  const std::vector<float> t = torque();
  double peak = 0.0;
  for (const float v : t) peak = std::max(peak, std::fabs(double(v)));
  ASSERT_GT(peak, 0.1);
  // The sector's own period: 90 degrees (45 positions) on, the same torque at every position.
  for (std::size_t q = 0; q + 45 < t.size(); q += 7) EXPECT_NEAR(t[q + 45], t[q], 1e-3 * peak) << q;
  EXPECT_NEAR(t.back(), t[44], 1e-3 * peak);
  EXPECT_GT(std::fabs(t.back() - t.front()), 0.1 * peak);
  // The cogging torque of the 90 positions: the largest value of the table left after its
  // mean is removed.
  EXPECT_EQ(values().cogg_torque, *std::max_element(t.begin(), t.end()));

  reset_state();
  SetUp();
  fixture_settings = "poles_slot_width = 10 gap_ndt = 1.5";
  build(0.0f, 180.0f, 7);
  ASSERT_EQ(positions(), 7);
  ASSERT_NEAR(degrees().back(), 180.0f, 1e-3);
  const std::vector<float> whole = torque();
  EXPECT_EQ(whole.back(), whole.front());
  EXPECT_NE(whole[3], whole.front());
}

TEST_F(MultiRunResults, MeanTorqueByMaxwellStressVirtualWorkAndEnergyDerivativeAgree) {
  build(10.0f, 30.0f, 13);
  ASSERT_EQ(positions(), 13);
  const float maxwell = values().torque;
  ASSERT_GT(std::fabs(maxwell), 0.1f);
  // The mean of the table is the result value (four_coeff: the samples without the last).
  double mean = 0.0;
  for (int q = 1; q <= 12; ++q) mean += res().pos_torque.at(q, 1, 1, 1) / 12.0;
  EXPECT_NEAR(maxwell, mean, 2e-4 * std::fabs(mean));

  // The result file's flux-linkage torque, sum of i dpsi/dtheta, has the same mean.
  {
    const std::vector<float> ti = idpsi_column(13);
    ASSERT_EQ(ti.size(), 13u);
    double ti_mean = 0.0;
    for (int q = 0; q < 12; ++q) ti_mean += ti[static_cast<std::size_t>(q)] / 12.0;
    EXPECT_NEAR(ti_mean, maxwell, 0.03 * std::fabs(maxwell));
  }
  state().calc.multi_ctrl->eval.force_method = 2;
  again(1);
  const float virtual_work = values().torque;
  EXPECT_NEAR(virtual_work, maxwell, 0.03 * std::fabs(maxwell));
  const std::vector<float>& f = energy_force;
  double energy_mean = 0.0;
  for (int q = 0; q < 12; ++q) energy_mean += f[static_cast<std::size_t>(q)] / 12.0;
  EXPECT_NEAR(energy_mean, maxwell, 0.03 * std::fabs(maxwell));
}

// The run ends with the field of the model it put back: the model at the call, solved once more
// at its start position, as a single solution of that model gives it; by the script command
// as by the run itself.
TEST_F(MultiRunResults, TheRunEndsWithTheFieldOfTheModelItPutBack) {
  build(10.0f, 30.0f, 4);
  model::NodTable& t = model::db().nod_table;
  for (const bool command : {true, false}) {
    SCOPED_TRACE(command ? "calc_field_multi" : "the run");
    for (int k = 1; k <= t.hwm; ++k) t.vp_re[static_cast<std::size_t>(k)] = 0.0f;
    if (command) {
      ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "") << log();
    } else {
      again();
    }
    std::vector<float> after_run(t.vp_re.begin(), t.vp_re.begin() + t.hwm + 1);
    float largest = 0.0f;
    for (const float v : after_run) largest = std::max(largest, std::fabs(v));
    ASSERT_GT(largest, 0.0f) << "no field after the run";
    ASSERT_EQ(run("calc_field_single(300, 1, 0.05)"), "") << log();
    float differs = 0.0f;
    for (int k = 1; k <= t.hwm; ++k)
      differs = std::max(differs, std::fabs(t.vp_re[static_cast<std::size_t>(k)] -
                                            after_run[static_cast<std::size_t>(k)]));
    EXPECT_LT(differs, 2e-3f * largest);
  }
}

TEST_F(MultiRunResults, AContinuousSkewScalesEachHarmonicBySinXOverX) {
  build(0.0f, 30.0f, 13);
  const std::vector<float> d = degrees(), unskewed = torque();
  // 10 degrees of skew without slices: after the run, over a slot pitch of a 12-slot machine.
  state().base.machine->skew_angle = 10.0f;
  state().base.machine->nskew = 0;
  again();
  const std::vector<float> skewed = torque();
  const Fourier u = fourier(d, unskewed, 5), s = fourier(d, skewed, 5);
  // A no-load run ends with a mean of 0.
  EXPECT_NEAR(s.mean, 0.0f, 1e-3 * u.amp[1]);
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    const double x = k * 12 * 10.0 * kPi / 360.0;
    ASSERT_GT(u.amp[static_cast<std::size_t>(k)], 1e-4f);
    EXPECT_NEAR(s.amp[static_cast<std::size_t>(k)] / u.amp[static_cast<std::size_t>(k)],
                std::fabs(std::sin(x) / x), 0.02);
  }
  // The skew settings come back.
  EXPECT_EQ(state().base.machine->skew_angle, 10.0f);
  // The maximum of the step is that of the torque before the skew.
  EXPECT_EQ(state().calc.results->curve_max_tab[0][0],
            *std::max_element(unskewed.begin(), unskewed.end()));
}

TEST_F(MultiRunResults, SkewSlicesScaleTheFluxFundamentalByTheirPhasorSum) {
  // A no-load run over the electrical period (two poles, 180 degrees): the fundamental of the
  // winding flux gives the no-load voltage.
  build(0.0f, 180.0f, 13);
  const float unskewed = values().noload_voltage;
  ASSERT_GT(unskewed, 0.0f);
  // Two skew slices over 30 degrees solve at -15 and +15 degrees: the fundamental (two pole
  // pairs) sums to |e^(-i 30deg) + e^(i 30deg)| / 2 = cos 30deg of its unskewed value.
  state().base.machine->skew_angle = 30.0f;
  state().base.machine->nskew = 2;
  again();
  const double slices = std::fabs(std::cos(2.0 * 15.0 * kPi / 180.0));
  EXPECT_NEAR(values().noload_voltage / unskewed, slices, 0.02 * slices);
  // The maximum of the step, kept with graphics off too: the largest torque left after the
  // mean of the full period was taken out, the cogging torque.
  EXPECT_EQ(state().calc.results->curve_max_tab[0][0], values().cogg_torque);
}

TEST_F(MultiRunResults, ALoadedContinuousSkewScalesTheMeanTorqueByTheFundamentalFactor) {
  build(10.0f, 30.0f, 13);
  const std::vector<float> d = degrees(), unskewed = torque();
  state().base.machine->skew_angle = 10.0f;
  state().base.machine->nskew = 0;
  again();
  const Fourier u = fourier(d, unskewed, 5), s = fourier(d, torque(), 5);
  ASSERT_GT(std::fabs(u.mean), 1.0f);
  // The mean of a loaded run goes with sin x0 / x0 of the fundamental, x0 = p pi alpha / 360.
  const double x0 = 2.0 * kPi * 10.0 / 360.0;
  EXPECT_NEAR(s.mean / u.mean, std::sin(x0) / x0, 1e-3);
}

// With graphics on the run ends with its diagrams: among them the energy-derivative force and
// the flux linkage and induced voltage of the last winding (the energy derivative takes ten
// positions at least).
// The run before the one drawn is not recorded: the device only logs what it is sent (its
// aspect is that of no device), and formatting every element outline of the band meshed at each
// position was most of a test's time.
class FinalDiagrams : public MultiRunResults {
 protected:
  void SetUp() override {
    MultiRunResults::SetUp();
    batch_run = false;
  }
  void build_and_record(float current, float degrees, int steps) {
    build(current, degrees, steps);
    grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  }
  void TearDown() override {
    grf::view().graphics_on = 0;
    MultiRunResults::TearDown();
  }
  // The run from a cleared log; `before_last_solve` the calls logged before its last solution
  // (what it drew while it ran).
  void run_marking_the_last_solve(std::size_t& before_last_solve) {
    calls.clear();
    ASSERT_EQ(call([&] {
                calc::MultiRunServices services;
                services.after_solve = [&](int, int, int, int) { before_last_solve = calls.size(); };
                calc::MultiRunArgs args;
                calc::calc_field_multi(args, services);
                EXPECT_EQ(args.status, 0) << args.message;
              }),
              "");
  }
  bool drawn(const std::string& text) const {
    for (const grf::test::LoggedText& t : grf::test::logged_texts(calls))
      if (t.text.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> calls;
};

TEST_F(FinalDiagrams, ALoadedRunDrawsItsCurvesOnceAllPositionsAreSolved) {
  build_and_record(10.0f, 30.0f, 13);
  grf::view().graphics_on = 1;
  calls.clear();
  again(1);
  // Titles of the diagrams that only the end of the run draws (an iron length of 100: units of
  // the whole machine).
  for (const char* title : {"Derivative magn energy", "[Vs]", " Voltage [V]"})
    EXPECT_TRUE(drawn(title)) << title;
}

// While the run goes on it also draws the flux linkage and the induced voltage of its last
// winding over the positions done, not only at its end.
TEST_F(FinalDiagrams, TheFluxAndVoltageOfTheLastWindingGrowWhileTheRunGoesOn) {
  build_and_record(10.0f, 30.0f, 7);
  grf::view().graphics_on = 1;
  std::size_t before_last_solve = 0;
  ASSERT_NO_FATAL_FAILURE(run_marking_the_last_solve(before_last_solve));
  const std::vector<std::string> running(calls.begin(),
                                         calls.begin() + static_cast<std::ptrdiff_t>(before_last_solve));
  const auto drawn_while_running = [&](const std::string& text) {
    for (const grf::test::LoggedText& t : grf::test::logged_texts(running))
      if (t.text.find(text) != std::string::npos) return true;
    return false;
  };
  for (const char* title : {"[Vs]", " Voltage [V]"}) EXPECT_TRUE(drawn_while_running(title)) << title;
}

// Each winding's current curve is drawn in the colour of its result column, while the run goes
// on and after it, as the result pages draw it (here 12, 13, 14 where the column numbers would
// give 1, 3, 4).
TEST_F(FinalDiagrams, TheWindingCurrentsAreDrawnInTheColoursOfTheirColumns) {
  build_and_record(10.0f, 30.0f, 7);
  calc::MultiWdgTab& wdg = *state().calc.multi_wdg;
  const int windings = std::clamp(wdg.key_count, 0, 3);
  ASSERT_EQ(windings, 3);
  for (int w = 1; w <= windings; ++w) wdg.colour[static_cast<std::size_t>(w - 1)] = 11 + w;
  grf::view().graphics_on = 1;
  std::size_t before_last_solve = 0;
  ASSERT_NO_FATAL_FAILURE(run_marking_the_last_solve(before_last_solve));
  const auto cut = calls.begin() + static_cast<std::ptrdiff_t>(before_last_solve);
  const std::vector<std::string> running(calls.begin(), cut), after(cut, calls.end());
  for (int w = 1; w <= windings; ++w) {
    const std::string colour = "color " + std::to_string(11 + w);
    SCOPED_TRACE(colour);
    EXPECT_TRUE(std::find(running.begin(), running.end(), colour) != running.end());
    EXPECT_TRUE(std::find(after.begin(), after.end(), colour) != after.end());
  }
}

TEST_F(FinalDiagrams, WithGraphicsOffNoDiagramIsDrawn) {
  build_and_record(10.0f, 30.0f, 13);
  grf::view().graphics_on = 0;
  calls.clear();
  again(1);
  // The meshing of the air-gap band at each position leaves the caller's switch alone.
  EXPECT_EQ(grf::view().graphics_on, 0);
  const std::vector<grf::test::LoggedText> texts = grf::test::logged_texts(calls);
  EXPECT_TRUE(texts.empty()) << texts.front().text;
  for (const char* title : {"Derivative magn energy", "[Vs]", " Voltage [V]"})
    EXPECT_FALSE(drawn(title)) << title;
}

// A run without skew that draws its line forces sets the comparison count of the force-density
// diagrams: the next run draws the force density along path 1 into slot 23 instead of 14 and
// keeps the display coordinates of its positions in the comparison array.
TEST_F(FinalDiagrams, LineForcesSetTheComparisonOfTheForceDensityDiagrams) {
  build_and_record(10.0f, 30.0f, 7);
  line_along_move_path();
  grf::view().graphics_on = 1;
  // The viewport in which the title of the normal force density is written.
  const auto title_viewport = [&] {
    std::string viewport;
    for (const std::string& c : calls) {
      if (c.starts_with("viewport ")) viewport = c;
      if (c.starts_with("text '") && c.find(" Force FN [N/mm2]") != std::string::npos)
        return viewport;
    }
    return std::string("no title");
  };
  const auto slot_viewport = [&](int slot) {
    calls.clear();
    const std::vector<float> x{0.0f, 1.0f}, y{0.0f, 1.0f};
    model::CurvePlot p;
    p.x = x;
    p.y = y;
    p.first = 1;
    p.last = 2;
    p.plot_title = " Force FN [N/mm2]";
    p.range_mode = model::kRangesFromData;
    p.layout = slot;
    model::plot_curves(p);
    return title_viewport();
  };
  const std::string slot14 = slot_viewport(14), slot23 = slot_viewport(23);
  ASSERT_NE(slot14, slot23);
  calc::PositionEvalTables& t = state().calc.multi_pos->results.eval;
  t.compare_count = 0;
  calls.clear();
  again();
  EXPECT_EQ(title_viewport(), slot14);
  EXPECT_EQ(t.compare_count, 7);
  EXPECT_EQ(t.compare_x[0], 0.0f);  // nothing kept yet
  calls.clear();
  again();
  EXPECT_EQ(title_viewport(), slot23);
  // The display coordinates of the seven positions, in degrees.
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(t.compare_x[static_cast<std::size_t>(i)], 5.0f * i, 1e-3f) << i;
  EXPECT_EQ(t.compare_x[7], 0.0f);
}

// An extra line along the move path with its force integrated at every position: a
// currentless rotation takes the mean out of its tangential force, a loaded one keeps it; the
// line's force-over-position file is written on its unit.
class LineForces : public MultiRunResults {
 protected:
  void check(float current) {
    build(current, 30.0f, 7);
    line_along_move_path();
    const std::string name = file("line1.txt");
    ASSERT_EQ(call([&] {
                int unit = 0;
                io::file_open(name, io::kFormText, io::kModeNew, unit);
                calc::MultiRunArgs args;
                // The line's file of the run's current step: without a file of path 1 the
                // run writes to index 0.
                args.line_units[0] = unit;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
                std::string kept;
                io::file_close(unit, kept, 1, io::kModeNew);
              }),
              "");
    const std::vector<float>& ft = res().eval.line_curve_t[0];
    ASSERT_GE(ft.size(), 7u);
    double mean = 0.0, peak = 0.0;
    for (int q = 0; q < 7; ++q) {
      mean += ft[static_cast<std::size_t>(q)] / 7.0;
      peak = std::max(peak, std::fabs(double(ft[static_cast<std::size_t>(q)])));
    }
    ASSERT_GT(peak, 0.0);
    if (current == 0.0f) {
      EXPECT_NEAR(mean, 0.0, 1e-5 * peak);
    } else {
      EXPECT_GT(std::fabs(mean), 0.5 * peak);  // the torque-forming force stays
    }
    const std::string text = quelm::test::read_file(name);
    EXPECT_NE(text.find("X [DEGR]"), std::string::npos) << text;
    EXPECT_NE(text.find("Max. Current [A]"), std::string::npos) << text;
  }
};

TEST_F(LineForces, ACurrentlessRunTakesTheMeanOutOfTheTangentialForce) { check(0.0f); }

TEST_F(LineForces, ALoadedRunKeepsIt) { check(10.0f); }

// The force-over-position table of a sampled extra line (use flag 1, the force density written
// at every position) along the move path. Its rows after "Max. Current [A]": position index,
// position, FN, FT, current.
class SampledLineTable : public MultiRunResults {
 protected:
  struct Row {
    float x, fn, ft, current;
  };
  // The run with files of path 1 and of the line at the file indexes `indexes`, as a caller
  // opens them for one situation; the text of the line's file.
  std::string run_with(float current, const std::vector<int>& indexes) {
    build(current, 30.0f, 7);
    line_along_move_path();
    state().calc.multi_ctrl->eval.line_use[0] = 1;
    const std::string name = file("line1.txt"), path1 = file("path1.txt");
    std::filesystem::remove(name);
    EXPECT_EQ(call([&] {
                int unit = 0, unit1 = 0;
                io::file_open(name, io::kFormText, io::kModeNew, unit);
                io::file_open(path1, io::kFormText, io::kModeNew, unit1);
                calc::MultiRunArgs args;
                for (int i : indexes) {
                  args.path1_units[static_cast<std::size_t>(i)] = unit1;
                  args.line_units[static_cast<std::size_t>(i)] = unit;
                }
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
                std::string kept;
                io::file_close(unit, kept, 1, io::kModeNew);
                io::file_close(unit1, kept, 1, io::kModeNew);
              }),
              "");
    return quelm::test::read_file(name);
  }
  static std::vector<Row> table(const std::string& text) {
    std::vector<Row> rows;
    const std::size_t at = text.find("Max. Current [A]");
    if (at == std::string::npos) return rows;
    std::size_t line = text.find('\n', at);
    while (line != std::string::npos) {
      const std::size_t next = text.find('\n', line + 1);
      const std::string row = text.substr(line + 1, next - line - 1);
      line = next;
      if (row.find("Fourier") != std::string::npos || row.find("****") != std::string::npos) break;
      std::vector<std::string> cells;
      std::size_t from = 0;
      for (std::size_t tab; (tab = row.find('\t', from)) != std::string::npos; from = tab + 1)
        cells.push_back(row.substr(from, tab - from));
      if (cells.size() < 5 || cells[0].find_first_not_of(' ') == std::string::npos ||
          !std::isdigit(static_cast<unsigned char>(cells[0][cells[0].find_first_not_of(' ')])))
        continue;
      rows.push_back({std::stof(cells[1]), std::stof(cells[2]), std::stof(cells[3]),
                      std::stof(cells[4])});
    }
    return rows;
  }
};

// A loaded run: the table holds the forces summed from the sampled density (the tangential
// one gives the torque), and its current column the current of the first winding at each
// position, not the torque.
TEST_F(SampledLineTable, HoldsTheLineForcesAndTheWindingCurrent) {
  const std::string text = run_with(10.0f, {1});
  ASSERT_NE(text.find("POSITION [DEGR]"), std::string::npos) << text;  // the position blocks
  const std::vector<Row> rows = table(text);
  ASSERT_EQ(rows.size(), 7u) << text;
  double largest_current = 0.0;
  for (std::size_t q = 0; q < rows.size(); ++q) {
    const int p = static_cast<int>(q) + 1;
    SCOPED_TRACE(p);
    EXPECT_NEAR(rows[q].x, 5.0f * static_cast<float>(q), 1e-3f);
    EXPECT_NE(rows[q].fn, 0.0f);
    EXPECT_NE(rows[q].ft, 0.0f);
    EXPECT_NEAR(rows[q].fn, res().eval.line_curve_n[0][q], 1e-3 * std::fabs(rows[q].fn));
    EXPECT_NEAR(rows[q].ft, res().eval.line_curve_t[0][q], 1e-3 * std::fabs(rows[q].ft));
    EXPECT_NEAR(rows[q].current, res().pos_wdg_current.at(p, 1, 1, 1), 0.006);
    largest_current = std::max(largest_current, std::fabs(double(rows[q].current)));
    // Its tangential force on the model's pole at the radius of the line, times the 4 poles
    // of the machine, is the run's torque by the Maxwell stress on path 1.
    const double radius = res().eval.lines[0].radius[0];
    const double torque = res().pos_torque.at(p, 1, 1, 1);
    EXPECT_NEAR(4.0 * rows[q].ft * radius, torque, 0.03 * std::fabs(torque));
  }
  EXPECT_GT(largest_current, 1.0);
  EXPECT_LE(largest_current, 10.0 * 1.001);
}

// The table follows the position blocks into the line's file of the run's current step, never
// into a file of another step or situation: with the simulation's load files only, the
// no-load run leaves them empty. A loaded run without files of its step writes both into the
// files of index 0.
class SampledLineFile : public SampledLineTable {
 protected:
  void check(float current, int index, bool written) {
    const std::string text = run_with(current, {index});
    EXPECT_EQ(text.find("POSITION [DEGR]") != std::string::npos, written) << text;
    EXPECT_EQ(text.find("Max. Current [A]") != std::string::npos, written) << text;
    EXPECT_EQ(table(text).size(), written ? 7u : 0u);
  }
};

TEST_F(SampledLineFile, ANoLoadRunLeavesTheLoadFileAlone) { check(0.0f, 1, false); }

TEST_F(SampledLineFile, ANoLoadRunWritesItsOwnFile) { check(0.0f, 0, true); }

TEST_F(SampledLineFile, ALoadedRunWritesItsStepsFile) { check(10.0f, 1, true); }

TEST_F(SampledLineFile, ALoadedRunWithoutItFallsBackToIndexZero) { check(10.0f, 0, true); }

// With the force density asked for, the run ends with the two-dimensional Fourier file of the
// air-gap force density, named for the current step (the currentless entry without current),
// and counts it.
class ForceDensity2dFile : public MultiRunResults {
 protected:
  std::vector<std::string> files() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().filename().string().find("FOFO") != std::string::npos)
        found.push_back(e.path().filename().string());
    return found;
  }
  void check(float current, const std::string& extension) {
    build(current, 30.0f, 7);
    // Without the force density: no file.
    ASSERT_TRUE(files().empty());
    state().calc.multi_ctrl->force_dens_eval = 1;
    int counter = 1;
    ASSERT_EQ(call([&] {
                calc::MultiRunArgs args;
                args.density_files = counter;
                calc::calc_field_multi(args);
                EXPECT_EQ(args.status, 0) << args.message;
                counter = args.density_files;
              }),
              "");
    EXPECT_EQ(counter, 2);
    const std::vector<std::string> written = files();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(written[0].find(extension), std::string::npos) << written[0];
    const std::string text = quelm::test::read_file(file(written[0]));
    EXPECT_NE(text.find("2D-FOURIER-TRANSFORMATION FORCE"), std::string::npos) << text;
    EXPECT_NE(text.find("Modal Compenents of Force Density [pu]"), std::string::npos) << text;
    EXPECT_NE(text.find("Max. Current"), std::string::npos) << text;
  }
};

TEST_F(ForceDensity2dFile, ANoLoadRunNamesItForTheCurrentlessEntry) { check(0.0f, "FOFO0"); }

TEST_F(ForceDensity2dFile, ALoadedRunNamesItForItsCurrentStep) { check(10.0f, "FOFO1"); }

// The menu's run and the fast drivers hand the arguments as they come: the first file of a
// run is the first of the record's slots, with its tables, and the counter moves on to 2.
TEST_F(ForceDensity2dFile, ARunOfTheArgumentsAsTheyComeFillsTheFirstSlot) {
  build(10.0f, 30.0f, 7);
  state().calc.multi_ctrl->force_dens_eval = 1;
  int counter = 0;
  ASSERT_EQ(call([&] {
              calc::MultiRunArgs args;
              calc::calc_field_multi(args);
              EXPECT_EQ(args.status, 0) << args.message;
              counter = args.density_files;
            }),
            "");
  EXPECT_EQ(counter, 2);
  const std::vector<std::string> written = files();
  ASSERT_EQ(written.size(), 1u);
  const std::string text = quelm::test::read_file(file(written[0]));
  EXPECT_NE(text.find("Modal Compenents of Force Density [pu]"), std::string::npos) << text;
  EXPECT_NE(text.find("Normal Force [pu]:"), std::string::npos) << text;
  EXPECT_GT(state().calc.force_dens->sets[0].max_1, 0.0f);
}

TEST(EndValueCorrection, AnEndTorqueBelowHalfItsNeighbourIsRaised) {
  struct Case {
    float v, n1, n2, want;
    bool acted;
  };
  for (const Case c : {Case{0.4f, 1.0f, 1.0f, 1.05f, true},   // both hold: the second wins
                       Case{0.4f, 1.0f, 3.0f, 0.95f, true},   // the neighbour below the next
                       Case{0.4f, 1.0f, 0.5f, 1.05f, true},   // the neighbour above the next
                       Case{-0.4f, -1.0f, -3.0f, -0.95f, true},
                       Case{0.5f, 1.0f, 1.0f, 0.5f, false},   // exactly half: kept
                       Case{0.9f, 1.0f, 1.0f, 0.9f, false},
                       // The torque at rest, aligned or unaligned poles: the field's own value.
                       Case{-1.5e-5f, 0.0145f, 0.0153f, -1.5e-5f, false},
                       Case{2.6e-6f, 1.1e-3f, 2.3e-3f, 2.6e-6f, false},
                       Case{-0.3f, 1.0f, 1.0f, -0.3f, false}}) {
    float v = c.v;
    EXPECT_EQ(calc::correct_end_value(v, c.n1, c.n2), c.acted) << c.v << " " << c.n1 << " " << c.n2;
    EXPECT_FLOAT_EQ(v, c.want);
  }
}

}  // namespace multi_run_results_test
}  // namespace quelm::qsl::test
