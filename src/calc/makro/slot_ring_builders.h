// Slotted iron rings between an inner and an outer radius, one round or trapezoidal slot per
// slot pitch (the cooling-hole zones of MAKRO_AUTO and the slotted inner part of MAKRO_ASYN):
// half a pitch laid, meshed and given iron, mirrored about the slot axis, given its
// zero-potential arc on one pitch and copied round as often as asked.
#pragma once

#include <array>

#include "model/templates/template_args.h"

namespace quelm::calc {

// par(1) outer and par(2) inner diameter, par(3) radius of the slot centres, par(4) radius of a
// round slot (0: trapezoidal), par(5) height, par(6) outer and par(7) inner width of the
// trapezoid, par(15) node-density coefficient (mm, absolute values used); gpar(3) start angle
// (degrees); ipar(1) slots on the circle Q, ipar(2) pitches to build n. `mirrored` returns 1.
// materials: curve key 1 (as a real), its permeability, key 2, its permeability. Q below 1 or a
// coefficient of 0 is refused with a message and builds nothing (ierr 1).
void build_slot_ring_outer(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                           int flag, int& mirrored, const std::array<float, 4>& materials,
                           int& ierr);
void build_slot_ring_inner(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar,
                           int flag, int& mirrored, const std::array<float, 4>& materials,
                           int& ierr);

// The node counts of one pitch (exposed for the tests): the outer arc, the pitch edge, the
// inner arc and the axis pieces D-E, E-F, F-A.
struct SlotRingCounts {
  int outer_arc = 0, edge = 0, inner_arc = 0, de = 0, ef = 0, fa = 0;
};
SlotRingCounts slot_ring_counts(const model::TplPar& par, int q);

}  // namespace quelm::calc
