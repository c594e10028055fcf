// Where the hole templates put their holes: from the argument record of HOLE_MULTI,
// HOLE_TEETH or HOLE_GENERAL, the node chains to lay (polar point lists), the drawing window
// and whether the call is recorded in the history. Nothing here touches the model; the
// template routines (hole_templates.h) lay the chains.
#pragma once

#include <string>
#include <vector>

#include "model/templates/hole_shape.h"
#include "model/templates/template_args.h"

namespace quelm::model {

// The ring sector framed before the holes are built (arguments of set_window_sector).
struct HoleWindow {
  int total = 0, generated = 0;
  float start = 0.0f, r1 = 0.0f, r2 = 0.0f;
};

struct HolePlan {
  bool record = false;  // the call is recorded in the history
  bool build = false;   // the window is framed and the chains are laid
  HoleWindow window;
  std::vector<PolarLine> chains;  // in the order they are laid
  int copies = 0;                 // HOLE_MULTI: holes per section
  float t1_radius = 0.0f;         // HOLE_GENERAL: distance of T1 from the origin, 0 for a circle
};

// HOLE_MULTI: par 1..14 (rc, R1, R2, B1, B2, d, nodes, connecting line, its position, holes per
// section, hole distance, first half, last half, density), ipar[0] sections on the full circle,
// ipar[1] sections to generate, gpar[2] start angle (degrees).
HolePlan hole_multi_plan(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);
// HOLE_TEETH: par 1..8 (rc, R1, R2, B1, B2, d, nodes, density), ipar[0] slot pitches on the
// full circle, ipar[1] pitches to generate.
HolePlan hole_teeth_plan(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);
// HOLE_TEETH on a model whose nodes lie between the radii r_min and r_max (m; `has_part` false
// for a model without nodes): the refusal when no tooth holds the holes (their centre line, from
// circle 1 to circle 2, lies outside the part) or a hole reaches beyond the part; empty when
// they fit. Names the parameters and the part's radii in mm.
std::string hole_teeth_refusal(const TplPar& par, bool has_part, float r_min, float r_max);
// The part a model holds, as the holes of HOLE_GENERAL and HOLE_MULTI see it: the radii of its
// nodes (m) and, for a part of the circle, the angles of its two edges (rad, counter-clockwise
// from `from` to `to`).
struct HolePart {
  bool any = false;  // the model has nodes
  float r_min = 0.0f, r_max = 0.0f;
  bool sector = false;
  float from = 0.0f, to = 0.0f;
};

// How holes on the circle of `par` from the angle `first` to `last` (rad) fit the part: a
// refusal (empty when they fit: also in a model without a part, where they are the first
// chains of one) and whether the first or the last hole, lying on the part's edge, is to be
// laid as its half inside the part. `halves` tells whether the template can lay half holes.
struct HoleFit {
  std::string refusal;
  bool first_half = false, last_half = false;
};
HoleFit hole_part_fit(const TplPar& par, float first, float last, const HolePart& part,
                      bool halves);

// HOLE_GENERAL: par 1..12 (rc, R1, R2, B1, B2, d, nodes, connecting line, its position, first
// half, last half, density), ipar[0] holes on the full circle, ipar[1] holes to generate.
HolePlan hole_general_plan(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

}  // namespace quelm::model
