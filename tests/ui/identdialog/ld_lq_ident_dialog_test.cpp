// The interactive Ld-Lq identification on two square windings, the operating-data mask and
// the motion replayed from input logs, the identification and the hand-over replaced by
// stand-ins that record what they were given: the road of the stored table, the corrections
// of the mask, the history entry, the motion of the run and the torque circles.
#include "ui/identdialog/ld_lq_ident_dialog.h"
#include "ui/identdialog/ldlq_motion_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "../../calc/losses/loss_fixture.h"
#include "../stagemenus/stage_menu_log.h"
#include "ident_dialog_fixture.h"
#include "recorded_screen.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/ident/dialog/ident_currents.h"
#include "calc/ident/dqgrid/calc_ldlq.h"
#include "calc/ident/dqgrid/calc_ldlq_grid.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "msk/mask_front.h"
#include "model/templates/cad_param_table.h"
#include "base/text_helpers.h"
#include "support/test_support.h"
#include "grf/view_hooks.h"

namespace quelm::ui {
namespace ld_lq_ident_dialog_test {
namespace {

using Dialogs = test::DialogAnswers;

// What the identification stand-in saw.
struct Seen {
  int runs = 0, hand_overs = 0;
  calc::LdlqRun run;
  int n_cur = 0, nsteps = 0, n_beta = 0, positions = 0, nskew = 0, path_points = 0;
  float first_beta = 0.0f, last_beta = 0.0f, omega = 0.0f, freq = 0.0f, radius = 0.0f;
  float path_x = 0.0f, path_y = 0.0f, amplitude = 0.0f, allow_demagn = -1.0f;
  float run_speed = 0.0f;  // the speed the runs take their induced voltages from
};

class LdLqIdentDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Dialogs>();
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    hooks.poc_file = test::two_winding_motor(dir);
    state().calc.fe_contr->allow_demagn = 1.0f;
    hooks.identify = [this](calc::LdlqRun& run, const calc::LdlqServices&) {
      const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
      const MachineParam& m = *state().base.machine;
      const calc::PathSlot& p = calc::path_slot(calc::kSlotForcePath1);
      ++seen.runs;
      seen.run = run;
      seen.nsteps = mc.nsteps;
      seen.n_beta = mc.n_beta;
      seen.first_beta = mc.first_beta;
      seen.last_beta = mc.last_beta;
      seen.positions = mc.num_move_pos;
      seen.nskew = m.nskew;
      seen.omega = mc.omega;
      seen.run_speed = mc.calc_speed;
      seen.freq = mc.loss_freq;
      seen.radius = m.fc_radius;
      seen.path_points = p.count;
      seen.path_x = p.x[0];
      seen.path_y = p.y[0];
      seen.amplitude = state().calc.multi_wdg->amplitude[0];
    };
    hooks.hand_over = [this] {
      ++seen.hand_overs;
      seen.n_cur = state().calc.multi_ctrl->n_cur;
      seen.allow_demagn = state().calc.fe_contr->allow_demagn;
      // The dialog takes the current-step index back as the number of steps.
      state().calc.multi_ctrl->nsteps = state().calc.multi_ctrl->n_cur;
    };
  }

  // The log of one pass of the operating-data mask of a rotating machine without magnets:
  // VAL_1 .. VAL_7, VAL_9 .. VAL_15 and the speed.
  static void pass(test::StageLog& log, const std::vector<double>& v, double speed) {
    for (int k = 1; k <= 15; ++k) {
      if (k == 8) continue;
      log.real("VAL_" + std::to_string(k), v[static_cast<std::size_t>(k - 1)]);
    }
    log.real("GENNUT", speed);
  }
  static std::vector<double> values() {
    // I, steps, beta max, beta min, beta steps, skew, sections, T, c, a, radius, length, p,
    // poles, movement.
    return {10.0, 3.0, 0.0, -60.0, 4.0, 0.0, 0.0, 20.0, 0.0, 1.0, 110.0, 100.0, 2.0, 4.0, 0.0};
  }
  // The current-shape file with its movement period (degrees).
  void poc_period(double period) {
    quelm::test::write_file(dir.file("motor.poc"),
                            "2\n1\n2\n0\n120\n" + std::to_string(period) + "\nsin\n");
  }
  void run_dialog(const test::StageLog& log) {
    log.play(dir, "ldlq.MLO");
    fem_ld_lq_ident_with(hooks);
  }
  int count_messages(const std::string& text) const {
    int n = 0;
    for (const std::string& m : dialogs->messages) n += m == text ? 1 : 0;
    return n;
  }

  Dialogs* dialogs = nullptr;
  quelm::test::ScratchDir dir;
  LdlqDialogHooks hooks;
  Seen seen;
};

// No to the first question: no mask, no run; one hand-over with the index one above the steps,
// the steps the same afterwards; the result file keeps its header only.
TEST_F(LdLqIdentDialog, StoredTableIsHandedOverOnceWithoutMask) {
  state().calc.multi_ctrl->nsteps = 4;
  dialogs->answers = {1};
  fem_ld_lq_ident_with(hooks);
  EXPECT_EQ(seen.runs, 0);
  EXPECT_EQ(seen.hand_overs, 1);
  EXPECT_EQ(seen.n_cur, 5);
  EXPECT_EQ(state().calc.multi_ctrl->nsteps, 4);
  EXPECT_EQ(calc::ident_currents().ident_from_file, 1);
  ASSERT_EQ(dialogs->questions.size(), 1u);
  EXPECT_EQ(dialogs->questions[0], kLdlqFirstQuestion);
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  const std::string bch = quelm::test::read_file(dir.file("motor_001.BCH"));
  EXPECT_NE(bch.find("Ld-Lq-Identification"), std::string::npos);
  EXPECT_EQ(bch.find("Ld-Lq-Up"), std::string::npos);
  EXPECT_FLOAT_EQ(state().calc.fe_contr->allow_demagn, 1.0f);
}

// The set-up of every dialogue: the speed by the co-ordinate system, at least one parallel
// winding.
TEST_F(LdLqIdentDialog, SetUpCorrectsSpeedAndParallelWindings) {
  struct Case { int system; float speed, par, speed_after, par_after; int linear; } cases[] = {
      {0, -3.0f, 0.4f, 1.0f, 1.0f, 1}, {0, 2.0f, 2.0f, 2.0f, 2.0f, 1},
      {kCoordPolar, -3.0f, 1.0f, 3.0f, 1.0f, 0}};
  for (const Case& c : cases) {
    control().coord_system = c.system;
    state().base.machine->speed = c.speed;
    state().base.machine->num_par_wdgs = c.par;
    dialogs->answers = {1};
    fem_ld_lq_ident_with(hooks);
    EXPECT_FLOAT_EQ(state().base.machine->speed, c.speed_after) << c.system << " " << c.speed;
    EXPECT_FLOAT_EQ(state().base.machine->num_par_wdgs, c.par_after);
    EXPECT_EQ(state().calc.multi_ctrl->linear_flag, c.linear);
  }
}

// The demagnetisation switch is back on every way out: the stored table, no current file,
// No to the preview, r-z co-ordinates and a full run.
TEST_F(LdLqIdentDialog, DemagnetisationSwitchIsBackOnEveryRoad) {
  enum Road { kStored, kNoFile, kPreviewNo, kRz, kRun };
  for (Road road : {kStored, kNoFile, kPreviewNo, kRz, kRun}) {
    state().calc.fe_contr->allow_demagn = 1.0f;
    control().coord_system = road == kRz ? kCoordRz : kCoordPolar;
    LdlqDialogHooks h = hooks;
    if (road == kNoFile) h.poc_file = dir.file("missing.poc");
    dialogs->answers.clear();
    dialogs->answers.push_back(road == kStored ? 1 : 2);
    dialogs->answers.push_back(road == kPreviewNo ? 1 : 2);
    dialogs->answers.push_back(1);
    dialogs->answers.push_back(1);
    test::StageLog log("MFPM_ROT");
    pass(log, values(), 1500.0);
    if (road == kRun || road == kRz) {
      log.play(dir, "road.MLO");
    }
    state().calc.fe_contr->allow_demagn = 1.0f;
    fem_ld_lq_ident_with(h);
    EXPECT_FLOAT_EQ(state().calc.fe_contr->allow_demagn, 1.0f) << road;
    EXPECT_EQ(state().io.file_units->result_unit, 0) << road;
    if (road == kPreviewNo) {
      EXPECT_EQ(state().calc.multi_ctrl->nsteps, 0);
      EXPECT_EQ(state().calc.multi_ctrl->num_move_pos, 0);
    }
  }
  EXPECT_EQ(seen.runs, 1);
}

// Only No to the preview clears the run counts: a current file that cannot be used shows its
// format help and ends the dialogue with the steps as they were and the 30 positions of the
// set-up. Before, the reader's status 1 for such a file was taken for the No.
TEST_F(LdLqIdentDialog, OnlyNoToThePreviewClearsTheRunCounts) {
  struct Case {
    bool file;
    int nsteps, positions;
  } cases[] = {{false, 4, 30}, {true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    LdlqDialogHooks h = hooks;
    if (!c.file) h.poc_file = dir.file("missing.poc");
    state().calc.multi_ctrl->nsteps = 4;
    dialogs->answers = {2, 1};  // identify anew; No to the continue question
    fem_ld_lq_ident_with(h);
    EXPECT_EQ(state().calc.multi_ctrl->nsteps, c.nsteps);
    EXPECT_EQ(state().calc.multi_ctrl->num_move_pos, c.positions);
    EXPECT_EQ(dialogs->questions.size(), c.file ? 2u : 1u);
    dialogs->questions.clear();
  }
  EXPECT_EQ(seen.runs, 0);
}

// One pass of the mask per case, replayed; the run shows what the corrections made of it.
TEST_F(LdLqIdentDialog, MaskCorrectionsReachTheRun) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, double>> set;  // VAL_k := value
    double speed;
    std::function<void(const Seen&, const Dialogs&)> check;
  };
  const std::vector<Case> cases = {
      {"no current", {{1, 0.0}}, 1500.0, [](const Seen& s, const Dialogs&) {
         EXPECT_FLOAT_EQ(s.run.current, 1.0f);
         EXPECT_FLOAT_EQ(s.amplitude, 1.0f);
         EXPECT_EQ(calc::ident_currents().pu_current, 1);
       }},
      {"steps", {{2, 0.3}}, 1500.0, [](const Seen& s, const Dialogs&) { EXPECT_EQ(s.nsteps, 1); }},
      {"400/0", {{3, 400.0}, {4, 0.0}}, 1500.0, [](const Seen& s, const Dialogs&) {
         EXPECT_FLOAT_EQ(s.first_beta, -180.0f);
         EXPECT_FLOAT_EQ(s.last_beta, 180.0f);
         EXPECT_FLOAT_EQ(s.run.beta0, 0.0f);
       }},
      {"180/360", {{3, 180.0}, {4, 360.0}}, 1500.0, [](const Seen& s, const Dialogs&) {
         EXPECT_FLOAT_EQ(s.first_beta, -180.0f);
         EXPECT_FLOAT_EQ(s.last_beta, 0.0f);
       }},
      {"200/100", {{3, 200.0}, {4, 100.0}}, 1500.0,
       [](const Seen& s, const Dialogs&) { EXPECT_FLOAT_EQ(s.run.beta0, 180.0f); }},
      {"one angle", {{5, 1.0}}, 1500.0, [](const Seen& s, const Dialogs&) { EXPECT_EQ(s.n_beta, 2); }},
      {"many angles", {{5, 20.7}}, 1500.0,
       [](const Seen& s, const Dialogs&) { EXPECT_EQ(s.n_beta, 16); }},
      {"external skew", {{6, 3.0}, {7, 0.0}}, 1500.0, [](const Seen&, const Dialogs& d) {
         EXPECT_NE(std::find(d.screen.begin(), d.screen.end(), "24: External Skewing "),
                   d.screen.end());
       }},
      {"internal skew", {{6, 5.0}, {7, 700.0}}, 1500.0, [](const Seen& s, const Dialogs& d) {
         EXPECT_NE(std::find(d.screen.begin(), d.screen.end(), "24: Internal Skewing "),
                   d.screen.end());
         EXPECT_EQ(s.nskew, 90);  // three per position of the 30
       }},
      {"many sections", {{6, 0.0}, {7, 1000.0}}, 1500.0,
       [](const Seen& s, const Dialogs&) { EXPECT_EQ(s.nskew, 797); }},
      {"parallel", {{10, 0.5}}, 1500.0, [](const Seen&, const Dialogs&) {
         EXPECT_FLOAT_EQ(state().base.machine->num_par_wdgs, 1.0f);
       }},
      {"period 91.3", {{13, 4.0}, {14, 8.0}}, 1500.0, [](const Seen& s, const Dialogs& d) {
         EXPECT_FLOAT_EQ(state().base.machine->move_period, 90.0f);
         EXPECT_NE(std::find(d.messages.begin(), d.messages.end(), kLdlqPeriodCorrected),
                   d.messages.end());
         EXPECT_NEAR(s.omega, 1500.0 * 2.0 * M_PI * 4.0 / 60.0, 1e-2);
         EXPECT_FLOAT_EQ(s.run_speed, 1500.0f);
       }},
      {"standstill", {}, 0.0, [](const Seen& s, const Dialogs&) {
         EXPECT_FLOAT_EQ(state().base.machine->speed, 3000.0f);
         EXPECT_NEAR(s.omega, 3000.0 * 2.0 * M_PI * 2.0 / 60.0, 1e-2);
         EXPECT_NEAR(s.freq, 100.0, 1e-3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    SetUp();
    seen = Seen{};
    if (std::string(c.name) == "period 91.3") poc_period(91.3);
    std::vector<double> v = values();
    for (const auto& [k, value] : c.set) v[static_cast<std::size_t>(k - 1)] = value;
    dialogs->answers = {2, 2, 1, 1};
    test::StageLog log("MFPM_ROT");
    pass(log, v, c.speed);
    run_dialog(log);
    ASSERT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.hand_overs, 1);
    EXPECT_EQ(seen.positions, 30);
    EXPECT_GT(seen.path_points, 2);
    EXPECT_NEAR(std::hypot(seen.path_x, seen.path_y), 0.110, 1e-4);
    // The run has its radius; a replayed dialogue keeps it aside for the next one.
    EXPECT_NEAR(seen.radius, 0.110, 1e-6);
    EXPECT_FLOAT_EQ(state().base.machine->fc_radius, 0.0f);
    EXPECT_NEAR(state().calc.multi_ctrl->fc_radius_old, 0.110, 1e-6);
    c.check(seen, *dialogs);
  }
}

// The tables held are handed over as they stand; a new run starts from cleared results, the
// characteristic table of the slot-parameter files and the Psid-Psiq limits kept.
TEST_F(LdLqIdentDialog, ANewRunStartsFromClearedResults) {
  for (const bool fe_run : {false, true}) {
    SCOPED_TRACE(fe_run ? "FE run" : "tables held");
    reset_state();
    SetUp();
    seen = Seen{};
    calc::CalcResults& res = *state().calc.results;
    calc::IdentGrid& ig = *state().calc.ident_grid;
    res.curve_max_tab[1][2] = 4.0f;
    res.characteristic[0][3] = 2.0f;
    state().calc.multi_pos->results.noload[calc::PosResultTables::kNoloadTorque][7] = 6.0f;
    ig.lq[3][3] = 5e-4f;
    ig.psi_ranges[2] = -30.0f;
    float lq_seen = -1.0f, curve_seen = -1.0f, noload_seen = -1.0f;
    hooks.identify = [&](calc::LdlqRun&, const calc::LdlqServices&) {
      ++seen.runs;
      lq_seen = state().calc.ident_grid->lq[3][3];
      curve_seen = state().calc.results->curve_max_tab[1][2];
      noload_seen =
          state().calc.multi_pos->results.noload[calc::PosResultTables::kNoloadTorque][7];
    };
    if (fe_run) {
      dialogs->answers = {2, 2, 1, 1};
      test::StageLog log("MFPM_ROT");
      pass(log, values(), 1500.0);
      run_dialog(log);
      ASSERT_EQ(seen.runs, 1);
      EXPECT_EQ(lq_seen, 0.0f);
      EXPECT_EQ(curve_seen, 0.0f);
      EXPECT_EQ(noload_seen, 0.0f);
    } else {
      dialogs->answers = {1};
      fem_ld_lq_ident_with(hooks);
      EXPECT_EQ(seen.runs, 0);
      EXPECT_FLOAT_EQ(ig.lq[3][3], 5e-4f);
    }
    EXPECT_FLOAT_EQ(res.characteristic[0][3], 2.0f);
    EXPECT_FLOAT_EQ(ig.psi_ranges[2], -30.0f);
  }
}

// The identification puts the field-calculation options on the screen before its field runs:
// the static field mask with the solver parameters of the run.
TEST_F(LdLqIdentDialog, TheFieldOptionsAreOnTheScreenWhenTheFieldRunsStart) {
  std::vector<std::string> masks;
  const auto record = [&masks] {
    std::string name;
    int placement = 0;
    msk::get_mask_on_screen(name, placement);
    masks.push_back(name);
  };
  hooks.identify = [&](calc::LdlqRun& run, const calc::LdlqServices& services) {
    ++seen.runs;
    calc::LdlqServices s = services;
    s.noload_run = [&](calc::MultiRunArgs& args) {
      record();
      args.status = 1;
    };
    s.grid_run = [&](calc::LdlqGridArgs& args) {
      record();
      args.status = 1;
    };
    calc::calc_ldlq(run, s);
  };
  dialogs->answers = {2, 2, 1, 1};
  test::StageLog log("MFPM_ROT");
  pass(log, values(), 1500.0);
  run_dialog(log);
  ASSERT_EQ(seen.runs, 1);
  ASSERT_FALSE(masks.empty()) << "a field run";
  for (const std::string& m : masks) EXPECT_EQ(m, "MFFIELDD");
}

// A period of 89 degrees at 4 pole pairs lies within 355 / p .. 365 / p: kept, no message.
TEST_F(LdLqIdentDialog, PeriodNearThePolePitchIsKept) {
  poc_period(89.0);
  std::vector<double> v = values();
  v[12] = 4.0;
  v[13] = 8.0;
  dialogs->answers = {2, 2, 1, 1};
  test::StageLog log("MFPM_ROT");
  pass(log, v, 1500.0);
  run_dialog(log);
  EXPECT_FLOAT_EQ(state().base.machine->move_period, 89.0f);
  EXPECT_EQ(count_messages(kLdlqPeriodCorrected), 0);
}

// Two passes of the mask (Yes, then No to the repeat question); the second pass's values are
// recorded in the history slot and the macro's parameter table, which the next dialogue loads.
TEST_F(LdLqIdentDialog, RepeatedMaskRecordsTheLastPass) {
  std::vector<double> first = values(), second = values();
  second[1] = 5.0;
  second[4] = 6.0;
  dialogs->answers = {2, 2, 2, 1, 1};
  test::StageLog log("MFPM_ROT");
  pass(log, first, 1500.0);
  pass(log, second, 1200.0);
  run_dialog(log);
  ASSERT_EQ(seen.runs, 1);
  EXPECT_EQ(seen.nsteps, 5);
  EXPECT_EQ(seen.n_beta, 6);
  int changes = 0;
  for (const std::string& q : dialogs->questions) changes += q == kLdlqChangeQuestion ? 1 : 0;
  EXPECT_EQ(changes, 2);
  EXPECT_FLOAT_EQ(state().base.machine->speed, 1200.0f);
  EXPECT_EQ(control().model_part_idx, kLdlqHistorySlot);
  const model::CadParamHistory::Slot& h = state().model.cad_history->slot(kLdlqHistorySlot);
  EXPECT_EQ(h.group, kLdlqGroup);
  EXPECT_EQ(trimmed(h.text.str()), "   Ld-Lq-Up-Identification");
  const int entry = h.entry;
  EXPECT_TRUE(entry == kLdlqEntryPm || entry == kLdlqEntryExcited);
  EXPECT_EQ(trimmed(h.name.str()), entry == kLdlqEntryPm ? "id_iq_iden" : "id_iq_cur");
  EXPECT_FLOAT_EQ(h.values[1], 5.0f);
  const model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(kLdlqGroup, entry);
  EXPECT_FLOAT_EQ(t.value[1][cell], 5.0f);
  EXPECT_FLOAT_EQ(t.value[4][cell], 6.0f);
  EXPECT_FLOAT_EQ(t.gvalue[0][cell], 1200.0f);
  EXPECT_EQ(t.param_line[0][cell].str().substr(0, 4), "Nom.");
}

// Two circles picked with the inner one first: the outer becomes the force path.
TEST_F(LdLqIdentDialog, InnerCircleFirstIsExchanged) {
  std::vector<double> v = values();
  v[10] = 0.0;  // no radius: the circles are picked
  dialogs->answers = {2, 2, 1, 2};
  test::StageLog log("MFPM_ROT");
  pass(log, v, 1500.0);
  log.integer("POLTCI", 7).integer("CIRINP", 8);  // circle, by pointer
  log.pick(0.030, 0.0).pick(0.050, 0.0);
  app::install_app_view_hooks();  // the picks come from the log
  run_dialog(log);
  grf::install_view_hooks(nullptr);
  EXPECT_TRUE(log.all_read());
  ASSERT_EQ(seen.runs, 1);
  EXPECT_NEAR(std::hypot(seen.path_x, seen.path_y), 0.050, 1e-3);
  EXPECT_NEAR(std::hypot(calc::path_slot(calc::kSlotForcePath2).x[0],
                         calc::path_slot(calc::kSlotForcePath2).y[0]),
              0.030, 1e-3);
}

// The torque circle is picked on the model: after the current preview the window is cleared
// and the model drawn again before the motion's path is asked for.
TEST_F(LdLqIdentDialog, TheModelIsDrawnAgainBeforeTheCircleIsPicked) {
  test::RecordedScreen screen;
  std::vector<double> v = values();
  v[10] = 0.0;
  dialogs->answers = {2, 2, 1, 1};
  test::StageLog log("MFPM_ROT");
  pass(log, v, 1500.0);
  log.integer("POLTCI", 7).integer("CIRINP", 8);
  log.pick(0.050, 0.0);
  app::install_app_view_hooks();
  run_dialog(log);
  grf::install_view_hooks(nullptr);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(seen.runs, 1);
  EXPECT_TRUE(screen.model_drawn_between("Coil currents", "Put pointer in airgap"));
}

// A linear machine (x-y model): MFPM_LIN without pole pairs, the period from the movement
// field, 2 m/s over 20 mm; the force path is the polyline picked with the pointer.
TEST_F(LdLqIdentDialog, LinearMachineRunsOnAPickedPolyline) {
  control().coord_system = 0;
  state().base.machine->speed = 2.0f;
  poc_period(20.0);
  std::vector<double> v = values();
  v[14] = 20.0;
  dialogs->answers = {2, 2, 1};
  test::StageLog log("MFPM_LIN");
  for (int k = 1; k <= 12; ++k)
    if (k != 8) log.real("VAL_" + std::to_string(k), v[static_cast<std::size_t>(k - 1)]);
  log.real("VAL_15", 20.0).real("GENNUT", 2.0);
  log.pick(0.0, 0.2).pick(0.02, 0.2).pick(0.04, 0.2).stop();
  app::install_app_view_hooks();
  run_dialog(log);
  grf::install_view_hooks(nullptr);
  ASSERT_EQ(seen.runs, 1);
  EXPECT_EQ(state().calc.multi_ctrl->linear_flag, 1);
  EXPECT_EQ(state().base.machine->num_pol_pair, 1);
  EXPECT_EQ(state().base.machine->npols_gen, 2);
  EXPECT_FLOAT_EQ(state().base.machine->move_period, 20.0f);
  EXPECT_NEAR(seen.omega, 628.3185, 1e-2);
  EXPECT_NEAR(seen.freq, 100.0, 1e-3);
  EXPECT_EQ(seen.path_points, 3);
  EXPECT_NEAR(seen.path_x, 0.0, 1e-6);
  EXPECT_NEAR(seen.path_y, 0.2, 1e-6);
}

// The run of a linear machine records the movement period it ran with as the mask's last
// value: the motion mask may have changed the period the operating-data mask gave (20 mm there,
// 30 mm after the motion mask), and the macro's values are what the next dialogue offers.
TEST_F(LdLqIdentDialog, ALinearRunRecordsThePeriodItRanWith) {
  control().coord_system = 0;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  MachineParam& mp = *state().base.machine;
  mc.linear_flag = 1;
  mp.speed = 2.0f;
  mp.move_period = 30.0f;
  mp.fc_radius = mc.fc_radius_old = 0.11f;  // the mask's torque radius (VAL_11, 110 mm)
  LdlqMaskValues v;
  const std::vector<double> given = values();
  for (std::size_t k = 0; k < v.val.size(); ++k) v.val[k] = static_cast<float>(given[k]);
  v.val[14] = 20.0f;
  v.gennut = 2.0f;
  test::StageLog log("MFMULTI");
  log.pick(0.0, 0.2).pick(0.02, 0.2).pick(0.04, 0.2).stop();
  log.play(dir, "ldlq.MLO");
  std::string message(80, ' ');
  app::install_app_view_hooks();
  const bool ran = ldlq_motion_run(v, IdentPreview{}, 1, message, hooks);
  grf::install_view_hooks(nullptr);
  ASSERT_TRUE(ran);
  ASSERT_EQ(seen.runs, 1);
  EXPECT_NEAR(seen.omega, 2.0 * kTwoPiDouble * 1000.0 / 30.0, 1e-2);
  const model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(kLdlqGroup, v.entry);
  EXPECT_FLOAT_EQ(t.value[14][cell], 30.0f);
  EXPECT_FLOAT_EQ(t.value[10][cell], 110.0f) << "the other values as the mask gave them";
  EXPECT_FLOAT_EQ(t.gvalue[0][cell], 2.0f);
}

}  // namespace
}  // namespace ld_lq_ident_dialog_test
}  // namespace quelm::ui
