// The fast PM synchronous motor simulation ("pm_sym_fast") on the surface-magnet motor of the
// templates: the values the driver normalises and writes back, the movement of a polar model
// asked to translate, a run of too few positions, the flux observation node pairs and the
// refusals (a fast snapshot of the model that is not taken among them), each through the one
// end that closes the result file and puts the switches back.
#include "calc/fastrun/fast_pm_syn_motor.h"
#include "qsl/backends/fast_script_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/multi_setup.h"
#include "calc/pmsim/calc_pmysn.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_snapshots.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace fast_pm_syn_motor_test {

constexpr const char* kPoc = "3\n1\n2\n3\n0\n120\n240\n180\nsin\n0\n0\n";

class FastPmSynMotor : public SmMotorFixture {
 protected:
  void SetUp() override {
    SmMotorFixture::SetUp();
    build_sm_motor({});
    quelm::test::write_file(file("pm.poc"), kPoc);
    control().ctrl_word_block.set_real(kWordMagnTemp, 20.0f);
    grf::view().graphics_on = 0;
  }
  // The parameters of "pm_sym_fast" for the template machine: rotation, 100 mm, 2 pole pairs,
  // one pole in the model, 3000 1/min, no skew, 10 A at 0 degrees, the force radius in the
  // middle of the air gap (34.5 mm).
  static model::TplPar params() {
    model::TplPar par{};
    const float v[] = {0, 100, 2, 1, 3000, 0, 0, 0, 10, 0, 1, 20, 34.5f, 0, 0, 0};
    for (std::size_t i = 0; i < std::size(v); ++i) par[i] = v[i];
    return par;
  }
  struct Result {
    int ierr = -1;
    std::string message;
    std::string file;
  };
  Result simulate(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                  std::vector<float> x = {}, std::vector<float> y = {},
                  std::string poc = "pm.poc",
                  const calc::FastRunServices& services = fast_run_services()) {
    Result r;
    r.file = file(poc);
    r.message.assign(80, ' ');
    int group = 11, entry = 2;
    const int npairs = static_cast<int>(x.size() / 2);
    EXPECT_EQ(call([&] {
                calc::fast_pm_syn_motor(par, gpar, ipar, npairs, x, y, group, entry, r.ierr, r.file,
                                        r.message, 80, services);
              }),
              "")
        << log();
    EXPECT_EQ(state().io.file_units->result_unit, 0);
    return r;
  }
};

// Arm length, pole pairs and speed of 0 come back as 1, 1 and 3000 (rotation), a negative skew
// step count as 0; a current-waveform file that is not found ends the run with its message.
TEST_F(FastPmSynMotor, ZerosAreNormalisedAndAMissingWaveformFileIsRefused) {
  model::TplPar par = params();
  par[1] = par[2] = par[4] = 0.0f;
  par[6] = -3.0f;
  model::TplGpar gpar{};
  gpar[0] = 180.0f;
  model::TplIpar ipar{};
  ipar[0] = 7;
  const Result r = simulate(par, gpar, ipar, {}, {}, "missing.poc");
  EXPECT_EQ(r.ierr, 1);
  EXPECT_EQ(r.message, blank_pad(" No files or Error in read file xx.poc ", 80));
  EXPECT_EQ(par[1], 1.0f);
  EXPECT_EQ(par[2], 1.0f);
  EXPECT_EQ(par[4], 3000.0f);
  EXPECT_EQ(par[6], 0.0f);
  EXPECT_EQ(state().base.machine->nskew, 0);
  EXPECT_EQ(grf::view().graphics_on, 0);
}

// A polar model asked to translate (move action 1) runs as move action 2 in x-y co-ordinates;
// the co-ordinate system is polar again after the run.
TEST_F(FastPmSynMotor, APolarModelAskedToTranslateRunsInXyAndIsPutBack) {
  model::TplPar par = params();
  par[0] = 1.0f;
  par[3] = 180.0f;  // the movement period of the translation, mm
  par[12] = 1.0f;   // the path from the script's points
  control().batch_mode = 1;
  calc::FcPathPoints& points = *state().calc.fc_path;
  points.count = 4;
  const float px[] = {0.0f, 0.0345f, 0.0345f, 0.0f}, py[] = {0.0f, 0.0f, 0.0345f, 0.0345f};
  for (std::size_t i = 0; i < 4; ++i) {
    points.x[i] = px[i];
    points.y[i] = py[i];
  }
  model::TplGpar gpar{};
  gpar[0] = 10.0f;  // the move range along x, mm
  model::TplIpar ipar{};
  ipar[0] = 3;
  const Result r = simulate(par, gpar, ipar, {}, {}, "missing.poc");
  EXPECT_EQ(r.ierr, 1);
  EXPECT_EQ(par[0], 2.0f) << r.message;
  EXPECT_EQ(state().calc.multi_ctrl->move_action, 2);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

// A fast snapshot of the model that is not written, that of the driver's start or that of the
// core: the run ends with a failure and says why, before any field run and with the model as
// the call found it.
TEST_F(FastPmSynMotor, AFastSnapshotNotWrittenStopsTheRunBeforeItChangesTheModel) {
  struct Case {
    const char* name;
    std::vector<int> saves;  // the statuses of the snapshots in turn (then 0)
    int ierr;
  };
  const Case cases[] = {
      {"the driver's snapshot", {3}, 3},
      {"the core's snapshot", {0, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<model::ModelDb> at_call = model::db().clone();
    const int windings = model::get_numwb();
    std::size_t calls = 0;
    calc::FastRunServices services = fast_run_services();
    services.save_work_fast = [&] {
      const std::size_t k = calls++;
      return k < c.saves.size() ? c.saves[k] : 0;
    };
    model::TplPar par = params();
    model::TplGpar gpar{};
    gpar[0] = 180.0f;
    model::TplIpar ipar{};
    ipar[0] = 7;
    ipar[2] = 1;
    const Result r = simulate(par, gpar, ipar, {}, {}, "pm.poc", services);
    EXPECT_EQ(r.ierr, c.ierr);
    EXPECT_EQ(r.message, blank_pad(model::kFastSaveFailed, 80));
    EXPECT_EQ(calls, c.saves.size());
    EXPECT_EQ(state().calc.multi_pos->noload_pos_count, 0);
    EXPECT_EQ(model::db().ele_table.reluc_1, at_call->ele_table.reluc_1);
    EXPECT_EQ(model::get_numwb(), windings);
  }
}

// Two move positions: " Movesteps < 2, Load only " and a failed run.
TEST_F(FastPmSynMotor, TwoMovePositionsAreTooFew) {
  model::TplPar par = params();
  model::TplGpar gpar{};
  gpar[0] = 90.0f;
  model::TplIpar ipar{};
  ipar[0] = 2;
  ipar[2] = 1;
  const Result r = simulate(par, gpar, ipar);
  EXPECT_EQ(r.ierr, 1);
  EXPECT_EQ(r.message, blank_pad(" Error in PM-Syn-motor calculation ", 80));
  EXPECT_EQ(ipar[2], 2);
}

// Three observation pairs, the second with a point far from every node: pair 1 is the flux
// path behind the windings, the driver ends with the node search's flag and its message.
TEST_F(FastPmSynMotor, AnObservationPairFarFromTheNodesEndsTheRunAfterPairOne) {
  model::TplPar par = params();
  model::TplGpar gpar{};
  gpar[0] = 180.0f;
  model::TplIpar ipar{};
  ipar[0] = 7;
  const std::vector<float> x = {40.0f, 50.0f, 40.0f, 5000.0f, 20.0f, 25.0f};
  const std::vector<float> y = {5.0f, 5.0f, 10.0f, 5000.0f, 3.0f, 3.0f};
  const Result r = simulate(par, gpar, ipar, x, y);
  EXPECT_GT(r.ierr, 0);
  EXPECT_EQ(r.message, blank_pad("Flux observation node not found.", 80));
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const calc::MultiWdgTab& w = *state().calc.multi_wdg;
  const int windings = model::get_numwb();
  ASSERT_EQ(mc.pos_wdg_count, windings + 1);
  const auto at = static_cast<std::size_t>(windings);
  EXPECT_EQ(w.flux_kind[at], calc::kSrcNodes);
  EXPECT_GT(w.flux_key[at], 0);
  EXPECT_GT(w.flux_key2[at], 0);
  EXPECT_NE(w.flux_key[at], w.flux_key2[at]);
  EXPECT_FLOAT_EQ(w.pt_x[at], 0.040f);
  EXPECT_FLOAT_EQ(w.pt_x0[at], 0.050f);
}

// The core with the no-load situation alone, on the machine a simulation has set up: the
// no-load run over the positions, the phase-angle block with a line per winding, no load run.
TEST_F(FastPmSynMotor, TheCoreWithNoLoadOnlyWritesTheBlockAndRunsNoLoad) {
  model::TplPar par = params();
  model::TplGpar gpar{};
  gpar[0] = 180.0f;
  model::TplIpar ipar{};
  ipar[0] = 7;
  ipar[2] = 1;
  ASSERT_EQ(simulate(par, gpar, ipar).ierr, 0) << log();
  int unit = -1;
  io::file_open(file("noload.txt"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  state().io.file_units->result_unit = unit;
  state().calc.multi_ctrl->nmove = state().calc.multi_ctrl->num_move_pos = 7;
  int load_runs = 0;
  calc::PmSimServices services;
  services.load_run = [&](int&) { ++load_runs; };
  calc::PmSimRun run;
  run.noload = 1;
  run.load = 0;
  run.current = 10.0f;
  ASSERT_EQ(call([&] { calc::calc_pmysn(run, services); }), "") << log();
  io::file_close_keep(unit);
  state().io.file_units->result_unit = 0;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(load_runs, 0);
  EXPECT_EQ(state().calc.multi_pos->noload_pos_count, 7);
  const std::string text = quelm::test::read_file(file("noload.txt"));
  const std::size_t block = text.find("Current Angles defined from no-load test :\n");
  ASSERT_NE(block, std::string::npos) << text;
  int lines = 0;
  for (std::size_t at = text.find("Area i: Winding       Key:", block); at != std::string::npos;
       at = text.find("Area i: Winding       Key:", at + 1))
    ++lines;
  EXPECT_EQ(lines, model::get_numwb());
  EXPECT_GT(state().calc.results->motor_sim.psi_noload, 0.0f);
}

// The no-load run before a load run solves the positions asked for: it is a run in table form,
// which the engine's set-up does not widen to whole tenths of the slot-pole period (12 slots
// and 2 pole pairs over the period make 61 of every request above 25). A no-load run alone is
// not in table form and is widened.
TEST_F(FastPmSynMotor, TheNoLoadRunBeforeALoadRunSolvesTheRequestedPositions) {
  model::TplPar par = params();
  model::TplGpar gpar{};
  gpar[0] = 180.0f;
  model::TplIpar ipar{};
  ipar[0] = 7;
  ipar[2] = 1;
  ASSERT_EQ(simulate(par, gpar, ipar).ierr, 0) << log();
  struct Case {
    int load, requested, solved;
  };
  for (const Case c : {Case{1, 19, 19}, Case{1, 30, 30}, Case{1, 60, 60}, Case{0, 30, 61}}) {
    SCOPED_TRACE(::testing::Message() << c.load << " " << c.requested);
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.nmove = mc.num_move_pos = c.requested;
    int solved = 0, load_runs = 0;
    calc::PmSimServices services;
    services.noload_run = [&solved](calc::MultiRunArgs& args) {
      // The engine's own rule for the number of positions, over the electrical period.
      calc::MultiCtrl& m = *state().calc.multi_ctrl;
      calc::PositionRequest r;
      r.request = m.nmove;
      r.slots = 12;
      r.pole_pairs = 2;
      r.phases = 3;
      r.range = static_cast<float>(M_PI);
      r.periodicity = args.periodicity;
      r.table_flag = args.table_flag;
      m.num_move_pos = calc::run_positions(r, m.nmove);
      for (int k = 0; k < m.num_move_pos; ++k)
        state().calc.multi_pos->results.pos_value[static_cast<std::size_t>(k)] =
            static_cast<float>(M_PI * k / (m.num_move_pos - 1));
      solved = m.num_move_pos;
      args.status = 0;
    };
    services.load_run = [&load_runs](int& status) {
      ++load_runs;
      status = 0;
    };
    int unit = -1;
    io::file_open(file("positions.txt"), io::kFormText, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    state().io.file_units->result_unit = unit;
    calc::PmSimRun run;
    run.noload = 1;
    run.load = c.load;
    run.current = 10.0f;
    ASSERT_EQ(call([&] { calc::calc_pmysn(run, services); }), "") << log();
    io::file_close_keep(unit);
    state().io.file_units->result_unit = 0;
    EXPECT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(solved, c.solved);
    EXPECT_EQ(state().calc.multi_pos->noload_pos_count, c.solved);
    EXPECT_EQ(load_runs, c.load);
    // The request itself is put back for the load run.
    EXPECT_EQ(mc.nmove, c.requested);
  }
}

}  // namespace fast_pm_syn_motor_test
}  // namespace quelm::qsl::test
