// The default sets of the field-calculation, winding, machine-simulation, design and edit
// macros, most of them taken from the model, and the corrections they leave in the model.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/materials/loss_data.h"
#include "model/windings/machine_data.h"
#include "model/windings/winding_tables.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"
#include "ui/templates/cad_fetch_support.h"

namespace quelm::ui::cad_fetch_test {
namespace macros_test {

using cad_defaults::FetchBlock;

// Both helpers return a reference into the shared state. What a test assigns through them is input
// to the next fetch, and what it reads after a fetch includes the corrections a block wrote back.
MachineParam& machine() { return *state().base.machine; }
calc::MultiCtrl& multi() { return *state().calc.multi_ctrl; }

// Each table here lists 23 names for fewer blocks (21 and 20), so a block can serve several names.
// Count and names are checked separately, because a set hides a name that two blocks claim.
TEST(MacroDefaults, EachTableHoldsItsBlocksAndNames) {
  EXPECT_EQ(cad_defaults::calc_blocks().size(), 21u);
  EXPECT_EQ(names_of(cad_defaults::calc_blocks()),
            (std::set<std::string>{"mult_cal_fast", "mult_cal_f_cur", "psd_psq_fast",
                                   "psd_psq_f_cur", "ld_lq_fast", "ld_lq_f_cur", "torq_calc",
                                   "torq_calc_cur", "cogg_calc", "cogg_calc_cur", "pm_sym_noload",
                                   "mot_sym_fast", "pm_sym_fast", "pm_sym_fast_lin",
                                   "pm_sym_f_cur", "pm_sym_loss", "gen_out_file", "shortcircuit",
                                   "Gen_winding", "FE-contr-data", "GEN_CMM_WDG", "GEN_CMM",
                                   "gen_pocfile"}));
  EXPECT_EQ(cad_defaults::machine_blocks().size(), 20u);
  EXPECT_EQ(names_of(cad_defaults::machine_blocks()),
            (std::set<std::string>{"com-motor_sim", "pm-motor_sim", "uni-motor_sim",
                                   "pm_syn_linmot", "pm_syn_mot", "syn_motor", "asyn_motor",
                                   "ld_lq_ide_alt", "pm_motor_d", "MAKRO_AUTO", "cad_muster1",
                                   "rotate_angle", "Make_Ellipse", "Displ_Stat/Rot",
                                   "leak_dist_wind", "leak_evol_wind", "calc_losses",
                                   "Magnet-data", "RZV-Daten", "PM-Syn1S", "PM-Syn2S", "PM-Syn3S",
                                   "cal_i_beta"}));
}

// Title and the stored value that decides: with every plane 5 but the test plane 0 the block
// writes its set; with the test plane 5 too it returns the stored par(30).
TEST(MacroDefaults, TheTestPlaneDecidesBetweenStoredAndDefaultSets) {
  // One row per macro: the name to fetch, the heading word expected, which can differ from the
  // name as in com-motor_sim, and the 1-based number of the plane that decides.
  struct Case {
    const char* name;
    const char* title;
    int test;
  } cases[] = {
      {"mult_cal_fast", "mult_cal_fast", 4}, {"mult_cal_f_cur", "mult_cal_f_cur", 4},
      {"pm_sym_loss", "pm_sym_loss", 4},     {"gen_out_file", "gen_out_file", 4},
      {"GEN_CMM_WDG", "GEN_CMM_WDG", 1},     {"com-motor_sim", "COM_MOT_SIM", 1},
      {"pm-motor_sim", "PM-MOT-SIM", 1},     {"uni-motor_sim", "UNI-MOT-SIM", 1},
      {"pm_motor_d", "pm_motor_d", 3},       {"cad_muster1", "cad_muster1", 1},
      {"rotate_angle", "rotate_angle", 1},   {"Make_Ellipse", "Make_Ellipse", 1},
      {"Displ_Stat/Rot", "Displ_Stat/Rot", 1}, {"leak_dist_wind", "leak_dist_wind", 1},
      {"leak_evol_wind", "leak_evol_wind", 1}, {"RZV-Daten", "RZV-Daten", 1},
  };
  for (const Case& c : cases) {
    for (bool stored : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (stored ? " stored" : " default"));
      // Without the reset, planes and model corrections left by the previous row would take part
      // in this choice.
      reset_state();
      // For mult_cal_fast the default pass stores 0 in plane 4 and 5 in the other 29 planes; the
      // stored pass has 5 in all 30. Plane 30 is not the deciding plane of any row, so it can
      // serve as the marker below.
      for (int k = 1; k <= 30; ++k) store_value(c.name, k, k == c.test && !stored ? 0.0f : 5.0f);
      const Fetched f = fetch(c.name, 99.0f);
      EXPECT_EQ(word(f), c.title);
      // In the default pass par(30) may be cleared or keep the caller's 99, depending on the
      // block. Neither equals 5, so one comparison covers both kinds of set.
      EXPECT_EQ(f.p(30) == 5.0f, stored);
    }
  }
}

TEST(MacroDefaults, MultiPositionDefaultsOfAPolarModel) {
  MachineParam& m = machine();
  m.num_pol_pair = 4;
  m.npols_gen = 2;
  m.fc_radius = 0.05f;
  // A count of 0 makes the block fall back to 49 positions, which it returns in ipar(1) and also
  // leaves in the model.
  multi().num_move_pos = 0;
  const Fetched f = fetch("mult_cal_fast", 99.0f);
  EXPECT_EQ(f.p(1), 0.0f);
  EXPECT_EQ(f.p(3), 4.0f);
  EXPECT_EQ(f.p(4), 2.0f);
  // The model holds the radius in metres and the dialog line shows millimetres: 0.05 becomes 50.
  // The conversion can round, hence the float comparison instead of an exact one.
  EXPECT_FLOAT_EQ(f.p(7), 50.0f);
  // Four pole pairs are 8 poles of 360 / 8 = 45 degrees each, and the 2 poles in the model span 90
  // degrees.
  EXPECT_EQ(f.g(1), 90.0f);
  EXPECT_EQ(f.g(3), 3000.0f);
  EXPECT_EQ(f.i(1), 49);
  EXPECT_EQ(f.i(2), 0);
  EXPECT_EQ(multi().num_move_pos, 49);
  // These two entries lie outside what the default set writes, so the caller's 99 must survive in
  // them.
  EXPECT_EQ(f.p(16), 99.0f);
  EXPECT_EQ(f.g(4), 99.0f);
  // The stored set takes the model's poles, radius and speed.
  store_value("mult_cal_fast", 4, 3.0f);
  // Plane 4 decides for this macro, so its 3 selects the stored set. Even then par(4) comes back
  // as the model's 2, and the 1 stored in plane 1 gives way to the 0 of a polar model.
  store_value("mult_cal_fast", 1, 1.0f);
  m.speed = 1500.0f;
  const Fetched s = fetch("mult_cal_fast");
  EXPECT_EQ(s.p(1), 0.0f);
  EXPECT_EQ(s.p(4), 2.0f);
  EXPECT_EQ(s.g(1), 90.0f);
  EXPECT_EQ(s.g(3), 1500.0f);
  EXPECT_EQ(s.i(1), 49);  // none stored
}

// The same macro without a pole angle: in an x-y model the movement period takes the place of the
// sector in par(4) and gpar(1), and par(1) turns to 1.
TEST(MacroDefaults, MultiPositionDefaultsOfLinearModels) {
  MachineParam& m = machine();
  m.move_period = 24.0f;
  m.speed = 2.0f;
  control().coord_system = kCoordCartesian;
  Fetched f = fetch("mult_cal_fast");
  EXPECT_EQ(f.p(1), 1.0f);
  EXPECT_EQ(f.p(4), 24.0f);
  EXPECT_EQ(f.p(7), 0.0f);
  EXPECT_EQ(f.p(8), 0.0f);
  EXPECT_EQ(f.g(1), 24.0f);
  EXPECT_EQ(f.g(2), 0.0f);
  EXPECT_EQ(f.g(3), 2.0f);
  // Only the coordinate system changes here. In an r-z model the period of 24 and the speed of 2
  // set above no longer reach gpar(1) and gpar(3), which come back as 0 and 1, while gpar(2)
  // becomes 1.
  control().coord_system = kCoordRz;
  f = fetch("mult_cal_fast");
  EXPECT_EQ(f.g(1), 0.0f);
  EXPECT_EQ(f.g(2), 1.0f);
  EXPECT_EQ(f.g(3), 1.0f);
}

// A speed of 0 becomes 3000 in a polar and 1 in an x-y model, in the model too; the torque
// calculation of an x-y model works on one pole.
TEST(MacroDefaults, TorqueCalculationCorrectsTheSpeedAndPoles) {
  // The speed and poles of a row are the values expected after the fetch; each row starts from a
  // speed of 0 and 3 poles. The r-z row keeps its speed of 0 but is also cut to one pole.
  struct Case {
    int coord;
    float speed;
    int poles;
  } cases[] = {{kCoordPolar, 3000.0f, 3}, {kCoordCartesian, 1.0f, 1}, {kCoordRz, 0.0f, 1}};
  for (const Case& c : cases) {
    reset_state();
    control().coord_system = c.coord;
    machine().speed = 0.0f;
    machine().npols_gen = 3;
    const Fetched f = fetch("torq_calc");
    EXPECT_EQ(f.p(14), c.speed);
    EXPECT_EQ(machine().speed, c.speed);
    EXPECT_EQ(machine().npols_gen, c.poles);
  }
}

TEST(MacroDefaults, TorqueCalculationTakesOnlyTheFurtherGeneralValuesFromTheTable) {
  store_value("torq_calc", 4, 2.0f);
  // The 555 is a decoy: par(2) must come from the armature length of 60 set below, whatever its
  // plane holds. The values stored for gpar(3) and ipar(5) do come through.
  store_value("torq_calc", 2, 555.0f);
  store_gvalue("torq_calc", 3, 7.0f);
  store_ivalue("torq_calc", 5, 8);
  machine().arm_length = 60.0f;
  const Fetched f = fetch("torq_calc", 99.0f);
  EXPECT_EQ(f.p(2), 60.0f);
  EXPECT_EQ(f.g(3), 7.0f);
  EXPECT_EQ(f.i(5), 8);
  // The caller's 99 does not survive in par(30), unlike in the sets that leave their unnamed
  // entries alone.
  EXPECT_EQ(f.p(30), 0.0f);
}

// One parallel winding is handed out as 1 and stays 1 in the model: 0 would be an invalid count
// in the model file and would scale the currents to nothing.
TEST(MacroDefaults, OneParallelWindingStaysOne) {
  // The position is the 1-based par entry in which the macro hands out the number of parallel
  // windings; it differs from block to block.
  struct Case {
    const char* name;
    int position;
  } cases[] = {{"torq_calc", 9},     {"pm_sym_fast", 11},  {"pm_sym_fast_lin", 11},
               {"mot_sym_fast", 11}, {"pm_sym_f_cur", 11}, {"pm_sym_noload", 8},
               {"pm_sym_loss", 7},   {"asyn_motor", 11},   {"mult_cal_fast", 12},
               {"cogg_calc", 13},    {"shortcircuit", 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    machine().num_par_wdgs = 1.0f;
    // The no-load macro returns its stored set while plane 3 is 0, and that empty set would give 0
    // here. A 1 in plane 3 leads it to the default set, which reads the machine.
    if (std::string(c.name) == "pm_sym_noload") store_value(c.name, 3, 1.0f);
    EXPECT_EQ(fetch(c.name).p(c.position), 1.0f);
    EXPECT_EQ(machine().num_par_wdgs, 1.0f);
  }
}

// Plane 3 holds the pole-pair line. A 2 there gives the stored set and a 3 the default set, so
// being above 0 is not enough to select the stored one.
TEST(MacroDefaults, PmMotorSetsChooseTheStoredSetByThePolePairLine) {
  model::TemplateState& t = *state().model.templates;
  t.current_file = "/work/a.poc";
  t.result_file = "a.poc";
  for (int k = 1; k <= 15; ++k) store_value("pm_sym_fast", k, 4.0f);
  store_value("pm_sym_fast", 3, 2.0f);
  Fetched f = fetch("pm_sym_fast");
  // Planes 8, 10, 14 and 15 were all stored as 4, yet they return as 0, 0, 0 and 1: the block
  // forces these lines even in the stored set.
  EXPECT_EQ(f.p(8), 0.0f);
  EXPECT_EQ(f.p(10), 0.0f);
  EXPECT_EQ(f.p(14), 0.0f);
  EXPECT_EQ(f.p(15), 1.0f);
  EXPECT_EQ(f.p(9), 4.0f);
  EXPECT_EQ(f.g(1), 4.0f);  // value(4)
  EXPECT_EQ(t.current_file, "/work/a.poc");
  store_value("pm_sym_fast", 3, 3.0f);
  // The default set reads the current from the multi-calculation record and the radius from the
  // machine, 0.03 m becoming 30 mm.
  multi().fast_current = 12.0f;
  machine().fc_radius = 0.03f;
  f = fetch("pm_sym_fast");
  EXPECT_EQ(f.p(9), 12.0f);
  EXPECT_FLOAT_EQ(f.p(13), 30.0f);
  EXPECT_EQ(f.p(15), 1.0f);
  // Taking the default set also blanks both file names in the template state, whereas the stored
  // set above left the current file untouched. A fetch is therefore not a pure read.
  EXPECT_EQ(t.current_file, "");
  EXPECT_EQ(t.result_file, "");
}

TEST(MacroDefaults, NoLoadAndMotorSetsHaveTheirOwnStoredRules) {
  // The no-load set is stored while its pole-pair line is 0, a cell never written included.
  Fetched f = fetch("pm_sym_noload", 99.0f);
  EXPECT_EQ(f.p(8), 0.0f);
  EXPECT_EQ(f.p(1), 0.0f);
  // The choice runs opposite to the macros of the plane table: a value above 0 gives the default
  // set. It puts the radius in par(11), 0.02 m as 20 mm, and leaves par(13) to the caller.
  store_value("pm_sym_noload", 3, 1.0f);
  machine().fc_radius = 0.02f;
  f = fetch("pm_sym_noload", 99.0f);
  EXPECT_FLOAT_EQ(f.p(11), 20.0f);
  EXPECT_EQ(f.p(12), 1.0f);
  EXPECT_EQ(f.p(13), 99.0f);
  // A stored motor set has no move positions.
  multi().num_move_pos = 30;
  store_value("mot_sym_fast", 3, 2.0f);
  // The returned values do not matter here; the fetch is made for its side effect of resetting the
  // 30 positions in the model to 0.
  fetch("mot_sym_fast");
  EXPECT_EQ(multi().num_move_pos, 0);
}

// A shared block need not use the fetched name as its heading: ld_lq_f_cur is headed ld_lq_fast,
// while both psd_psq names head their own sets.
TEST(MacroDefaults, TitlesOfTheSharedBlocksFollowTheName) {
  EXPECT_EQ(word(fetch("ld_lq_f_cur")), "ld_lq_fast");
  EXPECT_EQ(word(fetch("ld_lq_fast")), "ld_lq_fast");
  EXPECT_EQ(word(fetch("psd_psq_f_cur")), "psd_psq_f_cur");
  EXPECT_EQ(word(fetch("psd_psq_fast")), "psd_psq_fast");
  // The excitation current reaches the f_cur variant of psd_psq but not the fast one, which shows
  // 0 in the same line. In ld_lq_f_cur it sits in par(10) instead of par(15).
  multi().load_ex_cur = 2.5f;
  EXPECT_EQ(fetch("psd_psq_f_cur").p(15), 2.5f);
  EXPECT_EQ(fetch("psd_psq_fast").p(15), 0.0f);
  EXPECT_EQ(fetch("ld_lq_f_cur").p(10), 2.5f);
}

TEST(MacroDefaults, GenWindingWithoutSlotsProposesAndSetsAWinding) {
  machine().tot_num_slot = 0;
  machine().num_pol_pair = 2;
  Fetched f = fetch("Gen_winding", 99.0f);
  EXPECT_EQ(word(f), "Gen_winding");
  // Two pole pairs make 4 poles, and the proposed 12 slots over 4 poles give a coil span of 12 / 4
  // = 3.
  const std::vector<float> want = {12, 4, 3, 1, 20, 1, 3, 3, 1, 1, 1};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(f.par[k], want[k]) << k + 1;
  EXPECT_EQ(f.i(1), 0);
  EXPECT_EQ(f.i(3), 0);
  EXPECT_EQ(f.i(4), 99);
  // The proposal is written to the machine, the winding generator and the template record. The
  // second fetch relies on this: with 12 slots now in the machine it no longer proposes a winding.
  EXPECT_EQ(machine().tot_num_slot, 12);
  EXPECT_EQ(model::windings().gen.num_wires, 20);
  EXPECT_EQ(state().model.tpl_params->coil_span, 3.0f);

  // With slots and an empty cell: the forced lines and the model's coil span and slots.
  model::windings().gen.coil_span = 5;
  machine().num_slots_gen = 6;
  f = fetch("Gen_winding", 99.0f);
  // Entries 7 and 8 are the coil span of 5 and the 6 generated slots just set in the model. The
  // zeros come from the empty cell, and the 12 slots of the earlier proposal do not appear in
  // par(1).
  const std::vector<float> stored = {0, 0, 3, 1, 0, 0, 5, 6, 1, 1, 1, 1, 0, 0, 0};
  for (std::size_t k = 0; k < stored.size(); ++k) EXPECT_EQ(f.par[k], stored[k]) << k + 1;
  EXPECT_EQ(f.i(10), 0);
}

TEST(MacroDefaults, ShortCircuitKeepsAStoredInductanceAndTheCallersLines) {
  store_value("shortcircuit", 4, 0.003f);
  // The sign of a current is dropped: -7 at the first step is returned as 7 in par(8).
  state().calc.ident_grid->currents[0] = -7.0f;
  machine().speed = -1500.0f;  // the sign is the direction of the movement
  const Fetched f = fetch("shortcircuit", 99.0f);
  EXPECT_EQ(f.p(4), 0.003f);
  // The identification grid holds no inductances or flux here, so the caller's entries for them
  // must stay rather than be overwritten with 0.
  for (int k : {1, 2, 3, 5, 6, 19}) EXPECT_EQ(f.p(k), 99.0f) << k;
  EXPECT_EQ(f.p(8), 7.0f);
  EXPECT_EQ(f.p(10), 1500.0f);  // the machine's speed, not the caller's line
  EXPECT_EQ(f.p(12), 3.0f);
  EXPECT_EQ(f.g(1), 99.0f);
  store_value("shortcircuit", 4, 0.0f);
  EXPECT_EQ(fetch("shortcircuit").p(4), 0.0f);  // no windings
}

// The machine's own values come from the identification at its current step (the first when
// none is set); without an identification the entered values stay.
TEST(MacroDefaults, ShortCircuitTakesTheIdentifiedMachineAtTheCurrentStep) {
  // Steps count from 1 while the grid arrays count from 0, so step 3 reads index 2. A step of 0 is
  // replaced by 1, and the corrected step is left in the model.
  struct Case {
    const char* what;
    int step;          // current-step index before the fetch
    float resistance;  // of the last run
    float r, ld, lq, psi, current;  // entries 1, 2, 3, 6, 8 expected
    int step_after;
  } cases[] = {
      {"step 3 of an identification", 3, 0.25f, 0.25f, 0.004f, 0.009f, 0.5f, 30.0f, 3},
      {"no step set: the first", 0, 0.25f, 0.25f, 0.002f, 0.006f, 0.3f, 10.0f, 1},
      {"no resistance of the run", 3, 0.0f, 99.0f, 0.004f, 0.009f, 0.5f, 30.0f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    calc::IdentGrid& grid = *state().calc.ident_grid;
    grid.currents[0] = 10.0f;
    grid.currents[2] = -30.0f;
    grid.ld[0][0] = 0.002f;
    grid.lq[0][0] = 0.006f;
    grid.ld[2][0] = 0.004f;
    grid.lq[2][0] = 0.009f;
    grid.ld[2][1] = 0.1f;  // a later angle step is not the short circuit's
    // The grid holds the flux as a peak value and the macro returns its magnitude divided by the
    // square root of 2. The -0.5 times that root at index 2 thus comes back as 0.5.
    grid.magnet_flux[0] = 0.3f * std::sqrt(2.0f);
    grid.magnet_flux[2] = -0.5f * std::sqrt(2.0f);
    // A resistance of 0 counts as not available, so the third row expects the caller's 99 in
    // par(1) while the other values still come from the grid.
    state().calc.result_values->resistance = c.resistance;
    multi().n_cur = c.step;
    const Fetched f = fetch("shortcircuit", 99.0f);
    EXPECT_FLOAT_EQ(f.p(1), c.r);
    EXPECT_FLOAT_EQ(f.p(2), c.ld);
    EXPECT_FLOAT_EQ(f.p(3), c.lq);
    EXPECT_FLOAT_EQ(f.p(6), c.psi);
    EXPECT_FLOAT_EQ(f.p(8), c.current);
    EXPECT_EQ(multi().n_cur, c.step_after);
    EXPECT_EQ(multi().nsteps, c.step_after);
    EXPECT_EQ(multi().linear_flag, control().coord_system == kCoordPolar ? 0 : 1);
  }
  // The movement follows the model: rotating in a polar one, linear in a cartesian one.
  for (const int system : {kCoordPolar, kCoordCartesian}) {
    reset_state();
    control().coord_system = system;
    // 7 is neither of the two possible results, so the check fails if the fetch does not write the
    // flag at all.
    multi().linear_flag = 7;
    fetch("shortcircuit", 99.0f);
    EXPECT_EQ(multi().linear_flag, system == kCoordPolar ? 0 : 1) << system;
  }
}

TEST(MacroDefaults, OutputFileSwitchesAreClearedWhenNothingIsStored) {
  const Fetched f = fetch("gen_out_file", 99.0f);
  // The loop runs over the whole of par, while gpar and ipar must keep the caller's 99: the
  // clearing is limited to the switches.
  for (float v : f.par) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(f.g(1), 99.0f);
  EXPECT_EQ(f.i(1), 99);
}

TEST(MacroDefaults, InductionMotorDefaultsAndTheirCorrections) {
  MachineParam& m = machine();
  m.arm_length = 100.0f;  // mm
  m.asyn_bar_length = 1.2f;  // 12 armature lengths, m
  m.num_pol_pair = 0;
  m.npols_gen = 0;
  // The model keeps the angular frequency: 314.15927 / (2 pi) gives the 50 Hz expected in par(3).
  control().field_freq = 314.15927f;
  Fetched f = fetch("asyn_motor", 99.0f);
  EXPECT_EQ(f.p(1), 230.0f);
  EXPECT_FLOAT_EQ(f.p(3), 50.0f);
  EXPECT_EQ(f.p(6), 100.0f);
  EXPECT_EQ(f.p(7), 100.0f);
  // A bar 12 armature lengths long is replaced in the model by the armature length, 100 mm or 0.1
  // m. The 0.15 m tried further down, 1.5 armature lengths, is accepted and returned as 150 mm.
  EXPECT_FLOAT_EQ(m.asyn_bar_length, 0.1f);
  EXPECT_EQ(f.p(9), 1.0f);
  EXPECT_EQ(f.p(10), 2.0f);
  // Zero pole pairs and zero poles are corrected to 1 and 2, in the returned lines and in the
  // machine alike.
  EXPECT_EQ(m.num_pol_pair, 1);
  EXPECT_EQ(m.npols_gen, 2);
  EXPECT_EQ(f.p(4), 99.0f);
  EXPECT_EQ(f.p(5), 0.0f);  // no windings: no end-winding reactance
  EXPECT_EQ(f.g(3), 0.0f);
  EXPECT_EQ(f.i(4), 99);
  m.asyn_bar_length = 0.15f;
  EXPECT_FLOAT_EQ(fetch("asyn_motor").p(7), 150.0f);
  // The stored set with its own reactance.
  store_value("asyn_motor", 1, 1.0f);
  store_value("asyn_motor", 5, 0.8f);
  f = fetch("asyn_motor");
  EXPECT_EQ(f.p(5), 0.8f);
  EXPECT_EQ(f.p(1), 1.0f);
}

TEST(MacroDefaults, MotorSimulationsTakeTheMachineData) {
  MachineParam& m = machine();
  struct Case {
    // The count is held as a float but must be whole: 1.5 is rounded to 2, and the rounded count
    // is also written back to the machine.
    float par_wdgs, returned;
  } cases[] = {{1.5f, 2.0f}, {3.0f, 3.0f}};
  for (const Case& c : cases) {
    m.num_par_wdgs = c.par_wdgs;
    const Fetched f = fetch("com-motor_sim");
    EXPECT_EQ(f.p(13), c.returned);
    EXPECT_EQ(m.num_par_wdgs, c.returned);
  }
  // The armature bars and field turns are the conductor counts of the armature and the
  // excitation that the winding scan of the last calculation (`winding_geometry`) left.
  model::MachineData& md = *state().model.machine_data;
  md.arm_conductors = 24;
  EXPECT_EQ(fetch("com-motor_sim").p(9), 1.0f);  // no windings in the last run
  EXPECT_EQ(fetch("com-motor_sim").p(10), 0.0f);
  // The 24 conductors were already set, but par(9) stayed at 1 until the last run counted
  // windings. Setting this count is what makes the block use them.
  multi().num_windings = 3;
  EXPECT_EQ(fetch("com-motor_sim").p(9), 24.0f);
  md.exc_conductors = 200;
  EXPECT_EQ(fetch("com-motor_sim").p(10), 200.0f);

  EXPECT_EQ(fetch("uni-motor_sim").p(12), 2.0f);
  model::windings().cmm.wdg_poles = 4;
  EXPECT_EQ(fetch("uni-motor_sim").p(12), 4.0f);
}

TEST(MacroDefaults, PmSynchronousMotorSetsAndTheAlwaysStoredOnes) {
  // A value above 0 in plane 1 leads this macro to its default set, with the amplitude of 8 from
  // the winding table in par(2). With plane 1 back at 0 the stored 3 is returned instead.
  store_value("pm_syn_mot", 1, 2.0f);
  state().calc.multi_wdg->amplitude[0] = 8.0f;
  Fetched f = fetch("pm_syn_mot", 99.0f);
  EXPECT_EQ(f.p(1), 0.0f);
  EXPECT_EQ(f.p(2), 8.0f);
  EXPECT_EQ(f.p(9), 99.0f);
  EXPECT_EQ(f.p(11), 99.0f);
  store_value("pm_syn_mot", 1, 0.0f);
  store_value("pm_syn_mot", 2, 3.0f);
  EXPECT_EQ(fetch("pm_syn_mot").p(2), 3.0f);

  f = fetch("pm_syn_linmot", 99.0f);  // a cell never written is returned as it stands
  EXPECT_EQ(f.p(1), 0.0f);
  multi().exc_wdg_key = 7;
  store_value("syn_motor", 15, 2.0f);
  store_value("syn_motor", 6, 2.5f);
  f = fetch("syn_motor");
  EXPECT_EQ(f.p(15), 7.0f);
  EXPECT_EQ(f.p(6), 2.5f);
}

TEST(MacroDefaults, EditMacrosReturnOnlyTheirStoredParameters) {
  for (const char* name : {"Make_Ellipse", "Displ_Stat/Rot"}) {
    SCOPED_TRACE(name);
    reset_state();
    // The default radius is kept in metres and shown in millimetres, 0.04 becoming 40. It gives
    // way as soon as plane 1 holds a value.
    state().model.templates->deform_range_radius = 0.04f;
    Fetched f = fetch(name, 99.0f);
    EXPECT_FLOAT_EQ(f.p(1), 40.0f);
    EXPECT_EQ(f.p(5), 99.0f);
    store_value(name, 1, 30.0f);
    f = fetch(name, 99.0f);
    EXPECT_EQ(f.p(1), 30.0f);
    // The stored set also hands out planes that were never written, so par(5) turns from the
    // caller's 99 to 0. The general values and counts stay the caller's in either case.
    EXPECT_EQ(f.p(5), 0.0f);
    EXPECT_EQ(f.g(1), 99.0f);
    EXPECT_EQ(f.i(1), 99);
  }
}

TEST(MacroDefaults, FixedMacrosIgnoreStoredValues) {
  struct Case {
    const char* name;
    std::vector<float> par;
  } cases[] = {{"MAKRO_AUTO", {0}},
               {"ld_lq_ide_alt", {10, 5, -50, 50, 5, 5, 34.22f, 2, 1, 12, 0, 0, 4, 0}},
               {"calc_losses", {0, 0, 0, 50, 1, 0, 1, 1, 0, 1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filling all planes with 5 would select a stored set if these macros had one. Entry 30 must
    // still show the caller's 99, neither 5 nor 0.
    for (int k = 1; k <= 30; ++k) store_value(c.name, k, 5.0f);
    const Fetched f = fetch(c.name, 99.0f);
    for (std::size_t k = 0; k < c.par.size(); ++k) EXPECT_EQ(f.par[k], c.par[k]) << k + 1;
    EXPECT_EQ(f.p(30), 99.0f);
  }
  EXPECT_EQ(fetch("MAKRO_AUTO").i(1), 4);
  EXPECT_EQ(fetch("ld_lq_ide_alt").i(1), 1500);
}

TEST(MacroDefaults, LeakageMacrosWithoutARadiusTakeOneSegmentAndTwoPoles) {
  machine().arm_length = 80.0f;
  // The 7 acts as a marker: a search for coil sides would replace it, and without a radius the
  // block must not start one.
  model::windings().coil_sides.num_coil_sides = 7;  // left by an earlier run
  Fetched f = fetch("leak_dist_wind", 99.0f);
  EXPECT_EQ(f.p(1), 1.0f);
  EXPECT_EQ(f.p(2), 2.0f);
  EXPECT_EQ(f.p(3), 0.0f);
  EXPECT_EQ(f.p(8), 80.0f);
  EXPECT_EQ(f.p(18), 0.0f);
  EXPECT_EQ(f.p(19), 99.0f);
  EXPECT_EQ(model::windings().coil_sides.num_coil_sides, 7);  // the coil sides not searched
  f = fetch("leak_evol_wind", 99.0f);
  EXPECT_EQ(f.p(3), 99.0f);  // the reference radius is the caller's
  EXPECT_EQ(f.p(11), 80.0f);
  EXPECT_EQ(f.p(17), 99.0f);
}

TEST(MacroDefaults, SampleRotorRotationAndDataSheetOfTheMachine) {
  model::TplParamRec& r = *state().model.tpl_params;
  r.magn_rad = 30.0f;
  r.magn_type = 2.0f;
  // The conversion to a count cuts off the fraction: 6.7 poles become 6, not 7. The 2.9 in the
  // data sheet below becomes 2 in the same way.
  r.num_poles = 6.7f;
  r.npols_gen = 2.0f;
  Fetched f = fetch("cad_muster1", 99.0f);
  EXPECT_EQ(f.p(1), 30.0f);
  EXPECT_EQ(f.p(4), 2.0f);
  EXPECT_EQ(f.i(1), 6);
  EXPECT_EQ(f.i(2), 2);
  EXPECT_EQ(f.p(8), 0.0f);

  machine().fc_radius = 0.025f;
  f = fetch("rotate_angle", 99.0f);
  EXPECT_FLOAT_EQ(f.p(4), 25.0f);
  EXPECT_EQ(f.p(1), 1.0f);
  EXPECT_EQ(f.p(5), 0.0f);

  auto& rzv = state().model.templates->rzv_data;
  rzv[18] = 1500.0f;
  rzv[19] = 2.9f;
  // Fetching the data sheet also copies the machine's conductivity into the copper-loss record, as
  // the last check of this test shows.
  machine().conductivity = 4.0e7f;
  f = fetch("RZV-Daten", 99.0f);
  EXPECT_EQ(f.p(1), 205.0f);
  EXPECT_EQ(f.p(16), 1.2f);
  EXPECT_EQ(f.i(1), 1500);
  EXPECT_EQ(f.i(2), 2);
  EXPECT_EQ(f.p(18), 99.0f);
  EXPECT_EQ(state().model.cu_loss->cuconduct[1], 4.0e7f);
}

TEST(MacroDefaults, CommutatorWindingDefaultsSetTheGenerator) {
  // The slot count comes from the commutator winding. The 8 in par(7) is the block's own default,
  // and the fetch writes it back as the winding's iron slots.
  model::windings().cmm.num_slots = 18;
  const Fetched f = fetch("GEN_CMM_WDG", 99.0f);
  EXPECT_EQ(f.p(6), 18.0f);
  EXPECT_EQ(f.p(7), 8.0f);
  EXPECT_EQ(f.p(9), 0.1f);
  EXPECT_EQ(f.g(3), 0.0f);
  EXPECT_EQ(f.g(4), 99.0f);
  EXPECT_EQ(model::windings().cmm.fe_slots, 8);
  EXPECT_EQ(model::windings().gen.num_wires, 1);
  const Fetched p = fetch("gen_pocfile", 99.0f);
  EXPECT_EQ(p.p(5), 3.0f);
  EXPECT_EQ(p.p(7), 99.0f);
  EXPECT_EQ(p.i(3), 0);
}

}  // namespace macros_test
}  // namespace quelm::ui::cad_fetch_test
