// The key points of one pole pitch of the salient-pole rotor: pole shoe (concentric or eccentric
// surface, plain, rounded or bevelled edges), pole core, dovetail or T-head suspension, exciter
// winding spaces, rotor yoke, the air-gap split lines on the inter-polar axes, the damper-slot
// template on the pole axis and the pole-face layer lines. The pole axis is the x axis; the
// lower half (y < 0) is constructed and mirrored. Nothing here lays a chain.
#pragma once

#include <array>
#include <string>

#include "model/templates/sp_rotor_common.h"

namespace quelm::model {

inline constexpr int kSpKeyPoints = 200;

// The kinds of the pole-shoe edge and of the damper-slot ends.
enum class SpEdge { Plain, Rounded, Bevelled };
enum class SpSlotEnd { Straight, Circle, Ellipse };

// The numbers of the key points in `sp_key_points`: the lower half (y < 0) and, with M, each
// point's twin mirrored about the pole axis.
namespace sp_key {
enum : int {
  kShoeTip = 1,           // the shoe's edge on the pole surface
  kShoeEdge = 2,          // the shoe's underside at its edge
  kCoreTop = 3,           // the core flank under the shoe
  kCoreFoot = 4,          // the core flank at the pole foot
  kNeck = 5,              // the suspension's neck at the core foot
  kFootCorner = 6,        // the dovetail's (or the T-head's) wide corner
  kYokeSlotFloor = 7,     // the floor of the yoke's slot, DELTA beyond the foot
  kWindingFloor = 8,      // the winding space's corner on the yoke side
  kWindingUnderShoe = 9,  // the winding's outer corner under the shoe (BW2 given)
  kYokeOnAxis = 10,       // the yoke surface on the inter-polar axis
  kGapThird = 11,         // a third of the gap in from the bore, on the inter-polar axis
  kWindingEnd = 12,       // the winding's end on the core flank (HW2 other than HPK)
  kYokeInner = 13,        // the yoke's inner radius on the inter-polar axis
  kShoeTipM = 14,
  kShoeEdgeM = 15,
  kCoreTopM = 16,
  kCoreFootM = 17,
  kNeckM = 18,
  kFootCornerM = 19,
  kYokeSlotFloorM = 20,
  kWindingFloorM = 21,
  kWindingUnderShoeM = 22,
  kYokeOnAxisM = 23,
  kGapThirdM = 24,
  kWindingEndM = 25,
  kYokeInnerM = 26,
  kOpeningOuter = 27,  // the damper slot on the pole axis: its opening on the surface
  kOpeningInner = 28,  // the opening's inner end
  kOpeningOuterM = 29,
  kOpeningInnerM = 30,
  kSlotTop = 31,   // the slot's corner at its top, BN3 wide
  kSlotFoot = 32,  // the slot's corner at its foot, BN3S wide
  kSlotFootM = 33,
  kSlotTopM = 34,
  kGapTwoThirds = 35,  // two thirds of the gap in from the bore, on the inter-polar axis
  kGapTwoThirdsM = 36,
  kEdgeLevel = 37,  // the radius of the shoe edge's flank end, on the inter-polar axis
  kEdgeLevelM = 38,
  kFlankGapFoot = 39,  // the flank gap beside the core foot
  kFlankGapNeck = 40,  // the flank gap beside the neck
  kFlankGapNeckM = 41,
  kFlankGapFootM = 42,
  kHeadNeck = 43,        // the first T-head's neck under its top
  kHeadShoulder = 44,    // its shoulder, BHAM wide
  kPocketShoulder = 45,  // its pocket's shoulder, BDELTA_HAM beyond
  // T-head h (from 0): its outline's 16 points (and its flank gap's two) from 53 + 18 h, its
  // slit walls' four from 143 + 4 h.
  kHeadFirst = 53,
  kSlitFirst = 143,
};
inline constexpr int kHeadStride = 18;
inline constexpr int kSlitStride = 4;
}  // namespace sp_key

struct SpPitchPoints {
  std::array<SpPoint, kSpKeyPoints + 1> kp{};  // `sp_key_points`, 1..200
  // Surface: the arc of radius rho about (xc, 0) (concentric: rho = r1, xc = 0).
  bool eccentric = false;
  float rho = 0.0f, xc = 0.0f;
  SpEdge edge = SpEdge::Plain;
  SpPoint Cr, F, T, Crm, Fm, Tm;  // rounded edge (m: the mirror)
  SpPoint B, S, Bm, Sm;           // bevelled edge
  SpPoint E, Em;                  // flank end of each edge (F, B or key point 1)
  SpPoint Es, Esm;                // surface end (T, S or key point 1)
  // Damper-slot template (key points 27 to 34).
  bool damper = false;
  SpSlotEnd top = SpSlotEnd::Straight, bottom = SpSlotEnd::Straight;
  SpPoint top_centre, bottom_centre;
  float top_radius = 0.0f, bottom_radius = 0.0f;
  // `sp_shoe_layer_points`: 1..21 the inner line, 22..42 the surface line (no damper slots).
  std::array<SpPoint, 43> layer{};
  float layer_step = 0.0f;  // angular step d of the layer lines about the arc centre
  // Suspension: 0 dovetail, 1 T-heads, -1 none; T-heads placed.
  int suspension = -1;
  int heads = 0;
};

// Which point numbers are in use (the others are zero and never laid).
bool sp_has_damper(const SpRotorCommon& sp);

// The key points from the working values and RSI, RSA, TAUP of `sp`, with the corrections and
// messages E30 to E33 and E47 (write_mess) and the question of E31 with a flank gap
// (choice_dialog). Writes `ALPHA` (E30), `sp_inner_points` and the poles modelled. Status 0;
// 1 with the message when the answer to E31 ends the run (the message then empty) or when the
// values give no sound pole outline (the message names the value).
int sp_pitch_points(SpRotorCommon& sp, SpPitchPoints& g, std::string& message);

// The number of poles put into the model (1, 2 or 2 P / gcd(N1, P)).
int sp_poles_in_model(int n1, int p);

}  // namespace quelm::model
