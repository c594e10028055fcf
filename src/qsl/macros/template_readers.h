// The readers that `pre_models` runs for the templates, holes and winding generators, each named
// after its macro (`lua_<macro>_input`), with the frame's arguments (reader_frame.h).
#pragma once

#include "qsl/macros/reader_frame.h"

namespace quelm::qsl {

// Stators of the general slot generator, of the layered slot generator and the
// switched-reluctance stator (stator_readers.cpp).
void lua_stator_3_input(ReaderCall& call);  // STATOR_3 and STA/ROT_3
void lua_stator_1_input(ReaderCall& call);
void lua_stator_ks1_input(ReaderCall& call);
void lua_stator_ks2_input(ReaderCall& call);
void lua_stator_ks3_input(ReaderCall& call);
void lua_stator_bg_input(ReaderCall& call);
void lua_stator_4_input(ReaderCall& call);
void lua_stator_ofrun_input(ReaderCall& call);  // Stator_OFRUN and Stator_S41
void lua_stator_2_input(ReaderCall& call);
void lua_stator_sr_input(ReaderCall& call);

// Rotor slots (rotor_slot_readers.cpp).
void lua_rotor_3_input(ReaderCall& call);
void lua_rotor_2_input(ReaderCall& call);
void lua_rotor_4_input(ReaderCall& call);
void lua_rotor_8_input(ReaderCall& call);
void lua_rotor_ks2_input(ReaderCall& call);
void lua_rotor_ks3_input(ReaderCall& call);

// Special stators (special_stator_readers.cpp).
void lua_stator_7_input(ReaderCall& call);
void lua_stat_rot_7_input(ReaderCall& call);
void lua_stator3_linear_input(ReaderCall& call);
void lua_stator_kw_input(ReaderCall& call);
void lua_stator_5_input(ReaderCall& call);
void lua_stator_flswi_input(ReaderCall& call);
void lua_stator_6_magn_input(ReaderCall& call);

// Induction machines and the yoke with shaft (asyn_readers.cpp).
void lua_stator_asyn_input(ReaderCall& call);
void lua_rotor_sr_asyn_input(ReaderCall& call);
void lua_rotor_kl_asyn_input(ReaderCall& call);
void lua_joch_welle_input(ReaderCall& call);

// Rotors (rotor_readers.cpp).
void lua_rotor_1_input(ReaderCall& call);
void lua_rotor_sr_input(ReaderCall& call);
void lua_rotor_fc_input(ReaderCall& call);
void lua_rotor_fc2_input(ReaderCall& call);
void lua_rotor_asyn_input(ReaderCall& call);
void lua_rot_hsm_input(ReaderCall& call);
void lua_rotor_5_input(ReaderCall& call);
void lua_magnets_emb_input(ReaderCall& call);
// The sample surface-magnet rotor (cad_muster1_reader.cpp).
void lua_cad_muster1_input(ReaderCall& call);

// Surface, sector and embedded magnets (magnet_readers.cpp).
void lua_magnet_sector_input(ReaderCall& call);
void lua_magnet_vac_input(ReaderCall& call);
void lua_magnet_input(ReaderCall& call);
void lua_magnet_n_input(ReaderCall& call);
void lua_magnet_shell_input(ReaderCall& call);
void lua_m_sector_lin_input(ReaderCall& call);
void lua_magnet_bg_input(ReaderCall& call);
void lua_magnet_iron_4_input(ReaderCall& call);
void lua_magnet_in_iron_input(ReaderCall& call);
void lua_magnet_iron_2_input(ReaderCall& call);
void lua_magnet_iron_3_input(ReaderCall& call);
void lua_magnet_iron_5_input(ReaderCall& call);
void lua_magnet_iron_v_input(ReaderCall& call);
void lua_magnet_reluct_input(ReaderCall& call);

// Holes (hole_edit_readers.cpp).
void lua_hole_teeth_input(ReaderCall& call);
void lua_hole_general_input(ReaderCall& call);
void lua_hole_multi_input(ReaderCall& call);

// Winding generators (winding_readers.cpp).
void lua_gen_winding_input(ReaderCall& call);
void lua_gen_cmm_wdg_input(ReaderCall& call);

// The delta angle of the air-gap node chains (STATOR_3, STATOR_4): 0 without a step d; else
// d stepped by 0.1 degree until inside_diam * angle reaches a third of the air gap, at most 2d;
// in radians. An inside diameter that is not positive (refused by the checks after it) takes d.
float airgap_delta_angle(float d, float inside_diam, float airgap);

}  // namespace quelm::qsl
