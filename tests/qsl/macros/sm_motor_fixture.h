// The surface-magnet motor of the templates that the fast-run tests build: STATOR_3,
// Magnet-Sector, Gen_winding and connect_models, 4 poles with one pole pitch in the model,
// linear iron, a three-phase single-layer winding of 40 wires. The tests vary the slot count,
// the nonlinear iteration of the control data and the rotor (`kIronMagnetRotor`: buried magnets,
// Ld != Lq).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {

// The rotor of the surface-magnet motor.
inline constexpr const char* kSectorRotor =
    "m.magn_rad = 33.5 m.yoke_rad = 12 m.magn_height = 5 m.magn_width = 80 "
    "m.airgap = 1 m.nodedist = 2 m.condshaft_r = 12 m.magn_num = 1 "
    "m.magn_perm = 28.5 m.magn_l = 100 m.magn_ori = 1 m.magn_type = 2 "
    "m.magn_shape = 0 m.br_height = 0 m.br_width = 0 m.num_poles = 4 "
    "m.npols_gen = 1 m.zeroangl = 0 m.cond_shaft = 0 m.mcvkey_mshaft = 'dummy' "
    "m.mcvkey_yoke = 'dummy'";
// "Magnet Iron 4" in the same bore: one flat magnet (4 x 28 mm) per pole buried 4 mm below the
// rotor surface (34 mm), air pockets from its ends along the pole axis, 0.5 mm iron webs. The
// linear iron of the bridges carries much of the magnet and d-axis flux: Ld is about 5 % below
// Lq.
inline constexpr const char* kIronMagnetRotor =
    "m.magn_rad = 34 m.yoke_rad = 12 m.magn_height = 4 m.magn_width = 28 m.magn_di_ra = 4 "
    "m.gap_ma_iron = 0 m.iron_bfe = 0.5 m.air_space_h = 4 m.corner_r = 1 m.air_sp_ori = 1 "
    "m.magn_num = 1 m.magn_ori = 1 m.iron_shape = 0 m.nodedist = 1 m.airgap = 0.67 "
    "m.num_poles = 4 m.npols_gen = 1 m.zeroangl = 0 m.cond_shaft = 0 "
    "m.mcvkey_mshaft = 'dummy' m.mcvkey_yoke = 'dummy'";

struct SmMotor {
  int slots = 12;                  // in the whole circle; a quarter of them in the model
  std::string tooth_width = "9";   // mm
  std::string iteration = "m.num_nonl_it = 100 m.perm_mode = 0 m.error_perm = 0.05";
  std::string rotor_template = "Magnet-Sector";
  std::string rotor = kSectorRotor;
};

class SmMotorFixture : public PreModelsFixture {
 protected:
  void build_sm_motor(const SmMotor& motor) {
    const std::string slots = std::to_string(motor.slots);
    const std::string per_pole = std::to_string(motor.slots / 4);
    ASSERT_EQ(run("m.hc_min = 0 m.con_hdcopy = 0 m.b_max = 2.2 m.b_min = 0 m.calc_fe_loss = 0 "
                  "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 "
                  "m.name_bch_log = 0 m.st_size_move = 1 " + motor.iteration +
                  " m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 0 "
                  "m.intern_bndc = 0"),
              "");
    ASSERT_EQ(pre_models("FE-contr-data"), "");
    ASSERT_EQ(run("m.yoke_diam = 130 m.inside_diam = 70 m.slot_height = 20 m.slot_h1 = 2 "
                  "m.slot_h2 = 4 m.slot_width = 3 m.slot_r1 = 0 m.slot_r2 = 0 m.wedge_width1 = 0 "
                  "m.wedge_width2 = 0 m.nodedist = 2 m.middle_line = 0 m.tooth_width = " +
                  motor.tooth_width + " m.slot_top_sh = 0 m.airgap = 1 m.tot_num_sl = " + slots +
                  " m.num_sl_gen = " + per_pole + " m.zeroangl = 0 m.mcvkey_yoke = 'dummy'"),
              "");
    ASSERT_EQ(pre_models("STATOR_3"), "");
    ASSERT_EQ(run(motor.rotor), "");
    ASSERT_EQ(pre_models(motor.rotor_template), "") << log();
    ASSERT_EQ(run("m.remanenc = 1.2 m.relperm = 1.05 m.magncond = 625000"), "");
    ASSERT_EQ(pre_models("Magnet-data"), "");
    ASSERT_EQ(run("m.tot_num_slot = " + slots +
                  " m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 m.num_wires = 40 "
                  "m.current = 0 m.coil_span = " + per_pole + " m.num_slots = " + per_pole +
                  " m.mat_type = 1 m.wind_type = 1 m.win_asym = 1 m.wdg_location = 1 "
                  "m.curr_inp = 0 m.dq_offset = 0"),
              "");
    ASSERT_EQ(pre_models("Gen_winding"), "");
    ASSERT_EQ(pre_models("connect_models"), "");
  }
};

}  // namespace quelm::qsl::test
