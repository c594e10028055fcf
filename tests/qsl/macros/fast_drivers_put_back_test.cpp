// The fast drivers that rebuild the phase windings for themselves (mult_cal_fast, torq_calc,
// cogg_calc over a few positions, psd_psq_fast) and put the model back at their end: on the
// surface-magnet motor of the templates (STATOR_3, Magnet-Sector, Gen_winding, connect_models;
// 12 slots, 4 poles, one pole pitch in the model, linear iron) the tables beside the database
// that the rebuild fills from the windings (coil sides, phase list, phase tables, the machine's
// slot and layer counts) describe the windings of the model put back, not those the run built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/fastdrivers/fast_psid_psiq.h"
#include "calc/multirun/multi_run.h"
#include "grf/view_state.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/coil_centres.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_tables.h"
#include "qsl/backends/fast_script_services.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace fast_drivers_put_back_test {

constexpr const char* kPoc = "3\n1\n2\n3\n10\n100\n200\n180\nsin\n0\n0\n";
// The words every driver takes: 100 mm, 2 pole pairs, one pole in the model, 3000 1/min.
constexpr const char* kMachine =
    "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 m.skew_angle = 0 "
    "m.nu_skew_steps = 0 m.nu_force_pat = 0 m.magn_temp = 20 m.speed = 3000 m.num_par_wdgs = 1 "
    "m.phi_start = 0 m.fc_mult_move_type = 0 m.pocfilename = 'wdg.poc' ";

// A driver over few enough positions to rebuild the phase windings of the stator.
struct Driver {
  const char* name;
  const char* script;  // its words and the run_models call; none for psd_psq_fast
};

void PrintTo(const Driver& d, std::ostream* os) { *os << d.name; }

const Driver kDrivers[] = {
    {"mult_cal_fast",
     "m.current = 10 m.angl_i_up = 0 m.cur_control = 1 m.max_current = 0 m.num_cur_steps = 1 "
     "m.nu_move_steps = 5 m.range_phi = 60 m.loss_funct = 0 m.loss_fact = 1 "
     "st = run_models('mult_cal_fast')"},
    {"torq_calc",
     "m.current = 10 m.angl_i_up = 0 m.fc_radius2 = 0 m.winding_temp = 20 m.nu_move_steps = 3 "
     "m.range_phi = 30 st = run_models('torq_calc')"},
    {"cogg_calc",
     "m.eval_force1 = 0 m.nu_move_steps = 6 m.range_phi = 90 st = run_models('cogg_calc')"},
    {"psd_psq_fast", nullptr},
};

class FastDriversPutBack : public SmMotorFixture, public ::testing::WithParamInterface<Driver> {
 protected:
  void SetUp() override {
    SmMotorFixture::SetUp();
    build_sm_motor({});
    grf::view().graphics_on = 0;
    control().batch_mode = 1;
    quelm::test::write_file(file("wdg.poc"), kPoc);
  }
  // The driver's run; it completes.
  void run_driver() {
    const Driver& d = GetParam();
    if (d.script != nullptr) {
      ASSERT_EQ(run(std::string(kMachine) + d.script), "") << log();
      ASSERT_GE(std::stoi(eval("st")), 0) << log();
      return;
    }
    // psd_psq_fast over 7 positions of a 2 x 2 grid: Id -10..0, Iq 0..10 A, the torque circle
    // at 34.5 mm.
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    const float v[] = {100, 2, 1, 3000, 0, 0, 1, 34.5f, 0, -10, 10, 0, 10, 10, 0};
    for (std::size_t i = 0; i < std::size(v); ++i) par[i] = v[i];
    ipar[0] = 7;
    int group = 11, entry = 7, ierr = -1;
    std::string message(80, ' ');
    ASSERT_EQ(call([&] {
                calc::fast_psid_psiq(par, gpar, ipar, group, entry, ierr, file("wdg.poc"),
                                     message, 80, fast_run_services());
              }),
              "");
    ASSERT_EQ(ierr, 0) << message << log();
  }
};

// What the phase tables say against the model's own coil sides: "" when every coil side of
// every phase row is a coil side of the model of that row's winding (the phase list's key),
// with the direction and the turns the row gives it; else the first that is not.
std::string tables_against_model() {
  const model::WindingState& ws = model::windings();
  const model::PhaseTabs& pt = ws.phase_tabs;
  const std::vector<model::ModelCoilSide> sides = model::model_coil_sides();
  for (int e = 0; e < pt.num_phases; ++e) {
    const auto row = static_cast<std::size_t>(e);
    const int key = std::abs(ws.saved.sw_key[row]);
    if (!model::db().wb_table.in_use(key))
      return "phase " + std::to_string(e + 1) + ": winding " + std::to_string(key) + " is none";
    for (int k = 0; k < pt.num_positions; ++k) {
      const auto col = static_cast<std::size_t>(k);
      if (pt.wkey[row][col] == 0) continue;
      const std::string at =
          "phase " + std::to_string(e + 1) + " position " + std::to_string(k + 1);
      if (std::abs(pt.wkey[row][col]) != key) return at + ": not the phase list's winding";
      const float x = ws.coil_sides.cs_x[col], y = ws.coil_sides.cs_y[col];
      bool found = false;
      for (const model::ModelCoilSide& s : sides) {
        if (std::hypot(s.x - x, s.y - y) > 1e-4f) continue;
        found = true;
        if (s.wbkey != key)
          return at + ": the model's coil side is winding " + std::to_string(s.wbkey);
        if (s.curdir != pt.dir[row][col])
          return at + ": direction " + std::to_string(pt.dir[row][col]) + ", the model's " +
                 std::to_string(s.curdir);
        if (s.turns != pt.turns[row][col])
          return at + ": turns " + std::to_string(pt.turns[row][col]) + ", the model's " +
                 std::to_string(s.turns);
      }
      if (!found) return at + ": no coil side of the model there";
    }
  }
  return "";
}

// The windings as Gen_winding made them, no phase tables: after the run the winding state and
// the machine's slot and layer counts are those of the call. A run used to leave its own: 3
// phase rows instead of none naming the windings it built, the coil sides of the calculation
// with their directions, one layer instead of none, 12 slots of the winding routines instead of
// 3 (psd_psq_fast: its shift step too).
TEST_P(FastDriversPutBack, TheTablesBesideTheModelAreThoseOfTheCall) {
  const model::WindingState at_call = model::windings();
  const MachineParam machine = *state().base.machine;
  ASSERT_EQ(at_call.phase_tabs.num_phases, 0);
  run_driver();
  const model::WindingState& now = model::windings();
  EXPECT_EQ(now.phase_tabs.num_phases, 0);
  EXPECT_TRUE(now.phase_tabs.built.empty());
  EXPECT_TRUE(now.phase_tabs == at_call.phase_tabs);
  EXPECT_TRUE(now.coil_sides == at_call.coil_sides);
  EXPECT_TRUE(now.saved == at_call.saved);
  EXPECT_EQ(now.wdg_layers, at_call.wdg_layers);
  EXPECT_EQ(now.wdg_slots, at_call.wdg_slots);
  EXPECT_EQ(now.wdg_pitch, at_call.wdg_pitch);
  EXPECT_TRUE(now == at_call);
  const MachineParam& mp = *state().base.machine;
  EXPECT_EQ(mp.tot_num_slot, machine.tot_num_slot);
  EXPECT_EQ(mp.num_coil_sides, machine.num_coil_sides);
  EXPECT_EQ(mp.num_wdg_layers, machine.num_wdg_layers);
  EXPECT_EQ(mp.phase_wdg_step, machine.phase_wdg_step);
}

// Winding 1 of the motor moved to key 4 (keys 2, 3, 4): the run rebuilds its phase windings at
// the lowest free keys (1, 2, 3). After the run the phase tables name no winding the model put
// back does not have; they used to name those the run built (phase 1: winding 1, which the
// model no longer has), and a later run that takes the tables as they stand took them.
TEST_P(FastDriversPutBack, ThePhaseTablesNameTheWindingsOfTheModelPutBack) {
  model::test::move_winding(1, 4);
  quelm::test::write_file(file("wdg.poc"), "3\n4\n2\n3\n10\n100\n200\n180\nsin\n0\n0\n");
  run_driver();
  EXPECT_EQ(tables_against_model(), "");
  EXPECT_TRUE(model::db().wb_table.in_use(4));
}

// The same model: after the run the run's winding list names windings of the model put back
// (the phases 4, 2, 3, not the rebuild's 1, 2, 3), and a turning run on the list as it stands
// computes. The list used to keep the rebuild's keys, key 1 among them, and the turning run was
// refused with "No elements found, deleted by mesh generation, force path wrong".
TEST_P(FastDriversPutBack, ALaterRunOnTheRunsListFindsTheWindingsOfTheModel) {
  model::test::move_winding(1, 4);
  quelm::test::write_file(file("wdg.poc"), "3\n4\n2\n3\n10\n100\n200\n180\nsin\n0\n0\n");
  run_driver();
  const calc::MultiWdgTab& w = *state().calc.multi_wdg;
  ASSERT_GE(w.key_count, 3);
  std::vector<int> phases;
  for (int e = 0; e < w.key_count; ++e) {
    const auto at = static_cast<std::size_t>(e);
    if (w.kind[at] == calc::kRunKindWire) {
      EXPECT_TRUE(model::db().wb_table.in_use(w.keys[at]))
          << "entry " << e + 1 << ": " << w.keys[at];
      phases.push_back(w.keys[at]);
    }
    if (w.flux_kind[at] == calc::kSrcWinding) {
      EXPECT_TRUE(model::db().wb_table.in_use(w.flux_key[at]))
          << "observed entry " << e + 1 << ": " << w.flux_key[at];
    }
  }
  std::sort(phases.begin(), phases.end());
  EXPECT_EQ(phases, (std::vector<int>{2, 3, 4}));
  // The rotor turned over half the period in more positions than the drivers rebuild for.
  state().base.machine->arm_length = 100.0f;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = mc.num_move_pos = 7;
  mc.phi_start = 0.0f;
  mc.range_phi = 90.0f;
  calc::MultiRunArgs args;
  calc::calc_field_multi(args);
  EXPECT_EQ(args.status, 0) << args.message;
  EXPECT_EQ(mc.phase_wdg_mode, 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, FastDriversPutBack, ::testing::ValuesIn(kDrivers),
                         [](const ::testing::TestParamInfo<Driver>& p) {
                           std::string name;
                           for (const char* c = p.param.name; *c != '\0'; ++c)
                             if (*c != '_') name += *c;
                           return name;
                         });

}  // namespace fast_drivers_put_back_test
}  // namespace quelm::qsl::test
