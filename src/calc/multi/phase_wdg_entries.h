// The phase windings that the phase preparation re-created, as the entries of the per-winding
// tables of the multi-position runs.
#pragma once

#include <span>

#include "model/windings/winding_tables.h"

namespace quelm::calc {

// Entries 1 .. n of `multi_wdg_tab` for the n phase windings last re-created from the phase
// tables (`built`): excitation and observed key the new winding key, both kinds 7 (wire
// winding), the coil-side type 1 (wire and current). The counts of the lists are left.
void publish_phase_windings();
// The same entries for the given phase windings.
void publish_phase_windings(std::span<const model::PhaseWdgBuilt> built);

}  // namespace quelm::calc
