// The half pole of the salient-pole stator "STATOR_5" as pure functions in single precision:
// the dimensions with their corrections, the checks, the key points P1..P17 in the local frame
// (pole axis on the positive y axis, the side ray of the half pole at the angle u = pi/p from
// it towards positive x), the node counts and the chains and areas of the half pole in the
// order they are laid. Nothing here touches the model.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/templates/template_frame.h"

namespace quelm::model {

struct S5Pt {
  float x = 0.0f, y = 0.0f;
};

// The dimensions in metres and radians after the corrections, in this order: RA <= RP takes
// RP; RA >= RE moves RE to RA; B2 > B1 takes B1 and opens the winding angle to u; B1 above
// 2 RP takes 1.8 RP; R0 is at least 0.5 mm. The winding angle m0 is min(0.8 u, A3).
struct S5Dims {
  float re = 0, ra = 0, rp = 0, ri = 0, e1 = 0, r1 = 0, r0 = 0, b1 = 0, b2 = 0, a3 = 0, e2 = 0,
        r2 = 0;
  float nodedist = 0, gap = 0;  // relative node distance, |template air gap| (m)
  int p = 0, k = 0;
  float u = 0, m0 = 0;
};

// par(1..14) (1-based; mm and degrees), ipar(1..2).
S5Dims s5_dims(std::span<const float> par, std::span<const std::int32_t> ipar);

// What the checks refuse, in the order tested: geometries the half pole cannot be built for.
enum class S5Refusal {
  none,
  bore,         // RI not below RP: the poles have no room between bore and yoke
  tip_width,    // B1/2 not above R0: no pole shoe beside the tip rounding
  shoe_width,   // B1/2 not below R1 + 2 R0: the tip does not reach the face arc
  side_radius,  // R2 below B2/2: the side arc does not reach the pole body
  tip_radius,   // |P11| below B2/2: the tip ends inside the pole body
  pole_body,    // the side arc meets the body outside the bore .. root range
  side_arc,     // the body meets the side arc below the end of the tip rounding
  pitch,        // the pole shoe crosses the side ray into the next pole
  winding,      // the winding boundary lies inside the pole body
  node_distance,  // relative node distance not above 0
};

// The message of a refusal (empty for none).
std::string_view s5_refusal_text(S5Refusal r);

struct S5Layout {
  std::array<S5Pt, 18> p{};  // P1..P17 (index = point number)
  S5Pt c;                    // centre of the tip rounding
  float g = 0, j = 0, i = 0, kc = 0;  // G, J, I, K of the tip construction
  float m = 0;               // winding angle from the pole axis (rad)
  float sa = 0, ai = 0;      // air-gap and iron node distances (m)
  int np = 0, na = 0, nc = 0, nw = 0, ns = 0, nq = 0;
  int n_face = 0, n_tip = 0, n_side = 0;
  std::array<int, 4> n_lines{};  // P3-P4, P4-P5, P7-P8, P8-P9
  bool winding = false;          // the winding region is built and meshed
  TplPoint body_seed, shoe_seed, yoke_seed, ring_seed, winding_seed;
  TplSector sector;
};

// The key points and the refusal for the dimensions (no counts).
S5Refusal s5_check(const S5Dims& d, S5Layout* out = nullptr);

// The half pole for dimensions that pass the check, the air-gap angle step (rad) at the bore,
// contour mode (`nodes` false lays the outline chains only) and the yoke curve key.
S5Layout s5_layout(const S5Dims& d, float step, bool nodes, int curve_key);

}  // namespace quelm::model
