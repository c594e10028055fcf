// The fast torque calculation "torq_calc" on the surface-magnet motor of the templates
// (STATOR_3, Magnet-Sector, Gen_winding, connect_models; 12 slots, 4 poles, one pole pitch):
// its refusals close every file and put the flags back, a current below the no-load limit
// writes the air-gap force-density files of step 0 only, the history holds the move steps as
// 0, and with linear iron the torque of currents in phase with the no-load voltage is
// 1.5 p psi1 I, the largest of a scan over the current angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "qsl/backends/fast_run_entries.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/macros/sm_motor_fixture.h"
#include "support/stepping_clock.h"

namespace quelm::qsl::test {
namespace fast_torque_test {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPolePairs = 2;
constexpr double kPeak = 10.0;  // A

// Sine currents in phase with the no-load voltage of each winding.
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin\n0\n0\n";

std::string torque_variables(double current, double angle, int positions, double range) {
  return "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
         "m.skew_angle = 0 m.nu_skew_steps = 0 m.current = " + std::to_string(current) +
         " m.angl_i_up = " + std::to_string(angle) +
         " m.num_par_wdgs = 1 m.fc_radius2 = 0 m.nu_force_pat = 0 m.magn_temp = 20 "
         "m.speed = 3000 m.winding_temp = 20 m.nu_move_steps = " + std::to_string(positions) +
         " m.range_phi = " + std::to_string(range) +
         " m.phi_start = 0 m.fc_mult_move_type = 0 m.pocfilename = '10p.poc'";
}

// Peak of the fundamental of a curve over one period sampled at n equal steps whose last
// sample repeats the first.
double fundamental(const std::vector<double>& y) {
  const std::size_t m = y.size() - 1;
  std::complex<double> c = 0.0;
  for (std::size_t j = 0; j < m; ++j)
    c += y[j] * std::exp(std::complex<double>(0.0, -2.0 * kPi * static_cast<double>(j) /
                                                      static_cast<double>(m)));
  return 2.0 * std::abs(c) / static_cast<double>(m);
}

class FastTorque : public SmMotorFixture {
 protected:
  void SetUp() override {
    SmMotorFixture::SetUp();
    SmMotor motor;
    motor.iteration = "m.num_nonl_it = 100 m.perm_mode = 0 m.error_perm = 0.01";
    build_sm_motor(motor);
    quelm::test::write_file(file("10p.poc"), kPoc);
    control().ctrl_word_block.set_real(kWordMagnTemp, 20.0f);
  }
  // The reader of run_models("torq_calc") and its driver: the status, and the message in
  // `message_`.
  int torq_calc(const std::string& variables) {
    EXPECT_EQ(run(variables), "");
    int status = -1;
    message_.assign(kRunModelsMessageLength, ' ');
    EXPECT_EQ(call([&] {
                lua_torq_calc_input("torq_calc", status, message_, kRunModelsMessageLength);
              }),
              "")
        << log();
    return status;
  }
  std::string message_;
  // The extensions of the files of the test folder.
  std::set<std::string> extensions() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path()))
      out.insert(e.path().extension().string());
    return out;
  }
  // The mean torque of the run over its distinct positions (the last repeats the first).
  static double mean_torque() {
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    const calc::PosResultTables& res = state().calc.multi_pos->results;
    double mean = 0.0;
    for (int p = 1; p < mc.num_move_pos; ++p)
      mean += res.pos_torque.at(p, 1, std::max(mc.nsteps, 1), 1) / (mc.num_move_pos - 1);
    return mean;
  }
};

// A current of 0 or of 0.5e-6 A and a polar model without poles in it are no run: status 1
// with the reason, the result file closed, graphics and the result-file dialog flag as at
// the call.
TEST_F(FastTorque, RefusedRunsCloseEveryFileAndPutTheFlagsBack) {
  const struct {
    float current, model_poles;
    const char* message;
  } cases[] = {{0.0f, 1.0f, "Current is zero"},
               {0.5e-6f, 1.0f, "Current is zero"},
               {10.0f, 0.0f, " number of poles or poles simulated zero  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    SCOPED_TRACE(c.current);
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    par = {0, 100, 2, c.model_poles, 0, 0, c.current, 0, 1, 34.5f, 0, 0, 20, 3000, 20};
    gpar[0] = 30.0f;
    ipar[0] = 3;
    grf::view().graphics_on = 0;
    state().calc.fe_contr->name_bch_log = 0.0f;
    int group = 0, entry = 0, status = 0;
    std::string message(80, ' ');
    ASSERT_EQ(call([&] {
                fast_torque(par, gpar, ipar, group, entry, status, file("10p.poc"), message, 80);
              }),
              "");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(message, blank_pad(c.message, 80));
    EXPECT_EQ(state().io.file_units->result_unit, 0);
    EXPECT_EQ(grf::view().graphics_on, 0);
    EXPECT_EQ(state().calc.fe_contr->name_bch_log, 0.0f);
  }
}

// A run whose field solution fails (an element of the model turned inside out) is a failed
// run with the solution's status; it leaves none of its files (result file, force-density and
// field-strength files), which would read as the results of a run.
TEST_F(FastTorque, ARunWhoseFieldSolutionFailsLeavesNoFileOfItsOwn) {
  state().calc.multi_ctrl->eval_force = 1;
  const model::EleTable& et = model::db().ele_table;
  int turned = 1;
  while (turned <= et.hwm && !et.in_use(turned)) ++turned;
  ASSERT_LE(turned, et.hwm);
  std::vector<std::int32_t> nodes = model::test::element_nodes(turned);
  ASSERT_GE(nodes.size(), 3u);
  std::reverse(nodes.begin() + 1, nodes.end());
  model::writ_ele_nd(turned, nodes);
  const std::set<std::string> before = extensions();
  EXPECT_EQ(torq_calc(torque_variables(kPeak, 0.0, 3, 30.0) +
                      " m.fc_radius1 = 34.3 m.fc_radius2 = 34.7"),
            calc::kStatusNegDet)
      << message_;
  EXPECT_EQ(extensions(), before);
  EXPECT_EQ(state().io.file_units->result_unit, 0);
}

// A run on a current below the no-load limit with the force evaluation on and a path in each of
// two circles of the gap: the air-gap force-density files of step 0 only ("PLT0", "PLT20"),
// the field-strength file and the sections of the result file; the history holds the move
// steps as 0; the torque of the positions is the model's stored torque curve.
TEST_F(FastTorque, BelowTheNoLoadLimitOnlyStepZeroGetsAirGapFiles) {
  state().calc.multi_ctrl->eval_force = 1;
  // The elapsed-time block is written for a run of a second or more.
  state().calc.clock = std::make_unique<quelm::test::SteppingClock>();
  ASSERT_EQ(torq_calc(torque_variables(5e-5, 0.0, 3, 30.0) + " m.fc_radius1 = 34.3 m.fc_radius2 = 34.7"),
            0)
      << message_;
  EXPECT_EQ(trimmed(message_), "");
  const std::set<std::string> ext = extensions();
  for (const char* kind : {".PLT0", ".PLT20", ".hxy", ".BCH"})
    EXPECT_TRUE(ext.count(kind)) << kind;
  for (const char* kind : {".PLT1", ".PLT21"}) EXPECT_FALSE(ext.count(kind)) << kind;
  // The result file: the machine, its excitation, the run, the air-gap induction of the last
  // position in harmonics, the loading and the time.
  std::string result;
  for (const auto& e : std::filesystem::directory_iterator(path()))
    if (e.path().extension() == ".BCH") result = quelm::test::read_file(e.path().string());
  std::size_t at = 0;
  for (const char* section : {"***** FAST_TORQUE CALCULATION ***", "Machine excitation:",
                              "Magnets:", "Fourier Analysis: Airgap Induction Br [T]",
                              "Machine Data: ", " Calculation time [sec]:"}) {
    const std::size_t found = result.find(section, at);
    EXPECT_NE(found, std::string::npos) << section << "\n" << result;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  const model::CadParamHistory::Slot& h = state().model.cad_history->slot(8);
  EXPECT_EQ(h.name, "torq_calc");
  EXPECT_EQ(h.ints[0], 0);
  EXPECT_EQ(h.group, 11);
  EXPECT_EQ(h.entry, 5);
  // The torque over the positions is the stored torque curve of the model.
  const int n = state().calc.multi_ctrl->num_move_pos;
  ASSERT_GE(n, 3);
  const calc::MultiPosTab& pos = *state().calc.multi_pos;
  EXPECT_EQ(pos.stored_torque.counts[0], n);
  EXPECT_EQ(pos.stored_torque.counts[1], n);
  for (int p = 1; p <= n; ++p)
    EXPECT_EQ(pos.stored_torque.values[static_cast<std::size_t>(p - 1)],
              pos.results.pos_torque.at(p, 1, 1, 1));
}

// The statuses of the multi-position run that count as a completed torque run.
TEST(FastTorqueStatus, RunStatusesZeroOrBelowAndOneHundredNineteenSucceed) {
  const struct {
    int status;
    bool done;
  } cases[] = {{0, true}, {-1, true}, {119, true}, {1, false}, {11, false}, {31, false}};
  for (const auto& c : cases) EXPECT_EQ(torque_run_succeeded(c.status), c.done) << c.status;
}

// Linear iron: the mean torque over the electrical period of currents in phase with the
// no-load voltage (the waveform file's phases at current angle 0) is 1.5 p psi1 I within 3 %
// (psi1 the peak of the fundamental of the no-load flux linkage, by the test's own Fourier
// coefficient), and larger than at the current angles -30 and 30 degrees.
TEST_F(FastTorque, CurrentsInPhaseWithTheNoLoadVoltageGiveTheLargestTorque) {
  ASSERT_EQ(run("m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 "
                "m.skew_angle = 0 m.nu_skew_steps = 0 m.nu_force_pat = 0 m.current = 10 "
                "m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 m.max_current = 0 "
                "m.num_cur_steps = 1 m.nu_move_steps = 13 m.range_phi = 180 m.phi_start = 0 "
                "m.speed = 3000 m.fc_mult_move_type = 0 m.loss_funct = 0 m.loss_fact = 1 "
                "m.pocfilename = '10p.poc' passes = run_models('mult_cal_fast')"),
            "")
      << log();
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  ASSERT_EQ(mc.num_move_pos, 13);
  double psi1 = 0.0;
  for (int w = 1; w <= 3; ++w) {
    std::vector<double> psi;
    for (int p = 1; p <= mc.num_move_pos; ++p)
      psi.push_back(state().calc.multi_pos->results.flux_grid.at(p, w, 1, 1));
    psi1 += fundamental(psi) / 3.0;
  }
  ASSERT_GT(psi1, 0.1);

  // Steps of 7.5 degrees at the angle of the largest torque (their mean holds no slot harmonic
  // of the torque), of 15 degrees beside it.
  std::vector<double> torques;
  for (const double angle : {-30.0, 0.0, 30.0}) {
    SCOPED_TRACE(angle);
    const int positions = angle == 0.0 ? 25 : 13;
    ASSERT_EQ(torq_calc(torque_variables(kPeak, angle, positions, 180.0)), 0) << message_;
    ASSERT_EQ(mc.num_move_pos, positions);
    torques.push_back(mean_torque());
  }
  const double expected = 1.5 * kPolePairs * psi1 * kPeak;
  EXPECT_NEAR(torques[1], expected, 0.03 * expected);
  EXPECT_GT(torques[1], torques[0]);
  EXPECT_GT(torques[1], torques[2]);
  EXPECT_NEAR(torques[0], expected * std::cos(30.0 * kPi / 180.0), 0.05 * expected);
}

}  // namespace fast_torque_test
}  // namespace quelm::qsl::test
