// The stator "K3_63": salient teeth with wide pole shoes under a yoke ring, laid as node chains
// only (no superelements, mesh or materials; every region it closes can be meshed afterwards).
// One half tooth is built in a local frame whose y axis is the tooth axis (x >= 0) and, when
// more than one tooth is generated, its mirror image; each tooth is turned into place.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::model {

// One chain of the half tooth: a straight line (plain or with half-length end intervals), the
// pole-shoe face about (0, Ri - Rp), or an arc about the origin. Arcs run counter-clockwise
// about their centre from (x1, y1) to (x2, y2).
struct K3Chain {
  enum class Kind { line, half_ends, face_arc, origin_arc };
  Kind kind = Kind::line;
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  int count = 0;
  bool on_axis = false;  // lies on the tooth axis: its mirror image is itself
};

// The half tooth of the parameters: key points P0..P32 (m), the chains, the node distances,
// or the refusal text when the dimensions cannot be built (fault non-empty: the points of the
// steps before the refusing one are set, no chain is; the caller lays nothing).
struct K3Layout {
  std::string_view fault;
  std::array<float, 33> x{}, y{};
  std::vector<K3Chain> chains;
  float beta = 0.0f;       // half the tooth pitch, rad
  float face_yc = 0.0f;    // centre of the pole-shoe face on the axis, m
  float face_r = 0.0f;     // its radius, m
  float node_dist = 0.0f;  // node distance along the bore, m
  float coarse_dist = 0.0f;
  float density = 1.0f;
  bool flat_beyond = false;  // the flattening lies beyond the half-pitch border
};

// par (mm, degrees; 1-based): 1 Da, 2 Di, 3 Rp pole-shoe face radius, 4 Bno slot opening,
// 5 Hns (not used: the slit is Bno/2 long), 6 Bz tooth width, 7 Hj yoke height, 8 Habf
// flattening height, 9 air gap, 10 Sw angular node step, 11 winding kind (1 parallel,
// 0 slanted), 12 Wh winding height, 13 relative node density; ipar(1) teeth on the circle.
K3Layout k3_63_layout(const TplPar& par, const TplIpar& ipar);

// The template: counts into the slot counts (generated limited to the total), checks, air-gap
// node distance, window, and the chains of every generated tooth turned by gpar(3) plus one
// pitch per tooth. A refusal writes its message and sets ierr 1 before any chain; the pick
// distance is restored on every return and the model on a failure while laying.
void nodechain_k3_63(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
