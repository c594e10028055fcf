// Element-based interpolation of the potential at a moved point of the sliding air-gap line:
// the coefficients with which the nodes of the element shared by two neighbouring air-gap
// nodes give the potential at the first node turned on by a part of the pitch.
#pragma once

#include <vector>

namespace quelm::ts {

// `get_el_vp_eq`: q and r are neighbouring air-gap nodes, w (|w| <= 1) the signed weight of the
// tie (negative for an antiperiodic image), s the angular pitch (rad). The point is node q
// turned by (1 - |w|) s; `nodes` receives the nodes of the first element of q's list that r's
// list holds too, `coef` N_k(point) times the sign of w (w = 0 counts as positive). Returns the
// node count; 0 when the nodes share no element ("Fehler - Element nicht gefunden" on the
// console) or the point cannot be located in it.
int get_el_vp_eq(std::vector<int>& nodes, std::vector<double>& coef, double w, int q, int r,
                 double s);

}  // namespace quelm::ts
