// The phase windings that the phase preparation re-created, as the entries of the per-winding
// tables of the multi-position runs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/windings/winding_tables.h"

namespace quelm::calc {

// Entries 1 .. n of `multi_wdg_tab` for the n phase windings last re-created from the phase
// tables (`built`): excitation and observed key the new winding key, both kinds 7 (wire
// winding), the coil-side type 1 (wire and current), the colour of the result column the
// winding's colour, the observation code and the second key 0 (a flux linkage, whatever the
// entry observed before). The counts of the lists are left.
void publish_phase_windings();
// The same entries for the given phase windings.
void publish_phase_windings(std::span<const model::PhaseWdgBuilt> built);

// A run that re-created its phase windings and put the model back as the call found it: the
// entries 1 .. n that name the windings it re-created last (`built`, in phase order) name the
// windings of the same phases in the model put back (the phase list of the call, `keys`) as
// excitation and as observed winding. The re-creation takes the lowest free keys, which are
// not those of the call when a lower key was free then. Other entries are left.
void rename_phase_windings(std::span<const model::PhaseWdgBuilt> built,
                           std::span<const std::int32_t> keys);

// The end of a run that may have re-created the phase windings and puts the model back as the
// call found it: the phase-winding tables of the call put back (`at_call`), and when the run
// changed them (it prepared its phases or rebuilt them) the entries of the windings it
// re-created last renamed after the same phases of the model put back: the keys its own
// preparation found them at, or, when it prepared none, the phase list of the call. Every run
// that puts the model back goes through here, so that after it the run's list names windings
// of the model and not the keys the re-creation took.
void put_back_phase_windings(const model::PhaseWindingTables& at_call);

// The windings of a run after its phase windings were re-created (`built`): the re-created
// ones, then those of the first `count` keys `found` before the rebuild that it left (still
// windings of the model and not among the re-created). The keys of the phase windings deleted
// by the rebuild are not among them, and a key the rebuild gave again counts once.
std::vector<std::int32_t> windings_after_rebuild(std::span<const model::PhaseWdgBuilt> built,
                                                 std::span<const std::int32_t> found, int count);

}  // namespace quelm::calc
