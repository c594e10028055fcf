// The 12-slot surface-magnet motor of the templates (STATOR_3, Magnet-Sector, Gen_winding,
// connect_models; 4 poles, one pole pitch in the model, linear iron, 40 wires) as a batch
// script that builds it and saves it as "gws_motor": the slotted machine whose stator
// GWStator_auto replaces.
#pragma once

#include <string>

namespace quelm::test {

// The machine itself, from the FE control data to the joined stator and rotor: the body of
// the scripts that build it under their own model names.
// The stator of that machine: STATOR_3 of 12 slots, 3 of them in the model, bore 70 mm.
inline constexpr const char* kSpm12StatorScript = R"(m.yoke_diam = 130     m.inside_diam = 70    m.slot_height = 20  m.slot_h1 = 2
m.slot_h2 = 4         m.slot_width = 3      m.slot_r1 = 0       m.slot_r2 = 0
m.wedge_width1 = 0    m.wedge_width2 = 0    m.nodedist = 2      m.middle_line = 0
m.tooth_width = 9     m.slot_top_sh = 0     m.airgap = 1        m.tot_num_sl = 12
m.num_sl_gen = 3      m.zeroangl = 0        m.mcvkey_yoke = 'dummy'
pre_models("STATOR_3")
)";

// The machine with the stopping tolerance of its nonlinear iteration and the conductivity of its
// magnets (S/m) as given.
inline std::string spm12_machine_script(const std::string& error_perm,
                                        const std::string& magnet_conductivity) {
  return R"(m.hc_min = 0        m.con_hdcopy = 0    m.b_max = 2.2       m.b_min = 0
m.calc_fe_loss = 0  m.eval_force = 0    m.allow_draw = 0    m.fline_dens = 2
m.num_flines = 20   m.name_bch_log = 0  m.st_size_move = 1  m.num_nonl_it = 30
m.perm_mode = 0     m.error_perm = )" + error_perm + R"( m.allow_demagn = 0  m.maenergy = 0
m.el_order_ag = 1   m.export_scrpt = 0  m.intern_bndc = 0
pre_models("FE-contr-data")
)" + std::string(kSpm12StatorScript) + R"(m.magn_rad = 33.5     m.yoke_rad = 12       m.magn_height = 5   m.magn_width = 80
m.airgap = 1          m.nodedist = 2        m.condshaft_r = 12  m.magn_num = 1
m.magn_perm = 28.5    m.magn_l = 100        m.magn_ori = 1      m.magn_type = 2
m.magn_shape = 0      m.br_height = 0       m.br_width = 0      m.num_poles = 4
m.npols_gen = 1       m.zeroangl = 0        m.cond_shaft = 0
m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy'
pre_models("Magnet-Sector")
m.remanenc = 1.2  m.relperm = 1.05  m.magncond = )" + magnet_conductivity + R"(
pre_models("Magnet-data")
m.tot_num_slot = 12   m.num_poles = 4       m.num_phases = 3    m.num_layers = 1
m.num_wires = 40      m.current = 0         m.coil_span = 3     m.num_slots = 3
m.mat_type = 1        m.wind_type = 1       m.win_asym = 1      m.wdg_location = 1
m.curr_inp = 0        m.dq_offset = 0
pre_models("Gen_winding")
pre_models("connect_models")
)";
}

inline const std::string kSpm12MachineScript = spm12_machine_script("0.05", "625000");

inline const std::string kGwsMotorScript =
    std::string(R"(exit_on_error = true
verbosity = 0
new_model_force('gws_motor', 'Surface-magnet motor for the fundamental-wave stator')
)") +
    kSpm12MachineScript + R"(m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1
save_model('close')
)";

}  // namespace quelm::test
