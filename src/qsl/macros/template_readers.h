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
