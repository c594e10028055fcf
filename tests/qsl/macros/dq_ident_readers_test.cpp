// The readers of "ld_lq_fast", "ld_lq_f_cur" and "psd_psq_fast": the record they hand to their
// driver, the grid counts and steps, the move steps, the checks and their messages, the pole
// comparison of the excitation variant, what a model that is not polar does, the call recorded.
#include "qsl/macros/dq_ident_readers.h"

#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/multi_results.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/run_models.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace dq_ident_readers_test {

constexpr const char* kPsdSet =
    "m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 m.speed = 1000 m.skew_angle = 0 "
    "m.nu_skew_steps = 0 m.num_par_wdgs = 1 m.fc_radius = 30 m.maxid = 0 m.minid = -40 "
    "m.maxiq = 40 m.miniq = 0 m.delta_id = 10 m.delta_iq = 10 m.nu_move_steps = 10 "
    "m.range_phi = 90 m.phi_start = 0 m.pocfilename = ''";
constexpr const char* kLdLqSet =
    "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 m.speed = 1000 "
    "m.skew_angle = 0 m.nu_skew_steps = 0 m.current = 10 m.num_par_wdgs = 1 m.magn_temp = 60 "
    "m.load_ex_cur = 3 m.fc_radius = 30 m.num_cur_steps = 4 m.nu_beta_steps = 5 "
    "m.beta_max = 0 m.beta_min = -90 m.nu_move_steps = 10 m.range_phi = 90 m.phi_start = 0 "
    "m.pm_eff_aktiv = 0 m.pocfilename = ''";

class DqIdentReaders : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('t', 'dq readers')"), "");
    machine().num_pol_pair = 2;
    machine().npols_gen = 1;
  }
  MachineParam& machine() { return *state().base.machine; }
  calc::IdentGrid& grid() { return *state().calc.ident_grid; }
  model::TplParamRec& rec() { return *state().model.tpl_params; }

  struct Read {
    bool passed = false;
    int status = -9;
    std::string message, error;
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
  };
  // kind 0 "psd_psq_fast", 1 "ld_lq_fast", 2 "ld_lq_f_cur", after the script's settings.
  Read read(int kind, const std::string& changes) {
    Read r;
    r.error = run(std::string(kind == 0 ? kPsdSet : kLdLqSet) + " " + changes);
    if (!r.error.empty()) return r;
    std::string message(60, ' ');
    int status = 0;
    static const char* names[] = {"psd_psq_fast", "ld_lq_fast", "ld_lq_f_cur"};
    r.error = call([&] {
      CalcCall c{names[kind], status, message, 60};
      r.passed = kind == 0 ? read_psd_psq(c) : read_ld_lq(c, kind == 2);
      r.par = c.par;
      r.gpar = c.gpar;
      r.ipar = c.ipar;
    });
    r.status = status;
    r.message = std::string(trimmed(message));
    return r;
  }
};

TEST_F(DqIdentReaders, PsdPsqHandsItsGridToTheDriver) {
  const Read r = read(0, "m.load_ex_cur = 2.5");
  ASSERT_EQ(r.error, "");
  ASSERT_TRUE(r.passed) << r.message;
  const float want[15] = {100, 2, 1, 1000, 0, 0, 1, 30, 0, -40, 40, 0, 10, 10, 2.5f};
  for (std::size_t k = 0; k < 15; ++k) EXPECT_FLOAT_EQ(r.par[k], want[k]) << "par " << k + 1;
  EXPECT_EQ(r.gpar[0], 360.0f);  // 360 over the poles in the model
  EXPECT_EQ(r.ipar[0], 10);
  // 5 d points by 5 q points, the limits in the model.
  EXPECT_EQ(state().calc.multi_ctrl->num_id_steps, 5);
  EXPECT_EQ(state().calc.multi_ctrl->id_cur_index, 5);
  EXPECT_EQ(grid().psi_ranges[2], 0.0f);
  EXPECT_EQ(grid().psi_ranges[3], -40.0f);
  EXPECT_EQ(state().calc.solver->maxit, 99);
  // The call recorded: history slot 6 and the macro table's planes 1 to 15.
  EXPECT_EQ(control().model_part_idx, 6);
  const model::CadParamHistory::Slot& slot = state().model.cad_history->slot(6);
  EXPECT_EQ(slot.name.text(), "psd_psq_fast");
  EXPECT_EQ(slot.group, 11);
  EXPECT_EQ(slot.entry, 7);
  const model::CadParamTable& t = *state().model.cad_params;
  EXPECT_EQ(t.value[9][model::CadParamTable::cell(11, 7)], -40.0f);
  // Without m.load_ex_cur the excitation current is 0.
  ASSERT_EQ(run("m.load_ex_cur = nil"), "");
  EXPECT_EQ(read(0, "").par[14], 0.0f);
}

TEST_F(DqIdentReaders, PsdPsqGridCountsAndSteps) {
  struct Case {
    const char* what;
    const char* changes;
    int d_count;
    float delta_id;
  };
  const Case cases[] = {
      {"a step of 1 over 40 A becomes 40/15", "m.minid = -20 m.maxid = 20 m.delta_id = 1", 16,
       40.0f / 15.0f},
      {"a step of 0 is one point", "m.delta_id = 0", 1, 0.0f},
      {"limits the wrong way round count their width", "m.minid = 20 m.maxid = -20", 5, 10.0f},
      {"16 points pass", "m.minid = 0 m.maxid = 150", 16, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = read(0, c.changes);
    ASSERT_TRUE(r.passed) << r.message;
    EXPECT_EQ(state().calc.multi_ctrl->num_id_steps, c.d_count);
    EXPECT_FLOAT_EQ(grid().psi_ranges[4], c.delta_id);
    EXPECT_FLOAT_EQ(r.par[12], c.delta_id);
  }
}

TEST_F(DqIdentReaders, MoveStepsAndTheChecks) {
  struct Case {
    int kind;
    const char* changes;
    bool passed;
    int steps;
    const char* message;
  };
  // The passing reads write a current-shape file for the model (m.pocfilename is blank).
  const char* kPocMade = " poc- file not found, poc file created";
  const Case cases[] = {
      {0, "m.nu_move_steps = 2", true, 8, kPocMade},
      {0, "m.nu_move_steps = 2.6", true, 3, kPocMade},
      {0, "m.nu_move_steps = 800", true, 800, kPocMade},
      {0, "m.nu_move_steps = 801", false, 801, " Number of move steps exceeds limits"},
      {0, "m.num_pol_pair = 0", false, 10, " Number of poles = 0"},
      {0, "m.npols_gen = 0", false, 10, " Number of poles simulated = 0"},
      {1, "m.nu_move_steps = 1", true, 8, kPocMade},
      {1, "m.nu_move_steps = 801", false, 801, " Number of move steps exceeds limits"},
      {1, "m.current = 0", false, 10, " current = 0"},
      {1, "m.num_pol_pair = 0.4", false, 10, " Number of poles = 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changes);
    const Read r = read(c.kind, c.changes);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.passed, c.passed);
    EXPECT_EQ(r.status, c.passed ? 0 : 1);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.ipar[0], c.steps);
    if (c.steps == 8) {
      EXPECT_EQ(rec().nu_move_steps, 8.0f);
    }
  }
}

TEST_F(DqIdentReaders, AModelThatIsNotPolarStoresItsValuesAndRunsNothing) {
  control().coord_system = kCoordCartesian;
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    // Even values the checks would refuse.
    const Read r = read(kind, "m.nu_move_steps = 900");
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(rec().nu_move_steps, 900.0f);
  }
}

TEST_F(DqIdentReaders, LdLqFCurWantsThePolesOfTheModel) {
  machine().npols_gen = 4;
  const Read r = read(2, "m.npols_gen = 2");
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, "Inconsistent number of poles generated. Expected   4 got   2");
  EXPECT_EQ(machine().npols_gen, 4);
  // A model whose count is still 0 takes any.
  machine().npols_gen = 0;
  EXPECT_TRUE(read(2, "m.npols_gen = 2").passed);
  EXPECT_EQ(machine().npols_gen, 2);
  // Every variable is required.
  ASSERT_EQ(run("m.load_ex_cur = nil"), "");
  EXPECT_NE(read(2, "m.load_ex_cur = nil").error.find("load_ex_cur"), std::string::npos);
}

TEST_F(DqIdentReaders, LdLqRecordLimitsAndRadius) {
  machine().fc_radius = 0.0f;
  state().calc.move_paths->count = 3;
  state().grf.hardcopy->hardcopy_request = 1;
  const Read r = read(1, "m.num_cur_steps = 20 m.pm_eff_aktiv = 1");
  ASSERT_TRUE(r.passed) << r.message;
  EXPECT_EQ(rec().num_cur_steps, 16.0f);
  EXPECT_EQ(r.par[11], 16.0f);
  EXPECT_FLOAT_EQ(machine().fc_radius, 0.03f);
  EXPECT_FLOAT_EQ(r.par[10], 30.0f);
  EXPECT_EQ(r.par[9], 60.0f);  // the magnet temperature
  EXPECT_EQ(r.gpar[0], 180.0f);  // 360 over the pole pairs
  EXPECT_EQ(state().calc.move_paths->count, 0);
  // m.pm_eff_aktiv = 1 switches the hardcopy question of the result pages off.
  EXPECT_EQ(state().grf.hardcopy->hardcopy_request, 0);
  // A model with a radius keeps it.
  machine().fc_radius = 0.05f;
  EXPECT_FLOAT_EQ(read(1, "m.fc_radius = 30").par[10], 50.0f);
  // The excitation variant passes the load excitation current.
  EXPECT_EQ(read(2, "").par[9], 3.0f);
}

TEST_F(DqIdentReaders, RunModelsReportsWhatTheRunLeft) {
  // "ld_lq_fast" is read and recorded; its driver's refusal (a model without windings)
  // reaches the script.
  ASSERT_EQ(run(kLdLqSet), "");
  int status = 0, result = 0;
  std::string message;
  ASSERT_EQ(call([&] { lua_run_models("ld_lq_fast", status, result, message); }), "");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(trimmed(message), " windings not defined");
  EXPECT_EQ(state().model.cad_history->slot(7).name.text(), "ld_lq_fast");
  // "psd_psq_fast": the driver's refusal (a model without windings) reaches the script.
  ASSERT_EQ(run(kPsdSet), "");
  ASSERT_EQ(call([&] { lua_run_models("psd_psq_fast", status, result, message); }), "");
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(trimmed(message).empty());
}

// An "ld_lq_fast" that is refused, or runs nothing, identifies no Ld and Lq: getval and the
// identification grid (the result pages, the values the PM-motor dialogs take over) show none
// of those of a run before it as this call's.
TEST_F(DqIdentReaders, ACallThatIdentifiesNothingShowsNoLdLqOfAnEarlierRun) {
  struct Case {
    const char* what;
    const char* changes;
    int coord_system;
    int status;
  };
  const Case cases[] = {
      {"refused by the reader", "m.current = 0", kCoordPolar, 1},
      {"refused by the driver (a model without windings)", "", kCoordPolar, 1},
      {"a model that is not polar runs nothing", "", kCoordCartesian, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control().coord_system = c.coord_system;
    // What an identification before this call left.
    calc::CalcResultValues& values = *state().calc.result_values;
    values.ld = 3.46e-3f;
    values.lq = 3.45e-3f;
    grid().ld[2][3] = 3.46e-5f;
    grid().lq[2][3] = 3.45e-5f;
    grid().currents[2] = 7.07f;
    grid().magnet_flux[2] = 1.9e-3f;
    grid().ldlq_ld_last = 3.46e-3f;
    grid().ldlq_lq_last = 3.45e-3f;
    grid().identified = true;
    grid().psi_ranges[0] = 40.0f;  // the Psid-Psiq mask's range is not an identification
    ASSERT_EQ(run(std::string(kLdLqSet) + " " + c.changes), "");
    int status = -9, result = 0;
    std::string message;
    ASSERT_EQ(call([&] { lua_run_models("ld_lq_fast", status, result, message); }), "");
    EXPECT_EQ(status, c.status) << message;
    EXPECT_EQ(std::stod(eval("getval('ld')")), 0.0);
    EXPECT_EQ(std::stod(eval("getval('lq')")), 0.0);
    EXPECT_EQ(grid().ld[2][3], 0.0f);
    EXPECT_EQ(grid().lq[2][3], 0.0f);
    EXPECT_EQ(grid().currents[2], 0.0f);
    EXPECT_EQ(grid().magnet_flux[2], 0.0f);
    EXPECT_EQ(grid().ldlq_ld_last, 0.0f);
    EXPECT_FALSE(grid().identified);
    EXPECT_EQ(grid().psi_ranges[0], 40.0f);
  }
}

}  // namespace dq_ident_readers_test
}  // namespace quelm::qsl::test
