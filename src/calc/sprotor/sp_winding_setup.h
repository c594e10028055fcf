// The rewiring of the salient-pole model for its reactance runs and characteristics: the three
// stator phases as one series winding (phase 1 forward, phases 2 and 3 reversed), and one
// winding per damper bar (or per pole-face sector of a rotor without damper slots).
#pragma once

#include <cstdint>
#include <vector>

#include "model/templates/sp_rotor_common.h"

namespace quelm::calc {

// `def_series_wdg_sp_rotor`: `keys` receives the keys of all windings in table order; the first
// three are replaced by one winding through every stator coil side of `phase_cs_points`, with
// ZN1R / (2 AZWEIG) turns, current-fed with the current 0. The key of the new winding, 0 when no
// coil side was defined.
int def_series_wdg_sp_rotor(const model::SpRotorCommon& sp, std::vector<std::int32_t>& keys);

// `def_damper_wdg_sp_rotor`: `keys` receives the keys of all windings; entries 3 onward of the
// first `count` are deleted, and one winding of one turn is made at each bar point (all poles
// of slot 1 first) or at each of the 20 pole-face points of every pole; their keys in
// `new_keys`. The points are taken turned about the origin by `turn` (rad), where the rotor
// stands.
void def_damper_wdg_sp_rotor(const model::SpRotorCommon& sp, int count,
                             std::vector<std::int32_t>& keys, std::vector<std::int32_t>& new_keys,
                             float turn);

}  // namespace quelm::calc
