// The multi-position run with the windings rebuilt per phase: on a 24-slot, 4-pole surface
// magnet machine (STATOR_3, Magnet-Sector, Gen_winding, connect_models; one pole in the model,
// q = 2, linear iron) a short run keeps the rotor and moves the current pattern on by one slot
// per position. Its flux linkages are those of the run that turns the rotor by the same slot
// pitches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/multi_run.h"
#include "model/runs/position_eval_tables.h"
#include "model/db_test_helpers.h"
#include "model/windings/coil_centres.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "qsl/macros/sm_motor_fixture.h"

namespace quelm::qsl::test {
namespace phase_winding_mode_test {

constexpr double kPi = 3.14159265358979323846;


// Sine currents of three phases (no load: peak current 0).
constexpr const char* kPoc = "3\n1\n2\n3\n0\n120\n240\n180\nsin\n0\n0\n";

struct Linkages {
  std::vector<double> theta;             // degrees
  std::vector<std::vector<double>> psi;  // [winding][position], Vs
  int phase_mode = 0;
};

class PhaseWindingMode : public SmMotorFixture {
 protected:
  void build(const std::string& losses = "") {
    SmMotor motor;
    motor.slots = 24;
    motor.tooth_width = "4.5";
    motor.iteration = "m.num_nonl_it = 1 m.perm_mode = 0 m.error_perm = 0.2 " + losses;
    build_sm_motor(motor);
    quelm::test::write_file(file("10p.poc"), kPoc);
    ASSERT_EQ(run("m.pocfilename = '10p.poc' m.num_pol_pair = 2 m.arm_length = 100"), "");
    // The stator's coil sides, outside the air gap, as the phase windings of the drivers.
    ASSERT_EQ(model::def_phase_wdgs(0.035f), model::kPhaseDone);
    ASSERT_EQ(model::windings().phase_tabs.num_phases, 3);
  }
  Linkages run_multi(int steps, double end_deg) {
    EXPECT_EQ(run("multi = {peakcurrent = 0, movepos0 = 0, movepos1 = " + std::to_string(end_deg) +
                  ", movesteps = " + std::to_string(steps) + ", speed = 3000}\n"
                  "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}\n"
                  "assert(calc_field_multi(100, 1, 0.2) == 0)"),
              "")
        << log();
    return linkages();
  }
  Linkages linkages() const {
    Linkages l;
    const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    const calc::PosResultTables& res = state().calc.multi_pos->results;
    l.phase_mode = mc.phase_wdg_mode;
    l.psi.assign(3, {});
    for (int p = 1; p <= mc.num_move_pos; ++p) {
      l.theta.push_back(res.pos_value[static_cast<std::size_t>(p - 1)] * 180.0 / kPi);
      for (int w = 1; w <= 3; ++w)
        l.psi[static_cast<std::size_t>(w - 1)].push_back(res.flux_grid.at(p, w, 1, 1));
    }
    return l;
  }
};

// Each short request moves the pattern by whole slots (15 degrees): 6 positions over 75 degrees
// are 6 slot steps, and 12 positions over the electrical period (180 degrees) become its 13
// slot positions; their angles are the angles the windings stand at (a step of 180/11 degrees
// would label the slot positions wrongly, and the phase of the flux linkage with them).
TEST_F(PhaseWindingMode, ShortRequestsGiveTheLinkagesOfTheTurningRunAtTheirSlotPositions) {
  struct Case {
    int steps;
    double end_deg;
    std::size_t positions;
  };
  build();
  const Linkages turned = run_multi(13, 180.0);
  ASSERT_EQ(turned.phase_mode, 0);
  double peak = 0.0;
  for (const auto& w : turned.psi)
    for (double v : w) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 0.0);
  for (const Case& c : {Case{6, 75.0, 6}, Case{12, 180.0, 13}}) {
    SCOPED_TRACE(c.steps);
    // The phase tables of the model's windings, as a driver prepares them before its run.
    ASSERT_EQ(model::def_phase_wdgs(0.035f), model::kPhaseDone);
    const Linkages shifted = run_multi(c.steps, c.end_deg);
    ASSERT_EQ(shifted.phase_mode, 1);
    ASSERT_EQ(shifted.theta.size(), c.positions);
    EXPECT_NEAR(shifted.theta.back(), c.end_deg, 1e-3);
    // The pattern moves: half a pole pitch on, the first winding links another flux.
    EXPECT_GT(std::fabs(shifted.psi[0][3] - shifted.psi[0][0]), 0.1 * peak);
    for (std::size_t p = 0; p < shifted.theta.size(); ++p) {
      const auto at = std::find_if(turned.theta.begin(), turned.theta.end(), [&](double t) {
        return std::fabs(t - shifted.theta[p]) < 1e-3;
      });
      ASSERT_NE(at, turned.theta.end()) << shifted.theta[p];
      const auto q = static_cast<std::size_t>(at - turned.theta.begin());
      for (std::size_t w = 0; w < 3; ++w)
        EXPECT_NEAR(shifted.psi[w][p], turned.psi[w][q], 1e-4 * peak)
            << "winding " << w + 1 << " at " << shifted.theta[p];
    }
  }
}

// A run with the windings shifted per phase computes no iron losses: it sets up no per-element
// loss arrays for them (nor renumbers the magnets for their storage), where a run that turns the
// rotor with losses on does.
TEST_F(PhaseWindingMode, ShiftedWindingsSetUpNoLossArrays) {
  build("m.calc_fe_loss = 1");
  const calc::LossArrays& arrays = *state().calc.loss_arrays;
  ASSERT_EQ(model::def_phase_wdgs(0.035f), model::kPhaseDone);
  ASSERT_EQ(run_multi(6, 75.0).phase_mode, 1);
  EXPECT_FALSE(arrays.el_fe_induction_1.allocated());
  EXPECT_FALSE(arrays.eddy_cu_vpot.allocated());
  ASSERT_EQ(run_multi(13, 180.0).phase_mode, 0);
  EXPECT_TRUE(arrays.el_fe_induction_1.allocated());
}

// The entries the shifted windings are written into carry nothing of what an earlier set-up of
// the result columns left there: a column that was an induction point (its observation code 30)
// or a node pair (its second node) is the flux linkage of its phase winding, as in the run that
// turns the rotor. Before, the induction-point column stayed one, looked for the flux density
// at its point outside the mesh, and the run ended with "No evaluation element at red point".
TEST_F(PhaseWindingMode, ShiftedWindingsTakeTheirEntriesWhole) {
  struct Case {
    const char* left;
    int code, second_key;  // what the earlier set-up left in entry 1
  };
  build();
  const Linkages turned = run_multi(13, 180.0);
  ASSERT_EQ(turned.phase_mode, 0);
  for (const Case& c : {Case{"an induction point", calc::kObsInductionPoint, 0},
                        Case{"a node pair", 0, 7}}) {
    SCOPED_TRACE(c.left);
    ASSERT_EQ(model::def_phase_wdgs(0.035f), model::kPhaseDone);
    calc::MultiWdgTab& t = *state().calc.multi_wdg;
    t.flux_kind2[0] = c.code;
    t.flux_key2[0] = c.second_key;
    // The run on the tables as they stand (the script command would set the columns anew).
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.nmove = 6;
    mc.range_phi = 75.0f;
    calc::MultiRunArgs args;
    calc::calc_field_multi(args);
    ASSERT_EQ(args.status, 0) << args.message;
    const Linkages shifted = linkages();
    ASSERT_EQ(shifted.phase_mode, 1);
    EXPECT_EQ(t.flux_kind2[0], 0);
    EXPECT_EQ(t.flux_key2[0], 0);
    double peak = 0.0;
    for (double v : turned.psi[0]) peak = std::max(peak, std::fabs(v));
    ASSERT_GT(peak, 0.0);
    for (std::size_t p = 0; p < shifted.theta.size(); ++p) {
      const auto at = std::find_if(turned.theta.begin(), turned.theta.end(), [&](double v) {
        return std::fabs(v - shifted.theta[p]) < 1e-3;
      });
      ASSERT_NE(at, turned.theta.end()) << shifted.theta[p];
      EXPECT_NEAR(shifted.psi[0][p], turned.psi[0][static_cast<std::size_t>(at - turned.theta.begin())],
                  1e-4 * peak)
          << "at " << shifted.theta[p];
    }
  }
}

// A shifted run puts the phase tables back with the model: they name the model's windings at
// the coil sides of the call, so that a second run on the tables as the first leaves them gives
// the same flux linkages. The tables used to stay moved on by the run's five slot steps (and
// name the windings it rebuilt last), and the second run's pattern started five slots on:
// winding 1 linked 0.244 Vs at 0 degrees instead of -0.456 Vs.
TEST_F(PhaseWindingMode, ASecondShiftedRunOnTheTablesTheFirstLeavesGivesTheSameLinkages) {
  build();
  const model::PhaseTabs prepared = model::windings().phase_tabs;
  const Linkages first = run_multi(6, 75.0);
  ASSERT_EQ(first.phase_mode, 1);
  ASSERT_EQ(first.theta.size(), 6u);
  EXPECT_TRUE(model::windings().phase_tabs.wkey == prepared.wkey);
  EXPECT_TRUE(model::windings().phase_tabs.dir == prepared.dir);
  const Linkages second = run_multi(6, 75.0);
  ASSERT_EQ(second.phase_mode, 1);
  ASSERT_EQ(second.theta.size(), first.theta.size());
  double peak = 0.0;
  for (const auto& w : first.psi)
    for (double v : w) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 0.0);
  for (std::size_t w = 0; w < 3; ++w)
    for (std::size_t p = 0; p < first.theta.size(); ++p)
      EXPECT_NEAR(second.psi[w][p], first.psi[w][p], 1e-4 * peak)
          << "winding " << w + 1 << " at " << first.theta[p];
}

// A shifted run whose rebuild takes a lower free key than the phase windings have (a winding
// inside the air gap held key 1 at the preparation and is gone since: the phases stand at keys
// 2, 3, 4, the rebuild takes 1, 2, 3): after the run the entries of the run's list name the
// phase windings of the model it put back, so that a later run on the list as it stands
// computes. They used to name the rebuild's keys: key 1, which the model no longer has, and
// keys 2 and 3 for the phases that are 3 and 4; the turning run was refused with "No elements
// found, deleted by mesh generation, force path wrong".
TEST_F(PhaseWindingMode, AfterAShiftedRunTheListNamesThePhaseWindingsOfTheModel) {
  build();
  model::test::move_winding(1, 4);
  ASSERT_EQ(run("def_new_wdg(14.1, 14.1, 'yellow', 'X', 100, 0, 'wi')"), "") << log();
  ASSERT_EQ(model::def_phase_wdgs(0.035f), model::kPhaseDone);
  int gone = 1;
  model::del_coil_sides(gone);
  // The slots of the machine counted again without the winding in the rotor.
  int model_slots = 0;
  state().base.machine->tot_num_slot = model::machine_slot_count(model_slots);
  const model::SavedWdgTab& phases = model::windings().saved;
  ASSERT_EQ(phases.num_saved_wdgs, 3);
  const std::vector<int> keys(phases.sw_key.begin(), phases.sw_key.begin() + 3);
  ASSERT_EQ(keys, (std::vector<int>{2, 3, 4}));
  quelm::test::write_file(file("10p.poc"), "3\n2\n3\n4\n0\n120\n240\n180\nsin\n0\n0\n");
  const Linkages shifted = run_multi(6, 75.0);
  ASSERT_EQ(shifted.phase_mode, 1);
  const calc::MultiWdgTab& t = *state().calc.multi_wdg;
  for (std::size_t e = 0; e < 3; ++e) {
    EXPECT_EQ(t.keys[e], keys[e]) << e;
    EXPECT_EQ(t.flux_key[e], keys[e]) << e;
  }
  // The rotor turned over the electrical period on the list as it stands.
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.nmove = 13;
  mc.range_phi = 180.0f;
  calc::MultiRunArgs args;
  calc::calc_field_multi(args);
  ASSERT_EQ(args.status, 0) << args.message;
  const Linkages turned = linkages();
  ASSERT_EQ(turned.phase_mode, 0);
  double peak = 0.0;
  for (const auto& w : shifted.psi)
    for (double v : w) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 0.0);
  for (std::size_t w = 0; w < 3; ++w)
    EXPECT_NEAR(turned.psi[w][0], shifted.psi[w][0], 1e-4 * peak) << "winding " << w + 1;
}

}  // namespace phase_winding_mode_test
}  // namespace quelm::qsl::test
