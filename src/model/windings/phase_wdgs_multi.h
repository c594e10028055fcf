// The phase windings of a multi-position run rebuilt from the phase tables (phase_windings.h)
// that the phase preparation `def_phase_wdgs` left: as they stand at the first position, and
// moved on by one slot at every later position, so that the current pattern travels along the
// fixed coil sides instead of the rotor turning.
#pragma once

#include <vector>

#include "model/windings/phase_windings.h"

namespace quelm::model {

struct PhaseWdgRebuild {
  std::vector<PhaseWdgBuilt> windings;  // in phase order
  // False when a coil-side centre lay in no superelement: the re-creation stopped there (the
  // subregion just written stays in its winding without a superelement, later phases are not
  // re-created).
  bool complete = true;
};

// The common re-creation of the phase windings from the tables (see `def_phase_wdgs_multi`);
// with `marks` the direction marks of a winding are drawn after each of its coil sides, with
// `colour_ses` the superelements take the winding's colour. The windings re-created are also
// kept in the tables (`built`).
PhaseWdgRebuild recreate_phase_windings(bool marks, bool colour_ses);

// `detach_wdg_coil_sides`: the light removal of winding `key`: its subregions lose type,
// winding key and direction (they and their superelements stay), the winding's fill is drawn
// in the background colour and the record is deleted. A free key becomes 0, nothing else.
void detach_wdg_coil_sides(int& key);

// The colour of the next phase winding: 2, 3, 5, 6, 2, ... (4 and 7 are left out).
int next_phase_colour(int c);

// Moves every phase of the tables on by `step` coil-side positions: position k takes what
// position k + step held, the first `step` positions go to the end in their order. Their
// directions turn unless the phases balance (`balanced` 1); winding keys keep their sign. A
// negative step moves them the other way: the last |step| positions come to the front.
void shift_phase_tabs(PhaseTabs& tabs, int step);

// `def_phase_wdgs_multi`: every phase winding detached (`detach_wdg_coil_sides`) and re-created
// from the tables as they stand: at the lowest free key, colours 2, 3, 5, 6, 2, ..., peak
// current the largest phase current (at least 0), one wire-and-current subregion per coil side
// of the phase with the superelement at its centre, its direction and its whole turns. Leaves
// the shift step in `machine_param` (`phase_wdg_step`: 2 pi over the slots of the machine in a
// polar model, else 0). Stops at a coil-side centre outside every superelement. Without phases
// it only redraws the pictures; it redraws them at the end unless it stopped.
PhaseWdgRebuild def_phase_wdgs_multi();

// `def_phase_wdgs_multi2`: the tables moved on by one slot (one position for one layer, two
// otherwise; `backward` the other way), every phase winding removed with `del_coil_sides` and
// re-created as above, the direction marks of each winding drawn after each of its coil sides.
// Stops, as `def_phase_wdgs_multi` does, at a centre outside every superelement. Without phases
// nothing.
PhaseWdgRebuild def_phase_wdgs_multi2(bool backward = false);

}  // namespace quelm::model
