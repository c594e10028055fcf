// The physics of the surface-magnet motor of examples/pm_motor.qsl, built from templates
// (STATOR_3, Magnet-Sector, Gen_winding, connect_models) with the B(H) curve of M330 and run
// over one electrical period by run_models("mult_cal_fast"), against what the test computes
// itself from the run's own flux linkages or from formulas: the back-EMF is omega d psi / d
// theta, the no-load voltage omega psi1 / sqrt 2, the cogging torque repeats with the slot
// pitch and averages to nothing, the torque of q-axis currents is 1.5 p psi1 I (surface
// magnets, Ld = Lq), calc_field_multi gives the same positions, and the iron losses of two
// speeds scale as the loss formula of the curve file says. The mesh is coarser than the
// example's (about 1600 nodes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/position_eval_tables.h"
#include "qsl/macros/pre_models_fixture.h"
#include "support/state_aside.h"

namespace quelm::qsl::test {
namespace pm_motor_physics_test {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPolePairs = 2;
constexpr double kPeak = 10.0;          // A
constexpr double kPeriodDeg = 180.0;    // one electrical period of the rotor
constexpr double kSlotPitchDeg = 30.0;  // 12 slots

// The machine of the example: FE control data with the losses on, the stator, the rotor with
// its magnets, the winding; `curve` names the steel of both.
constexpr const char* kFeContr =
    "m.hc_min = 0 m.con_hdcopy = 0 m.b_max = 2.2 m.b_min = 0 m.calc_fe_loss = 1 "
    "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 m.name_bch_log = 0 "
    "m.st_size_move = 1 m.num_nonl_it = 100 m.perm_mode = 0 m.error_perm = 0.2 "
    "m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 0 m.intern_bndc = 0";
constexpr const char* kStator =
    "m.yoke_diam = 130 m.inside_diam = 70 m.slot_height = 20 m.slot_h1 = 2 m.slot_h2 = 4 "
    "m.slot_width = 3 m.slot_r1 = 0 m.slot_r2 = 0 m.wedge_width1 = 0 m.wedge_width2 = 0 "
    "m.nodedist = 2 m.middle_line = 0 m.tooth_width = 9 m.slot_top_sh = 0 m.airgap = 1 "
    "m.tot_num_sl = 12 m.num_sl_gen = 3 m.zeroangl = 0 ";
constexpr const char* kRotor =
    "m.magn_rad = 33.5 m.yoke_rad = 12 m.magn_height = 5 m.magn_width = 80 m.airgap = 1 "
    "m.nodedist = 2 m.condshaft_r = 12 m.magn_num = 1 m.magn_perm = 28.5 m.magn_l = 100 "
    "m.magn_ori = 1 m.magn_type = 2 m.magn_shape = 0 m.br_height = 0 m.br_width = 0 "
    "m.num_poles = 4 m.npols_gen = 1 m.zeroangl = 0 m.cond_shaft = 0 m.mcvkey_mshaft = 'dummy' ";
constexpr const char* kMagnets = "m.remanenc = 1.2 m.relperm = 1.05 m.magncond = 625000";
constexpr const char* kWinding =
    "m.tot_num_slot = 12 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 m.num_wires = 40 "
    "m.current = 0 m.coil_span = 3 m.num_slots = 3 m.mat_type = 1 m.wind_type = 1 "
    "m.win_asym = 1 m.wdg_location = 1 m.curr_inp = 0 m.dq_offset = 0";
// Sine currents in phase with the back-EMF of each winding (the q axis).
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin\n0\n0\n";

// What a run over the electrical period leaves: the positions, the flux linkage of the three
// windings and the torque by position (whole machine), the torque before a no-load run took
// its mean out, and the result file.
struct RunTables {
  int n = 0;
  std::vector<double> theta;              // degrees
  std::vector<std::vector<double>> psi;   // [winding][position], Vs
  std::vector<double> torque, raw_torque; // N m
  std::string result_file;
};

// The rows of the winding tables of a result file (one table per winding): the columns
// position, flux, voltage from the slope, voltage from the Fourier series.
struct FluxRow {
  double theta = 0, psi = 0, u_slope = 0, u_four = 0;
};
std::vector<std::vector<FluxRow>> flux_tables(const std::string& text) {
  std::vector<std::vector<FluxRow>> tables;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("F-Path", 0) == 0 && line.find("Flux_k") != std::string::npos) {
      tables.emplace_back();
      std::getline(in, line);  // the units
      inside = true;
      continue;
    }
    if (!inside) continue;
    std::vector<double> v;
    std::istringstream row(line);
    std::string field;
    while (std::getline(row, field, '\t')) {
      try {
        v.push_back(std::stod(field));
      } catch (...) {
        break;
      }
    }
    if (v.size() != 7) {
      inside = false;
      continue;
    }
    tables.back().push_back({v[1], v[2], v[3], v[4]});
  }
  return tables;
}

// Peak of the fundamental of a curve over one period, sampled at n equal steps whose last
// sample repeats the first: the discrete Fourier coefficient of order 1 over the n - 1 others.
double fundamental(const std::vector<double>& y) {
  const std::size_t m = y.size() - 1;
  std::complex<double> c = 0.0;
  for (std::size_t j = 0; j < m; ++j)
    c += y[j] * std::exp(std::complex<double>(0.0, -2.0 * kPi * static_cast<double>(j) /
                                                      static_cast<double>(m)));
  return 2.0 * std::abs(c) / static_cast<double>(m);
}

double peak_of(const std::vector<double>& y) {
  double p = 0.0;
  for (double v : y) p = std::max(p, std::fabs(v));
  return p;
}

// Electrical angular frequency at a speed in 1/min.
double omega_at(double speed) { return 2.0 * kPi * kPolePairs * speed / 60.0; }

class PmMotorPhysics : public PreModelsFixture {
 protected:
  void build_motor() {
    quelm::test::write_file(file("M330.MC"),
                            quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
    build_motor_with("M330");
  }
  void build_motor_with(const std::string& curve) {
    const std::string steel = " m.mcvkey_yoke = '" + curve + "'";
    ASSERT_EQ(run(kFeContr), "");
    ASSERT_EQ(pre_models("FE-contr-data"), "");
    ASSERT_EQ(run(kStator + steel), "");
    ASSERT_EQ(pre_models("STATOR_3"), "");
    ASSERT_EQ(run(kRotor + steel), "");
    ASSERT_EQ(pre_models("Magnet-Sector"), "");
    ASSERT_EQ(run(kMagnets), "");
    ASSERT_EQ(pre_models("Magnet-data"), "");
    ASSERT_EQ(run(kWinding), "");
    ASSERT_EQ(pre_models("Gen_winding"), "");
    ASSERT_EQ(pre_models("connect_models"), "");
    quelm::test::write_file(file("10p.poc"), kPoc);
  }
  // The variables of "mult_cal_fast" over `range` degrees from 0 (the electrical period by
  // default) in `positions` positions; a current of `percent` of the peak (0: no load).
  static std::string fast_variables(int positions, int percent, double speed,
                                    double range = kPeriodDeg) {
    return "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
           "m.skew_angle = 0 m.nu_skew_steps = 0 m.nu_force_pat = 0 m.current = 10 "
           "m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 m.max_current = " +
           std::to_string(percent) + " m.num_cur_steps = 1 m.nu_move_steps = " +
           std::to_string(positions) + " m.range_phi = " + std::to_string(range) +
           " m.phi_start = 0 m.speed = " +
           std::to_string(speed) +
           " m.fc_mult_move_type = 0 m.loss_funct = 0 m.loss_fact = 1 m.pocfilename = '10p.poc'";
  }
  RunTables run_fast(int positions, int percent, double speed, double range = kPeriodDeg) {
    EXPECT_EQ(run(fast_variables(positions, percent, speed, range)), "");
    EXPECT_EQ(run("passes = run_models('mult_cal_fast')"), "") << log();
    EXPECT_GT(std::stoi(eval("passes")), 0) << log();
    return tables();
  }
  RunTables run_multi(int positions, double current) {
    EXPECT_EQ(run("multi = {peakcurrent = " + std::to_string(current) +
                  ", movepos0 = 0, movepos1 = 180, movesteps = " + std::to_string(positions) +
                  ", speed = 3000}\n"
                  "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}\n"
                  "assert(calc_field_multi(100, 1, 0.2) == 0)"),
              "")
        << log();
    return tables();
  }
  RunTables tables() {
    RunTables r;
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    const calc::PosResultTables& res = state().calc.multi_pos->results;
    r.n = mc.num_move_pos;
    r.psi.assign(3, {});
    for (int p = 1; p <= r.n; ++p) {
      const auto q = static_cast<std::size_t>(p - 1);
      r.theta.push_back(res.pos_value[q] * 180.0 / kPi);
      for (int w = 1; w <= 3; ++w)
        r.psi[static_cast<std::size_t>(w - 1)].push_back(res.flux_grid.at(p, w, 1, 1));
      r.torque.push_back(res.pos_torque.at(p, 1, 1, 1));
      r.raw_torque.push_back(q < res.eval.main_value.size() ? res.eval.main_value[q] : 0.0);
    }
    r.result_file = last_result_file();
    return r;
  }
  double getval(const std::string& id) { return std::stod(eval("getval('" + id + "')")); }
  // The result file of the highest number (the run's own).
  std::string last_result_file() const {
    std::filesystem::path last;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".BCH" && (last.empty() || e.path() > last)) last = e.path();
    return last.empty() ? "" : quelm::test::read_file(last.string());
  }
};

// The no-load run of the motor on its M330 curve over the electrical period in 25 positions
// (steps of 7.5 degrees), the costliest run of the suite: made once a process, in a program
// state of its own, for the tests that read it. Its tables and the values the run left.
struct NoLoadPeriod {
  static constexpr int kPositions = 25;
  static constexpr double kSpeed = 3000.0;
  RunTables r;
  double noload_voltage = 0.0, flux_noload = 0.0, cogg_torque = 0.0;
  bool failed = false;  // the making failed (in the test that asked first)
};

class NoLoadPeriodRun final : public PmMotorPhysics {
 public:
  void TestBody() override {}
  NoLoadPeriod make() {
    NoLoadPeriod p;
    const bool failed_before = HasFailure();
    SetUp();
    build_motor();
    p.r = run_fast(NoLoadPeriod::kPositions, 0, NoLoadPeriod::kSpeed);
    p.noload_voltage = getval("noload_voltage");
    p.flux_noload = getval("flux_noload");
    p.cogg_torque = getval("cogg_torque");
    TearDown();
    p.failed = HasFailure() && !failed_before;
    return p;
  }
};

const NoLoadPeriod& no_load_period() {
  static const NoLoadPeriod made = [] {
    NoLoadPeriod p;
    quelm::test::in_state_of_its_own([&] { p = NoLoadPeriodRun().make(); });
    return p;
  }();
  return made;
}

// No load over the electrical period in steps of 7.5 degrees: the voltage from the slope of
// every winding's flux is omega d psi / d theta (the test's central differences of the run's
// flux linkages), the fundamental of the voltage from the Fourier series omega psi1 (psi1 by
// the test's own Fourier coefficient); the no-load voltage and flux are the r.m.s. values of
// that fundamental.
//
// The cogging torque of that run: it repeats with the slot pitch, its mean over the period
// (before the run takes it out) is below 2 % of its peak, the run's table is the torque less
// that mean and the cogging value its largest excess over it. The slot pitches repeat within
// 0.25 % of the peak at the iteration's setting here (2.5 % while the band of a rotor turned by
// half its node spacing leaned either way); the run's torque is the mean over gap circles
// outside the band the move meshes anew (on the force path inside that band the torque 7.5
// degrees past a slot pitch was 0.075 N m where it is 0.25 N m at 7.5 degrees).
// One run serves both: it is the costliest of the suite's runs of this motor (and gives the
// q-axis test its flux linkage).
TEST_F(PmMotorPhysics, NoLoadGivesTheBackEmfAndTheCoggingTorqueOfTheSlotPitch) {
  const NoLoadPeriod& run = no_load_period();
  ASSERT_FALSE(run.failed) << "the no-load run failed in the test that made it";
  constexpr int kPositions = NoLoadPeriod::kPositions;
  constexpr double kSpeed = NoLoadPeriod::kSpeed;
  const RunTables& r = run.r;
  ASSERT_EQ(r.n, kPositions);
  const double step = kPeriodDeg / (kPositions - 1);
  for (int k = 0; k < r.n; ++k) ASSERT_NEAR(r.theta[static_cast<std::size_t>(k)], k * step, 1e-3);
  const double omega = omega_at(kSpeed);
  // d theta_el = p d theta_mech.
  const double h = kPolePairs * step * kPi / 180.0;

  const std::vector<std::vector<FluxRow>> file = flux_tables(r.result_file);
  ASSERT_GE(file.size(), 3u) << r.result_file;
  std::vector<double> psi1(3);
  for (std::size_t w = 0; w < 3; ++w) {
    SCOPED_TRACE(w + 1);
    const std::vector<double>& psi = r.psi[w];
    ASSERT_EQ(file[w].size(), static_cast<std::size_t>(r.n));
    psi1[w] = fundamental(psi);
    ASSERT_GT(psi1[w], 0.1);  // Vs: 40 turns a coil side
    std::vector<double> slope(static_cast<std::size_t>(r.n)), four(slope.size());
    for (std::size_t k = 0; k < slope.size(); ++k) {
      EXPECT_NEAR(file[w][k].psi, psi[k], 1e-4 * psi1[w]);
      slope[k] = file[w][k].u_slope;
      four[k] = file[w][k].u_four;
    }
    const double e_peak = peak_of(slope);
    for (std::size_t k = 1; k + 1 < slope.size(); ++k)
      EXPECT_NEAR(slope[k], omega * (psi[k + 1] - psi[k - 1]) / (2.0 * h), 0.01 * e_peak) << k;
    EXPECT_NEAR(fundamental(four), omega * psi1[w], 0.01 * omega * psi1[w]);
  }
  // The three phases carry the same flux linkage.
  EXPECT_NEAR(psi1[1], psi1[0], 0.005 * psi1[0]);
  EXPECT_NEAR(psi1[2], psi1[0], 0.005 * psi1[0]);
  // The values of the last winding.
  EXPECT_NEAR(run.noload_voltage, omega * psi1[2] / std::sqrt(2.0), 0.01 * omega * psi1[2]);
  EXPECT_NEAR(run.flux_noload, psi1[2] / std::sqrt(2.0), 0.01 * psi1[2]);

  // The cogging torque.
  // The distinct positions of the period (the last repeats the first).
  const std::size_t m = static_cast<std::size_t>(r.n - 1);
  const std::vector<double> raw(r.raw_torque.begin(), r.raw_torque.begin() + static_cast<long>(m));
  double mean = 0.0;
  for (double t : raw) mean += t / static_cast<double>(m);
  double peak = 0.0;
  for (double t : raw) peak = std::max(peak, std::fabs(t - mean));
  ASSERT_GT(peak, 0.05);  // N m
  EXPECT_LT(std::fabs(mean), 0.02 * peak) << mean;
  const auto pitch = static_cast<std::size_t>(std::lround(kSlotPitchDeg / step));
  for (std::size_t k = 0; k < m; ++k) {
    EXPECT_NEAR(raw[(k + pitch) % m], raw[k], 0.01 * peak) << k;
  }
  // The run's table is the torque less its mean over all positions, the cogging value its
  // largest value.
  double run_mean = 0.0;
  for (double t : r.raw_torque) run_mean += t / static_cast<double>(r.n);
  double run_largest = -1e30;
  for (std::size_t k = 0; k < r.raw_torque.size(); ++k) {
    EXPECT_NEAR(r.torque[k], r.raw_torque[k] - run_mean, 2e-3 * peak) << k;
    run_largest = std::max(run_largest, r.raw_torque[k] - run_mean);
  }
  EXPECT_NEAR(run.cogg_torque, run_largest, 1e-3 * peak);
}

// The cogging torque at positions mirror-symmetric about a symmetric position of rotor and
// stator: the machine's mirror image turns the other way, so over the first slot pitch tau_s
// T(theta) = -T(tau_s - theta) within 2 % of the cogging peak, and the torque at the symmetric
// positions (0, half and one slot pitch) is nothing. The gap meshes of the templates are
// mirror images of themselves; what breaks the rule is the nonlinear iteration stopped early,
// which leaves the torque of every position short in the same direction: at 7.5 and 22.5
// degrees the sum of the two torques is 3.5 % of the peak with the permeability error of 0.2 %
// of the example, 0.9 % with 0.05 % and 0.26 % with the program's 0.01 %, which this run takes.
TEST_F(PmMotorPhysics, TheCoggingTorqueOfMirrorPositionsIsOfOppositeSign) {
  build_motor();
  ASSERT_EQ(run("m.error_perm = 0.01 m.num_nonl_it = 400"), "");
  ASSERT_EQ(pre_models("FE-contr-data"), "");
  // The first slot pitch in steps of 7.5 degrees: the rest of the period repeats it.
  constexpr int kPositions = 5;
  const RunTables r = run_fast(kPositions, 0, 3000.0, kSlotPitchDeg);
  ASSERT_EQ(r.n, kPositions);
  const double step = kSlotPitchDeg / (kPositions - 1);
  double peak = 0.0;
  for (std::size_t k = 0; k < static_cast<std::size_t>(r.n); ++k)
    peak = std::max(peak, std::fabs(r.raw_torque[k]));
  ASSERT_GT(peak, 0.05);  // N m
  const auto pitch = static_cast<std::size_t>(std::lround(kSlotPitchDeg / step));
  ASSERT_EQ(pitch % 2, 0u);
  for (std::size_t k = 0; k <= pitch; ++k) {
    EXPECT_NEAR(r.raw_torque[k], -r.raw_torque[pitch - k], 0.02 * peak)
        << r.theta[k] << " and " << r.theta[pitch - k] << " degrees";
  }
  for (std::size_t k : {std::size_t{0}, pitch / 2, pitch})
    EXPECT_NEAR(r.raw_torque[k], 0.0, 0.02 * peak) << r.theta[k] << " degrees";
}

// With linear iron, the iteration out of the way: the cogging torque repeats with the slot
// pitch and is odd about the half pitch at every position of steps of 7.5 degrees. These turn
// the rotor by half a node spacing of the band, where its quadrilaterals could lean either
// way; before the band took the same shape at all such positions, 7.5 degrees differed from
// 37.5 degrees by 1 % of the peak.
TEST_F(PmMotorPhysics, WithLinearIronTheCoggingTorqueRepeatsAndMirrorsClosely) {
  build_motor_with("dummy");
  ASSERT_EQ(run("m.error_perm = 0.01"), "");
  ASSERT_EQ(pre_models("FE-contr-data"), "");
  constexpr int kPositions = 25;
  const RunTables r = run_fast(kPositions, 0, 3000.0);
  ASSERT_EQ(r.n, kPositions);
  const double step = kPeriodDeg / (kPositions - 1);
  const std::size_t m = static_cast<std::size_t>(r.n - 1);
  double peak = 0.0;
  for (std::size_t k = 0; k < m; ++k) peak = std::max(peak, std::fabs(r.raw_torque[k]));
  ASSERT_GT(peak, 0.05);  // N m
  const auto pitch = static_cast<std::size_t>(std::lround(kSlotPitchDeg / step));
  double repeat = 0.0, mirror = 0.0;
  for (std::size_t k = 1; k < m; ++k) {
    repeat = std::max(repeat, std::fabs(r.raw_torque[(k + pitch) % m] - r.raw_torque[k]));
    if (k < pitch) mirror = std::max(mirror, std::fabs(r.raw_torque[k] + r.raw_torque[pitch - k]));
  }
  EXPECT_LT(repeat, 0.002 * peak);
  EXPECT_LT(mirror, 0.01 * peak);
}

// The cogging torque of a no-load run needs one cogging period (360 / lcm(12, 4) = 30
// degrees here), not the electrical period: over 0 to 30 and 0 to 36 degrees it is that of a
// run over two cogging periods at the same positions, its mean taken over whole periods; a run
// over 24 degrees gives none and says why.
// The message line, kept.
class KeptMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

TEST_F(PmMotorPhysics, OneCoggingPeriodGivesTheCoggingTorque) {
  auto sink = std::make_unique<KeptMessages>();
  const KeptMessages& kept = *sink;
  state().base.messages = std::move(sink);
  build_motor_with("dummy");
  ASSERT_EQ(pre_models("FE-contr-data"), "");
  run_fast(31, 0, 3000.0, 2.0 * kSlotPitchDeg);  // 2 degrees a step
  const double reference = getval("cogg_torque");
  ASSERT_GT(reference, 0.05) << log();  // N m
  struct Case {
    int positions;
    double range;  // degrees
    bool given;
  };
  for (const Case& c : {Case{16, kSlotPitchDeg, true}, Case{19, 36.0, true},
                        Case{13, 24.0, false}}) {
    SCOPED_TRACE(c.range);
    const std::size_t before = kept.lines.size();
    const RunTables r = run_fast(c.positions, 0, 3000.0, c.range);
    ASSERT_EQ(r.n, c.positions);
    const std::string why =
        " No cogging torque: the run covers  24.000 Degr of the cogging period of  30.000 Degr";
    const bool said = std::find(kept.lines.begin() + static_cast<std::ptrdiff_t>(before),
                                kept.lines.end(), why) != kept.lines.end();
    EXPECT_EQ(said, !c.given);
    if (c.given)
      EXPECT_NEAR(getval("cogg_torque"), reference, 1e-3 * reference);
    else
      EXPECT_EQ(getval("cogg_torque"), 0.0);
  }
}

// A run that takes another number of positions than the one asked for says so: 27 over three
// cogging periods of 30 degrees are raised to 10 a cogging period, and one.
TEST_F(PmMotorPhysics, ARunThatTakesAnotherCountOfPositionsSaysSo) {
  auto sink = std::make_unique<KeptMessages>();
  const KeptMessages& kept = *sink;
  state().base.messages = std::move(sink);
  build_motor_with("dummy");
  const RunTables r = run_fast(27, 0, 3000.0, 3.0 * kSlotPitchDeg);
  EXPECT_EQ(r.n, 31);
  EXPECT_NE(std::find(kept.lines.begin(), kept.lines.end(),
                      " 31 positions, not the 27 asked: 10 a cogging period of 30.000 Degr"),
            kept.lines.end());
}

// force_torque() on the pole sector (0 to 90 degrees, the pole symmetric about 45): the
// radial force is the force of the sector along its middle, the whole force at no load, and
// the tangential force times the path's radius is the torque, with and without current.
TEST_F(PmMotorPhysics, TheForcePairOfTheSectorIsTakenAtItsMiddle) {
  build_motor_with("dummy");
  struct Case {
    const char* currents;
    bool loaded;
  };
  for (const Case& c : {Case{"", false},
                        Case{"def_curr_wdg(1, 10) def_curr_wdg(2, -5) def_curr_wdg(3, -5)", true}}) {
    SCOPED_TRACE(c.loaded);
    ASSERT_EQ(run(std::string(c.currents) + " calc_field_single()"), "") << log();
    ASSERT_EQ(run("fr, ft, t, fx, fy = force_torque()"), "") << log();
    const double fr = std::stod(eval("fr")), ft = std::stod(eval("ft"));
    const double t = std::stod(eval("t")), fx = std::stod(eval("fx")), fy = std::stod(eval("fy"));
    const double r = state().base.machine->fc_radius;  // m
    const double middle = kPi / 4.0;
    ASSERT_GT(std::hypot(fx, fy), 1.0) << log();  // N
    EXPECT_NEAR(fr, std::cos(middle) * fx + std::sin(middle) * fy, 1e-4 * std::hypot(fx, fy));
    EXPECT_NEAR(ft * r, t, 1e-4 * std::max(std::fabs(t), 1e-3));
    if (c.loaded) {
      EXPECT_GT(std::fabs(t), 0.02);  // N m
    } else {
      EXPECT_NEAR(fr, std::hypot(fx, fy), 1e-3 * std::hypot(fx, fy));
      EXPECT_LT(std::fabs(ft), 1e-3 * fr);
    }
  }
}

// Currents of 10 A peak on the q axis over the electrical period in steps of 7.5 degrees (four
// a slot pitch, so that the torque ripple of the slots averages out): the mean torque is
// 1.5 p psi1 I within 2 % (psi1 the peak of the fundamental of the no-load flux linkage, by the
// test's own Fourier coefficient of the suite's no-load run in steps of 7.5 degrees), and
// calc_field_multi gives the same torque and flux linkage at every position within 0.5 %.
TEST_F(PmMotorPhysics, QAxisCurrentsGiveTheTorqueOfTheMagnetFluxOnBothRoads) {
  const NoLoadPeriod& shared = no_load_period();
  ASSERT_FALSE(shared.failed) << "the no-load run failed in the test that made it";
  const RunTables& noload = shared.r;
  ASSERT_EQ(noload.n, NoLoadPeriod::kPositions);
  build_motor();
  double psi1 = 0.0;
  for (const std::vector<double>& psi : noload.psi) psi1 += fundamental(psi) / 3.0;
  ASSERT_GT(psi1, 0.1);

  constexpr int kPositions = 25;
  const RunTables fast = run_fast(kPositions, 100, 3000.0);
  ASSERT_EQ(fast.n, kPositions);
  const double expected = 1.5 * kPolePairs * psi1 * kPeak;
  EXPECT_NEAR(getval("torque"), expected, 0.02 * expected);
  double mean = 0.0;
  for (int k = 0; k + 1 < fast.n; ++k)
    mean += fast.torque[static_cast<std::size_t>(k)] / (fast.n - 1);
  EXPECT_NEAR(mean, expected, 0.02 * expected);

  const RunTables multi = run_multi(kPositions, kPeak);
  ASSERT_EQ(multi.n, fast.n);
  const double flux_peak = peak_of(fast.psi[0]);
  for (std::size_t k = 0; k < static_cast<std::size_t>(multi.n); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(multi.theta[k], fast.theta[k], 1e-3);
    EXPECT_NEAR(multi.torque[k], fast.torque[k], 0.005 * expected);
    for (std::size_t w = 0; w < 3; ++w)
      EXPECT_NEAR(multi.psi[w][k], fast.psi[w][k], 0.005 * flux_peak) << w + 1;
  }
}

// Current steps with linear iron: "mult_cal_fast" over the electrical period with 5 current
// steps from no current to the peak gives a mean torque proportional to the current of each
// step within 1 %, equal to 1.5 p psi1 I cos gamma within 3 % (the currents of the waveform file
// are in phase with the no-load voltage: gamma 0; psi1 of a no-load run, by the test's own
// Fourier coefficient).
TEST_F(PmMotorPhysics, TheTorqueOfTheCurrentStepsFollowsTheCurrentWithLinearIron) {
  build_motor_with("dummy");
  const RunTables noload = run_fast(13, 0, 3000.0);
  ASSERT_EQ(noload.n, 13);
  double psi1 = 0.0;
  for (const std::vector<double>& psi : noload.psi) psi1 += fundamental(psi) / 3.0;
  ASSERT_GT(psi1, 0.1);

  // Steps of 7.5 degrees: the mean over 24 of them holds no slot harmonic of the torque.
  constexpr int kPositions = 25;
  constexpr int kSteps = 5;
  ASSERT_EQ(run(fast_variables(kPositions, 100, 3000.0) + " m.num_cur_steps = " +
                std::to_string(kSteps)),
            "");
  ASSERT_EQ(run("passes = run_models('mult_cal_fast')"), "") << log();
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  ASSERT_EQ(mc.nsteps, kSteps);
  ASSERT_EQ(mc.num_move_pos, kPositions);
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  const double expected = 1.5 * kPolePairs * psi1;  // N m per A, cos gamma = 1
  std::vector<double> per_ampere;
  for (int k = 2; k <= kSteps; ++k) {
    const double current = kPeak * (k - 1) / (kSteps - 1);
    EXPECT_NEAR(mc.currents[static_cast<std::size_t>(k - 1)], (k - 1.0) / (kSteps - 1), 1e-6);
    double mean = 0.0;
    for (int p = 1; p < kPositions; ++p) mean += res.pos_torque.at(p, 1, k, 1) / (kPositions - 1);
    per_ampere.push_back(mean / current);
    EXPECT_NEAR(mean / current, expected, 0.03 * expected) << k;
  }
  const auto [lo, hi] = std::minmax_element(per_ampere.begin(), per_ampere.end());
  EXPECT_LT(*hi - *lo, 0.01 * *hi);
}

// Every fast driver computes its induced voltages at the speed it is given: run at 1000 1/min
// where a run at 3000 1/min left its speed, each writes "Results for speed [1/min]: 1000" over its flux
// tables, and in every one of them the voltage from the slope is omega d psi / d theta at
// 1000 1/min (the test's central differences of the table's own flux linkages). A driver that
// left the speed of the run before it in force computed them three times too large.
TEST_F(PmMotorPhysics, EveryFastDriverComputesItsVoltagesAtTheSpeedItIsGiven) {
  build_motor_with("dummy");
  constexpr double kSpeed = 1000.0;
  const std::string common =
      "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
      "m.skew_angle = 0 m.nu_skew_steps = 0 m.current = 10 m.num_par_wdgs = 1 "
      "m.magn_temp = 20 m.winding_temp = 20 m.fc_radius = 34.5 m.fc_radius2 = 0 "
      "m.nu_move_steps = 5 m.range_phi = 180 m.phi_start = 0 m.pm_eff_aktiv = 0 "
      "m.fc_mult_move_type = 0 m.eval_force = 0 m.eval_force1 = 0 m.nu_force_pat = 0 "
      "m.angl_i_up = 0 m.pocfilename = '10p.poc' m.speed = " + std::to_string(kSpeed) + " ";
  struct Case {
    const char* name;
    const char* variables;
  };
  const Case cases[] = {
      {"mult_cal_fast", "m.cur_control = 1 m.max_current = 100 m.num_cur_steps = 1 "
                        "m.loss_funct = 0 m.loss_fact = 1"},
      {"cogg_calc", ""},
      {"torq_calc", ""},
      {"pm_sym_fast", "m.optim_i_up = 0 m.calc_fe_loss = 0 m.calc_noload = 1 m.angl_i_up = -30"},
      {"ld_lq_fast", "m.num_cur_steps = 1 m.nu_beta_steps = 2 m.beta_max = 0 m.beta_min = -90"},
      {"psd_psq_fast", "m.minid = -10 m.maxid = 0 m.delta_id = 10 m.miniq = 0 m.maxiq = 10 "
                       "m.delta_iq = 10"},
  };
  // Per electrical radian at 1000 1/min: d theta_el = p d theta_mech.
  const double omega = omega_at(kSpeed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calc::set_run_speed(3000.0f, true);  // what a run at 3000 1/min leaves
    ASSERT_EQ(run(common + c.variables), "");
    ASSERT_EQ(run(std::string("passes = run_models('") + c.name + "')"), "") << log();
    ASSERT_GE(std::stoi(eval("passes")), 0) << log();
    const std::string text = last_result_file();
    int speed_lines = 0;
    for (std::size_t at = text.find("Results for speed [1/min]:"); at != std::string::npos;
         at = text.find("Results for speed [1/min]:", at + 1)) {
      ++speed_lines;
      EXPECT_NEAR(std::stod(text.substr(text.find('\t', at) + 1)), kSpeed, 1e-3);
    }
    EXPECT_GT(speed_lines, 0);
    int tables = 0;
    for (const std::vector<FluxRow>& table : flux_tables(text)) {
      double peak = 0.0;
      for (const FluxRow& r : table) peak = std::max(peak, std::fabs(r.u_slope));
      if (table.size() < 3 || peak == 0.0) continue;  // no flux linkage to derive
      ++tables;
      for (std::size_t k = 1; k + 1 < table.size(); ++k) {
        const double h = kPolePairs * (table[k + 1].theta - table[k - 1].theta) * kPi / 180.0;
        EXPECT_NEAR(table[k].u_slope, omega * (table[k + 1].psi - table[k - 1].psi) / h,
                    0.01 * peak)
            << "table " << tables << ", row " << k + 1;
      }
    }
    EXPECT_GT(tables, 0);
  }
}

// The iron losses of the stator at 1500 and 3000 1/min under the same load: by the loss
// formula of the curve file (its hysteresis losses rise with the frequency to the power fh,
// its eddy-current losses to the power fw; rewritten here to fh = 1, fw = 2, so that they
// differ from the default exponents of the loss sets), the hysteresis part doubles and the
// eddy-current part quadruples.
TEST_F(PmMotorPhysics, IronLossesOfTwoSpeedsScaleAsTheLossFormulaOfTheCurveFile) {
  quelm::test::write_file(file("M330.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  constexpr double kFh = 1.0, kFw = 2.0;
  ASSERT_EQ(run("recalc_mag_curve('M330.MC', 0.97, 7.65, 50, 1.5, 1.2, 2.3, " +
                std::to_string(kFh) + ", " + std::to_string(kFw) + ", 1.85)"),
            "")
      << log();
  build_motor_with("M330");
  constexpr int kPositions = 7;
  struct Losses {
    double hyst = 0.0, eddy = 0.0, total = 0.0;
  };
  const auto losses_at = [&](double speed) {
    const RunTables r = run_fast(kPositions, 100, speed);
    EXPECT_EQ(r.n, kPositions);
    Losses l;
    l.total = getval("fe_losses_stator");
    const calc::MoveLossResults& move = calc::loss_state().move;
    EXPECT_EQ(move.points.size(), 1u);
    if (move.points.empty()) return l;
    for (const calc::RegionHarmonics& region : move.points[0].harm_stator)
      for (std::size_t o = 0; o < region.hyst.size(); ++o) {
        l.hyst += region.hyst[o];
        l.eddy += region.eddy[o];
      }
    return l;
  };
  const Losses slow = losses_at(1500.0), fast = losses_at(3000.0);
  for (const Losses& l : {slow, fast}) {
    EXPECT_GT(l.hyst, 0.0);
    EXPECT_GT(l.eddy, 0.0);
    EXPECT_NEAR(l.hyst + l.eddy, l.total, 0.01 * l.total);
  }
  const double ratio = 3000.0 / 1500.0;
  EXPECT_NEAR(fast.hyst, slow.hyst * std::pow(ratio, kFh), 0.01 * fast.hyst);
  EXPECT_NEAR(fast.eddy, slow.eddy * std::pow(ratio, kFw), 0.01 * fast.eddy);
}

}  // namespace pm_motor_physics_test
}  // namespace quelm::qsl::test
