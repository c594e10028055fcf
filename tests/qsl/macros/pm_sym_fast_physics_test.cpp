// The physics of the fast PM synchronous motor simulation on the surface-magnet motor of the
// templates (STATOR_3, Magnet-Sector, Gen_winding, connect_models) with linear iron, against
// what the test computes from the run's own no-load flux linkages and from single field
// solutions: the optimal current angle of surface magnets (Ld = Lq) is 0, and the mean torque
// of the load run at that angle is 1.5 p psi1 I, psi1 the fundamental of a winding's no-load
// flux linkage; the identified Ld is the d-axis flux linkage per d current of two solutions
// with the rotor on the d axis. With buried magnets ("Magnet Iron 4", Ld < Lq) the optimal
// angle lies off 0 and gains the reluctance torque of the identified inductances.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/calc_results.h"
#include "calc/eval/flux_linkage.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/source_excitation.h"
#include "calc/solver/sparse_chol.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "calc/fastrun/fast_pm_syn_motor.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace pm_sym_fast_physics_test {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPolePairs = 2;
constexpr float kCurrent = 10.0f;  // A, peak
// Phase angles that are not those of the machine: the no-load run corrects them.
constexpr const char* kPoc = "3\n1\n2\n3\n10\n100\n200\n180\nsin\n0\n0\n";

class PmSymFastPhysics : public SmMotorFixture {
 protected:
  void SetUp() override {
    SmMotorFixture::SetUp();
    build_sm_motor(motor());
    quelm::test::write_file(file("pm.poc"), kPoc);
    control().ctrl_word_block.set_real(kWordMagnTemp, 20.0f);
    grf::view().graphics_on = 0;
    control().batch_mode = 1;
  }
  virtual SmMotor motor() const { return {}; }
  // "pm_sym_fast" over one electrical period in `steps` positions, the current angle
  // optimised (beta 0) or given (degrees): the status.
  int simulate(int steps, float beta = 0.0f, float range = 180.0f) {
    model::TplPar par{};
    const float optimise = beta == 0.0f ? 1.0f : 0.0f;
    const float v[] = {0,        100, kPolePairs, 1,     3000,     0, 0, 0,
                       kCurrent, beta, 1,         20,    34.5f, optimise, 0, 0};
    for (std::size_t i = 0; i < std::size(v); ++i) par[i] = v[i];
    model::TplGpar gpar{};
    gpar[0] = range;
    model::TplIpar ipar{};
    ipar[0] = -steps;
    ipar[2] = 1;
    int group = 11, entry = 2, ierr = -1;
    std::string poc = file("pm.poc");
    message = std::string(80, ' ');
    EXPECT_EQ(call([&] {
                calc::fast_pm_syn_motor(par, gpar, ipar, 0, {}, {}, group, entry, ierr, poc, message,
                                        80, fast_run_services());
              }),
              "")
        << log();
    return ierr;
  }
  std::string message;  // of the last simulation
};

// The fundamental of samples 1..n - 1 of one period (the last repeats the first) as a phasor
// c: the samples' wave is |c| cos(theta - arg c).
std::complex<double> fundamental_phasor(const std::vector<double>& y) {
  const std::size_t m = y.size() - 1;
  std::complex<double> c = 0.0;
  for (std::size_t k = 0; k < m; ++k)
    c += y[k] * std::exp(std::complex<double>(0.0, -2.0 * kPi * static_cast<double>(k) /
                                                        static_cast<double>(m)));
  return 2.0 * c / static_cast<double>(m);
}
double fundamental(const std::vector<double>& y) { return std::abs(fundamental_phasor(y)); }

// The no-load flux linkages of winding w over the positions of the no-load run.
std::vector<double> noload_flux(int w) {
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  std::vector<double> psi;
  for (int j = 1; j <= state().calc.multi_pos->noload_pos_count; ++j)
    psi.push_back(res.q3[calc::PosResultTables::wdg_index(j, w)]);
  return psi;
}

TEST_F(PmSymFastPhysics, TheOptimalAngleOfSurfaceMagnetsIsZeroAndTheTorqueIsOneAndAHalfPPsiI) {
  constexpr int kSteps = 13;
  ASSERT_EQ(simulate(kSteps), 0);
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  EXPECT_EQ(std::lround(mc.beta_angle), 0) << mc.beta_angle;
  EXPECT_EQ(mc.n_beta, 1);

  // psi1 from the no-load flux linkages of winding 1 over the period.
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  ASSERT_EQ(state().calc.multi_pos->noload_pos_count, kSteps);
  const double psi1 = fundamental(noload_flux(1));
  ASSERT_GT(psi1, 0.0);

  // The mean torque of the load run over its distinct positions.
  const int positions = mc.num_move_pos;
  ASSERT_GE(positions, 3);
  double mean = 0.0;
  for (int p = 1; p < positions; ++p) mean += res.pos_torque.at(p, 1, 1, 1) / (positions - 1);
  const double expected = 1.5 * kPolePairs * psi1 * kCurrent;
  EXPECT_NEAR(std::fabs(mean), expected, 0.03 * expected) << mean;
  // The field step's mean torque of the grid point is the same.
  EXPECT_NEAR(state().calc.results->motor_sim.torque_mean[0][0], mean, 0.01 * std::fabs(mean));

  // The protocol follows both runs position by position, the load run after its label (before,
  // it held no line of a position).
  std::istringstream protocol(
      quelm::test::read_file(state().io.file_units->protocol_name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(protocol, line);) lines.push_back(line);
  const auto starts = [](const std::string& line, const char* head) {
    return line.rfind(head, 0) == 0;
  };
  const auto label = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return starts(l, "PM-Motor calculation: load");
  });
  ASSERT_NE(label, lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), label, [&](const std::string& l) { return starts(l, "Cur "); }),
            kSteps);
  ASSERT_NE(label + 1, lines.end());
  EXPECT_TRUE(starts(*(label + 1), "Cur ") &&
              (label + 1)->find("[A] M-Pos:    0.00 [Dgr] Torque") != std::string::npos)
      << *(label + 1);
  EXPECT_EQ(std::count_if(label, lines.end(), [&](const std::string& l) { return starts(l, "Cur "); }),
            positions);
}

// The run at 40 degrees identifies Ld from its two angle steps (0 and 40 degrees). The
// reference: the rotor turned onto winding 1's d axis (where its no-load flux linkage peaks),
// the field solved without current and with the d current Id = I sin 40 degrees shared over
// the windings as cos(alpha_1 - alpha_k), alpha_k the electrical phase of winding k's no-load
// flux; psi_d = 2/3 sum psi_k cos(alpha_1 - alpha_k) of both solutions gives
// Ld = (psi_d(Id) - psi_d(0)) / Id, per mm of the machine as the grid holds it.
TEST_F(PmSymFastPhysics, TheIdentifiedLdIsTheDAxisFluxPerDCurrentOfTwoSingleSolutions) {
  constexpr int kSteps = 13;
  constexpr double kBeta = 40.0;
  ASSERT_EQ(simulate(kSteps, static_cast<float>(kBeta)), 0);
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::IdentGrid& grid = *state().calc.ident_grid;
  ASSERT_EQ(mc.n_beta, 2);
  ASSERT_FLOAT_EQ(grid.angles[1], static_cast<float>(kBeta));
  const double ld = grid.ld[0][1], lq = grid.lq[0][1];
  ASSERT_GT(ld, 0.0);
  // Per mm of the machine: the model's flux per m times 1/1000, the machine factor of the run
  // (poles and length) over the length in mm.
  const double scale = 0.001 * mc.machine_factor / state().base.machine->arm_length;

  std::array<double, 3> alpha{};
  for (int w = 1; w <= 3; ++w) alpha[static_cast<std::size_t>(w - 1)] = std::arg(fundamental_phasor(noload_flux(w)));
  // `rotate` turns the rotor against the sense of the run's positions.
  const double degrees = -alpha[0] / kPolePairs * 180.0 / kPi;
  ASSERT_EQ(run("rotate(34.5, " + std::to_string(degrees) + ", 'in', 'abs')"), "") << log();
  const double id = kCurrent * std::sin(kBeta * kPi / 180.0);
  // psi_d and psi_q of one solution with the d current i_d.
  auto dq_flux = [&](double i_d) {
    calc::MultiWdgTab& t = *state().calc.multi_wdg;
    for (std::size_t w = 0; w < 3; ++w)
      t.currents[w] = static_cast<float>(i_d * std::cos(alpha[0] - alpha[w]));
    EXPECT_EQ(call([&] {
                int n = 3;
                calc::set_wdg_currents(n, t.currents, 1.0f);
              }),
              "");
    EXPECT_EQ(run("calc_field_single()"), "") << log();
    double d = 0.0, q = 0.0;
    for (std::size_t w = 0; w < 3; ++w) {
      int kind = calc::kSrcWinding;
      float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 1.0f;
      const int key = std::abs(t.keys[w]);
      EXPECT_EQ(call([&] { calc::calc_flux_wdg(kind, key, fr, fi, cr, ci, turns); }), "");
      d += 2.0 / 3.0 * fr * scale * std::cos(alpha[0] - alpha[w]);
      q += 2.0 / 3.0 * fr * scale * std::sin(alpha[0] - alpha[w]);
    }
    return std::pair{d, q};
  };
  const auto [d0, q0] = dq_flux(0.0);
  const auto [d1, q1] = dq_flux(id);
  const double ld_ref = (d1 - d0) / id;
  EXPECT_NEAR(ld, ld_ref, 0.02 * std::fabs(ld_ref)) << "q flux " << q1 - q0;
  // Surface magnets: Lq is Ld.
  EXPECT_NEAR(lq, ld_ref, 0.02 * std::fabs(ld_ref));
}

// The induced voltages of the load run are those of the machine's speed (3000 1/min): the FE
// voltage of every grid point in the d/q table of the result file ("Voltage FE", rms) is
// omega psi1 / sqrt 2 of that point's flux linkages (psi1 the fundamental of winding 1 over the
// load run's positions, by the test's own Fourier coefficient), and the d/q model's voltage
// beside it ("Voltage sim") agrees within 5 %. A load run at standstill gave p psi1 / sqrt 2,
// 0.39 V beside 126 V.
TEST_F(PmSymFastPhysics, TheLoadRunsVoltagesAreThoseOfTheMachinesSpeed) {
  constexpr int kSteps = 13;
  ASSERT_EQ(simulate(kSteps, 40.0f), 0);
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  ASSERT_EQ(mc.n_beta, 2);
  ASSERT_EQ(mc.num_move_pos, kSteps);
  const double omega = 2.0 * kPi * 3000.0 * kPolePairs / 60.0;
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  std::vector<double> expected;
  for (int b = 1; b <= mc.n_beta; ++b) {
    std::vector<double> psi;
    for (int p = 1; p <= kSteps; ++p) psi.push_back(res.flux_grid.at(p, 1, 1, b));
    expected.push_back(omega * fundamental(psi) / std::sqrt(2.0));
  }
  // The rows of the table after its heading: current, beta, two torques, two voltages, angle.
  std::string text;
  for (const auto& e : std::filesystem::directory_iterator(path()))
    if (e.path().extension() == ".BCH") text = quelm::test::read_file(e.path().string());
  const std::size_t head = text.find(" Voltage FE ");
  ASSERT_NE(head, std::string::npos) << text;
  std::istringstream rows(text.substr(text.find('\n', text.find('\n', head) + 1) + 1));
  for (std::size_t j = 0; j < expected.size(); ++j) {
    SCOPED_TRACE(j + 1);
    std::string line;
    ASSERT_TRUE(std::getline(rows, line));
    std::istringstream fields(line);
    double current = 0, beta = 0, t_fe = 0, t_sim = 0, u_fe = 0, u_sim = 0;
    ASSERT_TRUE(fields >> current >> beta >> t_fe >> t_sim >> u_fe >> u_sim) << line;
    EXPECT_NEAR(u_fe, expected[j], 0.02 * expected[j]);
    EXPECT_NEAR(u_sim, u_fe, 0.05 * u_fe);
  }
}

// The no-load run over part of the period. The current file's angles are the machine's less
// 30 degrees (balanced, the machine's are 30, 150, 270, which a run over the whole period
// writes into the file). Half the period defines the antiperiodic fundamental as well: the
// file gets the machine's angles and the optimal current angle is 0, as over the whole period
// (before, the file kept its angles under the title of angles found at no load, and the
// optimum made up their 30 degrees; on a machine of a larger offset it ran to the end of its
// scan). A third of the half period gives nothing and is refused with a message that names the
// range, before any position of it is solved (before, the run solved them all and then
// refused).
TEST_F(PmSymFastPhysics, ANoLoadRunOverHalfThePeriodGivesTheAnglesOrIsRefused) {
  struct Case {
    float range;
    int ierr;
    std::vector<double> angles;  // in the current file after the run
    double optimum;              // degrees
  };
  const Case cases[] = {
      {90.0f, 0, {30.0, 150.0, 270.0}, 0.0},
      {30.0f, 1, {0.0, 120.0, 240.0}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    quelm::test::write_file(file("pm.poc"), "3\n1\n2\n3\n0\n120\n240\n180\nsin\n0\n0\n");
    const long factorisations = calc::sparse_chol_factorisations();
    testing::internal::CaptureStderr();
    const int ierr = simulate(7, 0.0f, c.range);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(ierr, c.ierr) << message << said;
    EXPECT_EQ(calc::sparse_chol_factorisations() > factorisations, c.ierr == 0);
    std::istringstream poc(quelm::test::read_file(file("pm.poc")));
    double count = 0, key = 0;
    poc >> count >> key >> key >> key;
    for (double expected : c.angles) {
      double angle = -1.0;
      poc >> angle;
      EXPECT_NEAR(angle, expected, 0.5);
    }
    if (c.ierr == 0) {
      EXPECT_NEAR(state().calc.multi_ctrl->beta_angle, c.optimum, 3.0);
    } else {
      EXPECT_EQ(left_adjust(message), "No-load range 30 [Degr]: period 180 or half of it");
      // The refusal is the reason the run gives, not a run of too few positions.
      EXPECT_NE(said.find("No-load range 30 [Degr]"), std::string::npos) << said;
      EXPECT_EQ(said.find("Movesteps"), std::string::npos) << said;
    }
  }
}

// The same motor with buried magnets ("Magnet Iron 4"): Ld below Lq.
class PmSymFastIronMagnets : public PmSymFastPhysics {
 protected:
  SmMotor motor() const override {
    SmMotor m;
    m.rotor_template = "Magnet Iron 4";
    m.rotor = kIronMagnetRotor;
    return m;
  }
};

// Ld != Lq: the optimal current angle is not 0, and its torque is the magnet torque of the
// angle (the torque at 0, all of it magnet torque, times cos beta) and the reluctance torque
// 1.5 p (Ld - Lq) id iq of the identified inductances; it beats the torque at 0.
TEST_F(PmSymFastIronMagnets, TheOptimumLiesOffZeroAndGainsTheReluctanceTorque) {
  // 25 positions: the slot ripple of 13 would shift the two mean torques by a few per cent of
  // the reluctance torque.
  constexpr int kSteps = 25;
  ASSERT_EQ(simulate(kSteps), 0);
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::IdentGrid& grid = *state().calc.ident_grid;
  const calc::MotorSimResults& sim = state().calc.results->motor_sim;
  ASSERT_EQ(mc.n_beta, 2);
  const double beta = grid.angles[1];
  const double t0 = sim.torque_mean[0][0], t = sim.torque_mean[0][1];
  const double ld = grid.ld[0][1], lq = grid.lq[0][1];
  const double id = grid.id[0][1], iq = grid.iq[0][1];
  const double lm = state().base.machine->arm_length;
  EXPECT_GT(std::fabs(beta), 5.0);
  EXPECT_LT(ld, 0.97 * lq);
  EXPECT_GT(t, t0);
  // The optimum's d current weakens the field (id < 0 with Ld < Lq): the reluctance torque adds.
  const double reluctance = 1.5 * kPolePairs * (ld - lq) * id * iq * lm;
  ASSERT_GT(reluctance, 0.0);
  EXPECT_NEAR(t - t0 * std::cos(beta * kPi / 180.0), reluctance, 0.05 * reluctance);
}

}  // namespace pm_sym_fast_physics_test
}  // namespace quelm::qsl::test
