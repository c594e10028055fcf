// The winding section of the result listings: every coil side of the model with its winding,
// turns and position, and every winding with its peak current.
#pragma once

namespace quelm::model {

// `write_windings_bch`: rebuilds the coil-side and saved-winding tables of all windings
// (`select_windings`, no question asked) and writes the section "Windings input data:" to the
// file open on `unit`: the coil sides with their radius and angle (rotating machines) or x and
// y (linear machines) in millimetres, then the windings with their currents and types. A model
// without windings writes nothing.
void write_windings_bch(int unit);

// The section itself from the coil-side and saved-winding tables as they stand, for the
// machine type of the selection (21 and 22 linear, any other rotating).
void write_windings_section(int unit, int machine_type);

}  // namespace quelm::model
