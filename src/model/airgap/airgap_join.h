// The join of a stator and a rotor built apart, across the air-gap band that belongs to
// neither: from the corners the templates saved (`airgap_corners`) the chains across the gap
// are laid at the two ends of a sector model, or one cut through a full ring, the band is
// meshed (a sector's as one superelement, a full ring's whole with whatever it holds: the parts
// of a band split by a drawn middle line, a region lying in it) and the side boundaries of a
// sector model get their periodic condition. When the corners are missing or unusable the join
// falls back on the search of the boundary loops (connect_airgap_corners).
#pragma once

#include <string>

namespace quelm::model {

// The air-gap order "as the templates were given it" (TemplateState::airgap_order).
inline constexpr float kTemplateAirgapOrder = -1.0f;

// Message of a failed loop search.
inline constexpr const char* kTextCannotConnect = "cannot connect airgap nodes";
// The join whose air-gap band between the parts could not be meshed.
inline constexpr const char* kTextBandNotMeshed =
    " The air-gap band between stator and rotor could not be meshed ";
// The start-side refusal of the polar sector join (message buffer).
inline constexpr const char* kTextStartNotAligned = "Airgap connecting nodes are not aline";

// `join_airgap_models`: joins stator and rotor. status (out): 0 success, positive failure with
// msg (blank-padded to len), which names the reason its steps wrote; unchanged when the model
// has fewer than two node chains. A join whose chains across the gap the node or node-chain
// table has no room for, or whose band mesh a table has no room for, is refused whole:
// kStatusModelLimit (db_room.h), the model, the template words of the join and the mesh order
// as they were at the call, and the refusal in msg ("Model limit reached: nodes (80000 at
// most, 79990 in use)", the count of the model put back: the stator and rotor stay, and the
// limit less their count is the room they leave the join; see db_room.h).
// `airgap_order` is the air-gap element order of the FE control data (`el_order_ag`), taken as
// the mesh order of the band of a polar sector model; a caller that has no FE control data
// leaves it out (kTemplateAirgapOrder): the order handed to the templates that built the parts.
// A polar sector whose saved corners do not face each other across the gap (a rotor built at a
// reference angle of its own) is joined by the search of the boundary loops, which lays the
// chains across the gap between the facing corners however far they are turned (up to 2 pi / 7).
// `turned` (when given) receives the text that says that the rotor was joined turned (also a
// rotor turned by less than the corner join takes), and stays empty otherwise.
void join_airgap_models(std::string& msg, int& status, int len,
                        float airgap_order = kTemplateAirgapOrder, std::string* turned = nullptr);

// `join_airgap_at_corners`: the join from the saved corners. full_ring: 1 when the gap was
// closed as a full ring; band_meshed: 1 when this call meshed the band. status: 0 success,
// positive failure with msg, -1 asks for the join by search (chains already in the band).
void join_airgap_at_corners(std::string& msg, int& full_ring, int& band_meshed, int& status,
                            int len, float airgap_order = kTemplateAirgapOrder);

// `set_side_periodic_bcond`: the periodic condition between the two sides of the model's outer
// boundary (corners 1-2 and 3-4 of find_outer_corners), kind 3 or 4 (side_period_kind) from
// the poles of the model, the magnets or the winding layout. Nothing with fewer than four
// corners. status: 0, a failure status of the magnet scan, or 1 when the condition was refused
// (its words on the message line).
void set_side_periodic_bcond(int& status);

// The boundary kind of the sides: 3 (negative periodic), 4 when the pole count (npols_gen, else
// the magnet class) is positive and even; a winding class 1 makes it 4 and 2 makes it 3.
int side_period_kind_for(int npols_gen, int magnet_class, int winding_class);

// The angle of the band point of a polar sector join, between the end-side angle a and the
// start-side angle b, taken round the way the sector runs and kept off both sides: the mean,
// with 2 pi (or 4 pi) added when the end side lies beyond pi; 0 becomes 0.99 pi, a positive
// angle is scaled by 0.99, a magnitude below 1e-6 becomes 1.2 degrees.
float band_point_angle(float a, float b);

}  // namespace quelm::model
