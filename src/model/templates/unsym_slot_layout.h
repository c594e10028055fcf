// One slot pitch of a part with unsymmetric slots ("STATOR_7", "STAT/ROT_7") as pure functions
// in single precision: the dimensions, the refusals of a slot that cannot be built, the key
// points, the node counts and the chains and areas of the pitch. Nothing here touches the model.
//
// Local frame (m): the y axis is the centre line of the B1 tooth, the ray at the angle tau
// (counted from the y axis towards +x) that of the B2 tooth; the slot lies between them and
// its opening at the head of the B2 tooth. The point at radius r and angle a is
// r (sin a, cos a). Mirrored about the y axis, the pitch gives a sector of two slots.
#pragma once

#include <array>
#include <string>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

struct UsPt {
  float x = 0.0f, y = 0.0f;
};

// The dimensions in metres and radians.
struct UsDims {
  float ry = 0, rg = 0;     // radius away from the air gap, radius at the air gap
  float g = 1;              // -1: the part lies outside the air gap (stator), +1 inside (rotor)
  float ag = 0;             // air gap, its absolute value
  bool band_asked = false;  // a positive air gap asks for the band in front of the part
  float h = 0, h1 = 0, h2 = 0, h3 = 0, h4 = 0;
  float r1 = 0, r2 = 0;  // top and bottom corner radii (0 below 1 % of rg)
  float sw = 0;          // chord of the opening on the air-gap circle
  float gw = 0, b2 = 0;  // half widths of the B1 and the B2 tooth
  float wt = 0;          // arc length of the B2 tooth's head on each side of its centre line
  float nd = 0;          // relative node distance
  int q = 0, k = 0;      // slots on the circle, two-slot sectors generated
  float tau = 0;         // slot pitch
  float zeta = 0;        // start angle of the generated part
  float theta = 0;       // the turn that puts the local frame into place
  bool stator() const { return g < 0.0f; }
  float rb() const { return rg - g * h; }  // radius of the slot bottom
};

// par(1..15), gpar(3), ipar(1..2) into the dimensions (counts may be 0).
UsDims us_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// The key points P1..P35 (index = number; P3 = P4 = B, P13 = P14 = E) with the fillet centres
// and the opening.
struct UsPoints {
  std::array<UsPt, 36> p{};
  UsPt m1, m2, m3, m4;  // fillet centres: top B1 side, bottom B1 side, bottom B2 side, top B2
  float m0 = 0, t = 0, u = 0, ax = 0;  // opening arc, head half-angle, opening from u to tau-t
};

// The checks of a slot that cannot be built; empty when it can. Texts as shown to the user.
std::string us_refusal(const UsDims& d);

// Key points; call only when us_refusal is empty.
UsPoints us_points(const UsDims& d);

// The refusal of key points that fold the slot (walls without length, teeth too wide for the
// pitch); empty when the slot is sound.
std::string us_point_refusal(const UsDims& d, const UsPoints& k);

// Node counts N(1..34) for the angular air-gap step and the node distance h along the air gap.
// `band`: the part lays the air-gap band, and the chains of the bore take its even division.
struct UsCounts {
  int na = 0;               // air-gap intervals over one pitch
  std::array<int, 36> n{};  // N(k)
  float d6 = 0;             // node spacing of the B1-side wall
};
UsCounts us_counts(const UsDims& d, const UsPoints& k, float step, float h, bool band = false);

// The pitch as the frame lays it: chains, areas (iron, slot, opening and, with the band, its
// two layers), mirror axis, sector corners and the two-slot copy pitch. `nodes` false: the
// outline only. `band`: the two-layer air-gap band in front of the pitch.
TplSector us_sector(const UsDims& d, const UsPoints& k, const UsCounts& c, bool nodes, bool band,
                    int curve_key);

// The coil reference point of the first slot (local frame): the mean of P5, P7, P9, P11.
UsPt us_coil_point(const UsPoints& k);

// The next relative node distance of a part over the element limit: +0.25, or +0.35 above 2.
float us_coarser(float nd);

// The rebuilds of a part over the element limit, by the rule of the slot templates
// (`TplRebuildRule`). Each attempt over the limit asks `next` with the elements it would have
// added: true with the coarser node distance in nd (build again), false when the attempt is to
// be kept. Rebuilds go on while fewer than three of them were started by attempts that ended at
// the count of the attempt before (the first compares with the limit itself), and at most
// `TplRebuildRule::kMaxRebuilds` times whatever the counts do, so that a part whose count keeps
// changing without fitting is rebuilt a bounded number of times.
struct UsRebuilds {
  static constexpr long kLimit = TplRebuildRule::kFirstCompare;
  TplRebuildRule rule;
  bool next(float& nd, long elements);
};

}  // namespace quelm::model
