// The join of stator and rotor by a search of their boundary loops: the inner part's loop
// (found from the origin) and the outer part's loop (found from outside the model). In the
// polar system the facing corners of the two parts are joined across the gap by two short node
// chains and the band between them is meshed; elsewhere the nearest corners are joined. Then
// the boundary conditions of the joined model are set: periodic or antiperiodic between the two
// side boundaries, or zero potential on the outermost and innermost chains of a full circle.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quelm::model {

// Texts of the refused joins (message line and message buffer).
inline constexpr const char* kTextCornersTooNear = " Airgap connecting nodes have minium distance  ";
inline constexpr const char* kTextCornersTooNearMsg = "Airgap connecting nodes habe minium distance";
inline constexpr const char* kTextCornersDoNotAlign = " Airgap connecting nodes do not aline ";
inline constexpr const char* kTextCornersNotAligned = " Airgap connecting nodes are not aline ";
inline constexpr const char* kTextNotFourCorners = " not 4 corners ";

// Largest angle between two facing corners (2 pi / 7).
inline constexpr float kFacingAngleMax = 0.8975979f;
// A rotor whose corners lie further than this along the gap from the stator's (degrees,
// 1e-5 rad) is joined turned.
inline constexpr float kTurnedJoinDegrees = 5.7e-4f;

// `connect_airgap_corners`: joins the inner loop (n_inner nodes) and the outer loop (n_outer
// nodes). With fewer than two chains in the model nothing happens (error not written). `done`
// non-zero on entry stops the non-polar join and the one-loop joins; it comes back 1 after a
// join step. error: 0 success, 1 a failure found here (the texts above, `airgap_join_pending`
// set), otherwise what the called routines leave (finally the magnet scan's status). `msg` is
// blank-padded to len (len 0: no text). `coord_system` is kept polar during a polar join and
// restored at its end. A polar join of facing corners gives in `turned_degrees` (when given)
// the angle by which the inner part's corners lie along the gap from the outer part's; a
// rotor turned so far that a straight chain across the gap would cut through either part
// (more than about acos(r_in / r_out)) is refused with a text that names its angle and that
// limit (turned_too_far_text).
void connect_airgap_corners(std::string& msg, std::span<const std::int32_t> inner, int n_inner,
                            std::span<const std::int32_t> outer, int n_outer, int& done,
                            int& error, int len, float* turned_degrees = nullptr);

// The boundary-condition kind of the sides from a pole parity: 4 (periodic) for a positive
// even parity, else 3 (antiperiodic).
int side_kind_from_parity(int parity);

}  // namespace quelm::model
