// The Ld-Lq identification over the move path on its own: the angle and current lists of the
// grid, the refusals before any run (move path, grid limits, force radius), the rebuild of the
// phase windings for short runs, and a grid run that fails or succeeds with stand-in runs.
#include "calc/ident/dqgrid/calc_ldlq.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/ident/dqgrid/calc_ldlq_grid.h"
#include "calc/pmsim/calc_pmysn.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/multi_setup.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_access.h"
#include "model/db/db_superelements.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/machine_data.h"
#include "model/windings/ring_model.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace calc_ldlq_test {
namespace {

TEST(LdlqBetaList, TheListDescendsFromTheUpperEndInRoundedSteps) {
  struct Case {
    int n_b0;
    float first, last, beta0;
    std::vector<float> angles;
  };
  const Case cases[] = {
      {4, -90.0f, 0.0f, 0.0f, {0.0f, -30.0f, -60.0f, -90.0f}},
      // A raw step of 22.5 is not above 22.5: 20 degrees, the list does not reach -90.
      {5, -90.0f, 0.0f, 0.0f, {0.0f, -20.0f, -40.0f, -60.0f, -80.0f}},
      // beta0 outside the range goes first.
      {4, -90.0f, 0.0f, 10.0f, {10.0f, 0.0f, -30.0f, -60.0f, -90.0f}},
      // Limits the wrong way round: a step of 1 degree, beta0 always outside.
      {3, 10.0f, -10.0f, 0.0f, {0.0f, -10.0f, -11.0f, -12.0f}},
      // More than 16 requested steps are 16 angles when beta0 lies inside.
      {20, -90.0f, 0.0f, 0.0f, {0, -5, -10, -15, -20, -25, -30, -35, -40, -45, -50, -55, -60,
                                -65, -70, -75}},
  };
  for (const Case& c : cases) {
    std::array<float, 16> beta{};
    const int n = ldlq_beta_list(c.n_b0, c.first, c.last, c.beta0, beta);
    ASSERT_EQ(n, static_cast<int>(c.angles.size())) << c.n_b0 << " " << c.beta0;
    for (int j = 0; j < n; ++j) EXPECT_EQ(beta[static_cast<std::size_t>(j)], c.angles[j]) << j;
  }
}

TEST(LdlqBetaList, OneStepOrNoWidthLeavesTheListAndMoreThan16AnglesAreRefused) {
  std::array<float, 16> beta{};
  beta.fill(7.0f);
  EXPECT_EQ(ldlq_beta_list(1, -90.0f, 0.0f, 0.0f, beta), 1);
  EXPECT_EQ(ldlq_beta_list(4, -30.0f, -30.0f, 0.0f, beta), 4);
  // 16 steps and beta0 outside would make a 17th angle.
  EXPECT_EQ(ldlq_beta_list(16, -90.0f, 0.0f, 10.0f, beta), -1);
  EXPECT_EQ(ldlq_beta_list(15, -90.0f, 0.0f, 10.0f, beta), 16);
  EXPECT_EQ(beta[0], 10.0f);
}

TEST(LdlqBetaList, TheStepIsRoundedUpByTheThresholds) {
  struct Case {
    float raw, step;
  };
  for (const Case c : {Case{90.0f, 90.0f}, Case{85.0f, 80.0f}, Case{47.6f, 50.0f},
                       Case{22.5f, 20.0f}, Case{22.6f, 25.0f}, Case{7.5f, 5.0f},
                       Case{1.5f, 1.0f}, Case{1.6f, 2.0f}, Case{-5.0f, 1.0f}})
    EXPECT_EQ(ldlq_beta_step(c.raw), c.step) << c.raw;
}

TEST(LdlqCurrentList, FourStepsOf100APeakAreRmsCurrentsFromZero) {
  std::array<float, 16> rms{}, factors{};
  ASSERT_EQ(ldlq_current_list(4, 100.0f, 1.0f, false, rms, factors), 5);
  const float expect_rms[] = {0.0f, 17.68f, 35.36f, 53.03f, 70.71f};
  const float expect_factor[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_NEAR(rms[k], expect_rms[k], 0.005f) << k;
    EXPECT_FLOAT_EQ(factors[k], expect_factor[k]) << k;
  }
  // A reluctance rotor starts at 0.001 of the peak; two parallel windings double the current.
  ASSERT_EQ(ldlq_current_list(4, 100.0f, 2.0f, true, rms, factors), 5);
  EXPECT_FLOAT_EQ(factors[0], 0.001f);
  EXPECT_NEAR(rms[0], 0.1414f, 1e-4f);
  EXPECT_NEAR(rms[4], 141.42f, 0.01f);
  // The zero current and 15 steps fill the grid; 16 steps do not fit.
  EXPECT_EQ(ldlq_current_list(15, 100.0f, 1.0f, false, rms, factors), 16);
  EXPECT_EQ(ldlq_current_list(16, 100.0f, 1.0f, false, rms, factors), -1);
  EXPECT_EQ(ldlq_current_list(0, 100.0f, 1.0f, false, rms, factors), -1);
}

// The messages shown while a call runs.
class RecordingMessages : public MessageSink {
 public:
  void write_mess(std::string_view text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

// A rotating machine of 2 pole pairs with a move path of `points` points on the circle of
// 25 mm and 4 current steps over -90 .. 0 degrees in 4 angle steps.
void machine(int points, float radius = 0.025f) {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 2;
  mp.npols_gen = 4;
  mp.arm_length = 100.0f;
  mp.num_par_wdgs = 1.0f;
  mp.move_period = 180.0f;
  mp.speed = 3000.0f;
  mp.fc_radius = radius;
  std::vector<float> x, y;
  for (int k = 0; k < points; ++k) {
    x.push_back(0.025f * std::cos(0.3f * static_cast<float>(k)));
    y.push_back(0.025f * std::sin(0.3f * static_cast<float>(k)));
  }
  EXPECT_EQ(set_path_slot(kSlotForcePath1, x, y), 0);
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nsteps = 4;
  mc.n_cur = 0;
  mc.n_beta = 4;
  mc.first_beta = -90.0f;
  mc.last_beta = 0.0f;
  mc.nmove = mc.num_move_pos = 20;
}

TEST(Ldlq, AMovePathOfTwoPointsIsRefused) {
  for (int points : {0, 2}) {
    machine(points);
    LdlqRun run;
    run.current = 100.0f;
    run.message_len = 30;
    calc_ldlq(run);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, 1);
    EXPECT_EQ(run.message, blank_pad(kLdlqNoMovePath, 30));
    EXPECT_EQ(state().calc.multi_ctrl->nsteps, 4);
  }
  // A short message field takes the start of the text.
  LdlqRun run;
  run.message_len = 8;
  calc_ldlq(run);
  EXPECT_EQ(run.message, " Move pa");
  // Three points are a path: the run goes on (and stops at the missing force radius).
  machine(3, 0.0f);
  LdlqRun three;
  calc_ldlq(three);
  EXPECT_EQ(three.error, 0);
  EXPECT_EQ(three.message.substr(0, 41), kPmSimRadiusZero);
}

// An identification's tables are a PM machine's: after a commutator run its result pages lose
// the commutator mark (the commutated voltage, no power table), also on a road that is refused.
TEST(Ldlq, TheResultPagesAreAPmMachinesAfterACommutatorRun) {
  machine(0);
  PmPageWords& pm = state().calc.results->pm;
  set_commutator_pages(pm, true);
  LdlqRun run;
  calc_ldlq(run);
  EXPECT_EQ(run.error, 1);
  EXPECT_EQ(pm.comm_run, 0);
  EXPECT_EQ(pm.comm_machine, 0);
}

// What excites the rotor is what the identification's winding scan finds, for its result
// sections and files, whatever a run before left: a model without a field winding has none.
TEST(Ldlq, TheRotorExcitationIsThatOfItsWindingScan) {
  machine(0);
  model::RotorExcitation& exc = model::machine_data().rotor_exc;
  exc.winding_flag = 1;
  exc.current = exc.current_copy = 3.0f;
  LdlqRun run;
  calc_ldlq(run);
  EXPECT_EQ(run.error, 1);
  EXPECT_EQ(exc.winding_flag, 0);
  EXPECT_EQ(exc.current, 0.0f);
}

// The words of the result pages are the identification's, whatever a PM simulation before it
// left: the sine currents of its grid, no magnet flux before its no-load run, and the peak
// current of the rotor without a field source (a ring of superelements without magnets,
// windings or currents), also on a road that is refused.
TEST(Ldlq, ThePageWordsAreTheIdentificationsNotThoseOfAPmSimulationBefore) {
  machine(0);
  (void)model::test::build_ring(model::test::RingSpec{});
  PmPageWords& pm = state().calc.results->pm;
  pm.cur_control = kShapeNone;
  pm.magnet_flux = 5e-4f;
  pm.wdg_current = 10.0f;
  LdlqRun run;
  run.current = 100.0f;
  calc_ldlq(run);
  EXPECT_EQ(run.error, 1);
  EXPECT_EQ(pm.cur_control, 2);
  EXPECT_EQ(pm.magnet_flux, 0.0f);
  EXPECT_EQ(pm.wdg_current, 100.0f);
}

// A rotor excited by the current of a region outside the windings (no magnets, no field
// winding): "Machine excitation:" names that current, the ampere-turns the winding scan found,
// not 0.
TEST(Ldlq, TheExcitationSectionNamesTheCurrentOfTheExcitingRegion) {
  quelm::test::ScratchDir dir;
  machine(5, 0.0f);  // no force radius: the run stops after the result file's head
  const model::test::Ring ring = model::test::build_ring(model::test::RingSpec{});
  const int se = ring.slot_se[0][0];
  model::SeFields f;
  int key = se;
  model::read_se(model::kByKey, key, f);
  f.curd_re = 1.0e6f;
  model::rewr_se(se, f);
  const float ampere_turns = model::calc_se_area(se) * f.curd_re;
  ASSERT_GT(ampere_turns, 100.0f);
  int unit = -1;
  io::file_open(dir.file("ldlq.txt"), io::kFormText, io::kModeNew, unit);
  state().io.file_units->result_unit = unit;
  LdlqRun run;
  run.current = 100.0f;
  calc_ldlq(run);
  EXPECT_EQ(run.status, 1);
  const std::string text = quelm::test::read_file(dir.file("ldlq.txt"));
  EXPECT_NE(text.find("Current in Superelement   [AW]:\t" + io::fmt_string("( F12.2 )", ampere_turns)),
            std::string::npos)
      << text;
}

TEST(Ldlq, SixteenCurrentStepsOrASeventeenthAngleAreRefusedWithAMessage) {
  auto owned = std::make_unique<RecordingMessages>();
  RecordingMessages& messages = *owned;
  state().base.messages = std::move(owned);
  machine(5);
  state().calc.multi_ctrl->nsteps = 16;
  LdlqRun run;
  run.current = 100.0f;
  run.message_len = 0;
  calc_ldlq(run);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.message, kLdlqTooManyCurrents);
  EXPECT_EQ(state().calc.multi_ctrl->nsteps, 16);

  machine(5);
  state().calc.multi_ctrl->n_beta = 16;
  run.beta0 = 10.0f;
  calc_ldlq(run);
  EXPECT_EQ(run.message, kLdlqTooManyAngles);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.back(), kLdlqTooManyAngles);
}

TEST(Ldlq, RunsOfAtMost12PositionsSaveTheModelAndRebuildThePhaseWindings) {
  for (const int positions : {12, 13}) {
    machine(5, 0.0f);  // no force radius: the run stops before the no-load run
    state().calc.multi_ctrl->num_move_pos = positions;
    int saved = 0;
    LdlqServices services;
    services.save_model = [&saved] {
      ++saved;
      return 0;
    };
    LdlqRun run;
    run.current = 100.0f;
    calc_ldlq(run, services);
    EXPECT_EQ(saved, positions <= 12 ? 1 : 0) << positions;
    EXPECT_EQ(run.status, 1);
  }
}

// A run with stand-ins for both field runs: the no-load run leaves 19 positions over half the
// period, the grid run reports `grid_status`.
struct StandInRun {
  int grid_runs = 0;
  std::string text;
};

StandInRun stand_in_run(int grid_status, quelm::test::ScratchDir& dir) {
  machine(5);
  StandInRun out;
  int unit = -1;
  io::file_open(dir.file("ldlq.txt"), io::kFormText, io::kModeNew, unit);
  state().io.file_units->result_unit = unit;
  LdlqServices services;
  services.noload_run = [](MultiRunArgs& args) {
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.num_move_pos = 19;
    for (std::size_t k = 0; k < 19; ++k)
      state().calc.multi_pos->results.pos_value[k] = static_cast<float>(k) * 0.0872665f;
    args.status = 0;
  };
  services.grid_run = [&out, grid_status](LdlqGridArgs& args) {
    ++out.grid_runs;
    args.status = grid_status;
    if (grid_status != 0) args.message = " engine failed ";
  };
  LdlqRun run;
  run.current = 100.0f;
  calc_ldlq(run, services);
  EXPECT_EQ(state().io.file_units->result_unit, 0);  // closed on the way out
  out.text = quelm::test::read_file(dir.file("ldlq.txt"));
  EXPECT_EQ(run.status, grid_status != 0 ? 1 : 0) << run.message;
  // The requested steps back; the grid count that of the grid laid out, the zero point with it.
  EXPECT_EQ(state().calc.multi_ctrl->nsteps, 4);
  EXPECT_EQ(state().calc.multi_ctrl->n_cur, 5);
  EXPECT_EQ(state().calc.multi_ctrl->n_beta, 4);
  return out;
}

TEST(Ldlq, AFailedGridRunWritesNoTablesAndReachesTheCaller) {
  quelm::test::ScratchDir dir;
  const StandInRun failed = stand_in_run(1, dir);
  EXPECT_EQ(failed.grid_runs, 1);
  EXPECT_EQ(failed.text.find("Function: Ld-Lq-Identification RMS-values"), std::string::npos);
  // The angles and currents of the grid were laid out before the run.
  const IdentGrid& g = *state().calc.ident_grid;
  EXPECT_EQ(g.angles[0], 0.0f);
  EXPECT_EQ(g.angles[3], -90.0f);
  EXPECT_NEAR(g.currents[4], 70.71f, 0.005f);

  const StandInRun done = stand_in_run(0, dir);
  EXPECT_NE(done.text.find("Function: Ld-Lq-Identification RMS-values"), std::string::npos);
  EXPECT_NE(done.text.find("Current Angles defined from no-load test :"), std::string::npos);
  EXPECT_TRUE(state().calc.ident_grid->identified);
}

// The grid solves the positions asked for: the no-load run before it is a run in table form,
// which the engine's set-up does not widen to whole tenths of the slot-pole period (12 slots
// and 2 pole pairs over the period would make 61 of every request above 25).
TEST(Ldlq, TheGridRunSolvesTheRequestedPositions) {
  for (const int requested : {19, 30, 60}) {
    SCOPED_TRACE(requested);
    quelm::test::ScratchDir dir;
    machine(5);
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.nmove = mc.num_move_pos = requested;
    int unit = -1;
    io::file_open(dir.file("ldlq.txt"), io::kFormText, io::kModeNew, unit);
    state().io.file_units->result_unit = unit;
    LdlqServices services;
    services.noload_run = [](MultiRunArgs& args) {
      // The engine's own rule for the number of positions.
      MultiCtrl& m = *state().calc.multi_ctrl;
      PositionRequest r;
      r.request = m.nmove;
      r.slots = 12;
      r.pole_pairs = 2;
      r.phases = 3;
      r.range = static_cast<float>(M_PI);
      r.periodicity = args.periodicity;
      r.table_flag = args.table_flag;
      m.num_move_pos = run_positions(r, m.nmove);
      for (int k = 0; k < m.num_move_pos; ++k)
        state().calc.multi_pos->results.pos_value[static_cast<std::size_t>(k)] =
            static_cast<float>(M_PI * k / (m.num_move_pos - 1));
      args.status = 0;
    };
    int grid_positions = 0;
    services.grid_run = [&grid_positions](LdlqGridArgs& args) {
      grid_positions = state().calc.multi_ctrl->num_move_pos;
      args.status = 0;
    };
    LdlqRun run;
    run.current = 100.0f;
    calc_ldlq(run, services);
    EXPECT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(state().calc.multi_pos->noload_pos_count, requested);
    EXPECT_EQ(grid_positions, requested);
  }
}

// The no-load page of an identification draws the tables of its own no-load run: those of a
// rotor with magnets, and none of a reluctance rotor, which makes no no-load run (not the 50
// positions an earlier run left, nor that many positions of an earlier run's tables).
TEST(Ldlq, TheNoLoadPageIsThatOfItsOwnNoLoadRun) {
  struct Case {
    const char* name;
    bool magnets;
    int noload_positions;
    int noload_runs;
  };
  const Case cases[] = {{"PM machine", true, 19, 1}, {"reluctance rotor", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    quelm::test::ScratchDir dir;
    machine(5);
    (void)model::test::build_ring(model::test::RingSpec{});
    if (c.magnets) model::db().ele_table.mag_1[1] = 1.0f;
    state().calc.multi_pos->noload_pos_count = 50;
    int unit = -1;
    io::file_open(dir.file("ldlq.txt"), io::kFormText, io::kModeNew, unit);
    state().io.file_units->result_unit = unit;
    int noload_runs = 0;
    LdlqServices services;
    services.noload_run = [&noload_runs](MultiRunArgs& args) {
      ++noload_runs;
      state().calc.multi_ctrl->num_move_pos = 19;
      for (std::size_t k = 0; k < 19; ++k)
        state().calc.multi_pos->results.pos_value[k] = static_cast<float>(k) * 0.0872665f;
      args.status = 0;
    };
    services.grid_run = [](LdlqGridArgs& args) { args.status = 0; };
    LdlqRun run;
    run.current = 100.0f;
    calc_ldlq(run, services);
    EXPECT_EQ(noload_runs, c.noload_runs);
    EXPECT_EQ(state().calc.multi_pos->noload_pos_count, c.noload_positions);
  }
}

// A short run rebuilds the phase windings at the lowest free keys; the runs after it feed and
// observe those windings. With key 1 free the phases 2, 3, 4 become 1, 2, 3: the run's lists
// still naming 2, 3, 4 would feed phase B's current into phase A and observe a winding that
// is gone.
TEST(Ldlq, AShortRunFeedsAndObservesThePhaseWindingsItRebuilt) {
  machine(5);
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = mc.num_move_pos = 12;
  const model::test::Ring ring = model::test::build_ring(model::test::RingSpec{});
  const std::array<int, 3> wb = model::test::phases_behind_a_free_key(ring);
  ASSERT_EQ(wb, (std::array<int, 3>{2, 3, 4}));
  MultiWdgTab& t = *state().calc.multi_wdg;
  t.key_count = 3;
  mc.num_windings = 3;
  for (std::size_t e = 0; e < 3; ++e) {
    t.keys[e] = t.flux_key[e] = wb[e];
    t.kind[e] = t.flux_kind[e] = kSrcWinding;
  }
  std::vector<int> fed, observed;
  LdlqServices services;
  services.save_model = [] { return 0; };
  // The field options come up right before the runs, with the lists they run on.
  services.field_options = [&fed, &observed] {
    const MultiWdgTab& w = *state().calc.multi_wdg;
    for (std::size_t e = 0; e < 3; ++e) {
      fed.push_back(w.keys[e]);
      observed.push_back(w.flux_key[e]);
    }
  };
  services.noload_run = [](MultiRunArgs& args) { args.status = 1; };
  LdlqRun run;
  run.current = 10.0f;
  calc_ldlq(run, services);
  const std::vector<model::PhaseWdgBuilt>& built = model::windings().phase_tabs.built;
  ASSERT_EQ(built.size(), 3u);
  for (std::size_t e = 0; e < 3; ++e) EXPECT_EQ(built[e].key, static_cast<int>(e) + 1) << e;
  EXPECT_EQ(fed, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(observed, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace calc_ldlq_test
}  // namespace quelm::calc
