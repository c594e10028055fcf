// ROTOR_5 ("PART WITH CIRCLES"): a slotted ring between an inner radius RO and an outer radius
// RE as node chains only. Each slot pitch holds a tooth and a slot between the radii RI and RA;
// the slot side runs parallel to the pitch boundary (slot width B) or radially (tooth angle A0),
// arcs divide the slot into winding layers, and the tooth may carry two round holes, one joined
// to the arc RI and one to the arc RA by a radial chain. Every generated pitch is laid at its own
// angle and closes its regions for the mesh generator; nothing is meshed, mirrored or copied.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kRotor5Name = "ROTOR_5";

// Error codes of the routine.
inline constexpr int kRotor5HolesOverlap = 22;   // the two holes overlap
inline constexpr int kRotor5SlotTooWide = 24;    // a parallel slot wider than the pitch at RI
// Their messages: the call ends with the code and says which dimensions do not fit.
inline constexpr std::string_view kRotor5HolesOverlapText =
    " Holes overlap: R1 + R2 > distance of their centres ";
inline constexpr std::string_view kRotor5SlotTooWideText =
    " Slot width B wider than the slot pitch at RI ";

// Messages of the refusals (ierr 1, nothing recorded or built).
inline constexpr std::string_view kRotor5NoSlots = " Number of slots not defined ";
inline constexpr std::string_view kRotor5TooManySlots = " Slots to generate > total slots ";
inline constexpr std::string_view kRotor5Radii = " Radii: RE > RA > RI >= RO >= 0 required ";
inline constexpr std::string_view kRotor5Layers = " Number of winding layers: 1 .. 5 ";
inline constexpr std::string_view kRotor5WidthB = " Slot width B >= RI ";
inline constexpr std::string_view kRotor5AngleA0 = " Tooth angle A0 outside 0 .. slot pitch ";
inline constexpr std::string_view kRotor5NodeDist = " Relative node distance must be > 0 ";
// A chain longer than a template contour takes (the relative node distance far too small).
inline constexpr std::string_view kRotor5ChainTooLong =
    " Relative node distance too small: a chain of more than 20000 nodes ";

// One node chain: polar points (r in m, phi in rad, model frame) in build order.
struct Rotor5Chain {
  std::vector<float> r, phi;
};

// What the routine builds for a parameter set, and the quantities it derives on the way.
struct Rotor5Layout {
  int ierr = 0;            // 0, kRotor5HolesOverlap or kRotor5SlotTooWide (then no chains)
  float pitch = 0.0f;      // tau, rad
  float zeta = 0.0f;       // start angle of the first pitch, rad
  float node_dist = 0.0f;  // dA, m
  std::array<int, 25> n{};  // the node counts N0 .. N24 after every rule
  int layers = 0;
  bool parallel = true;     // slot side parallel to the pitch boundary (after the rules)
  bool hole1 = false, hole2 = false;  // holes built
  float yoke_radius = 0.0f;   // RI after the rules (m)
  float inner_radius = 0.0f;  // RO after the rules (m)
  float outer_radius = 0.0f;  // RE (m)
  int tooth_points = 0;       // points of the tooth contour of one pitch
  std::vector<Rotor5Chain> chains;
  // What the chains hand to the node-chain store: their points (each at most one new node),
  // their segments (each one node chain) and the points of the longest. Once they are more
  // than the model's tables hold, no further chain is laid out.
  int points = 0, segments = 0, longest = 0;
};

// The message of a parameter set the routine refuses; empty when it builds.
std::string_view rotor_5_check(const TplPar& par, const TplIpar& ipar);

// The chains for a parameter set that passes rotor_5_check (single precision throughout).
// Node counts are held within what a chain of the model can have.
Rotor5Layout rotor_5_layout(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// `nodechain_rotor_5`: par (mm, degrees) 1 RE, 2 RA, 3 RI, 4 RO, 5 A1, 6 RR1, 7 R1, 8 A2, 9 RR2,
// 10 R2, 11 winding layers, 12 slot kind (1 radial, else parallel), 13 B (mm) or A0 (degrees),
// 14 relative node distance; ipar[0] slots on the circle, ipar[1] slots to build, gpar[2]
// reference angle (deg); gpar[0] is set to 0. ierr: 22 overlapping holes, 24 slot wider than the
// pitch (both after the history entry, nothing built), 1 a refusal (message, nothing recorded:
// among them chains that the model's node or node-chain table has no room for, or one longer
// than a contour takes) or a failed chain (the model is put back); left alone after a build.
void nodechain_rotor_5(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
