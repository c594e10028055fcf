// The winding selection: the windings of the model as the flat coil-side and saved-winding
// tables (winding_tables.h) that the excitation-file writers and the winding evaluations use,
// with the machine type, the coil sides sorted along the air gap, and the layers, slots and
// slot pitch derived from their positions.
#pragma once

namespace quelm::model {

struct CoilSideTab;

// Rebuilds both tables from the windings of the model and returns the machine type (-1 no
// windings, 1 rotating, 2 other, 21 linear along x, 22 linear along y). `ask` non-zero lets the
// user choose the windings one by one (interactive runs only); `draw` non-zero redraws the
// model and the polarity marks. Windings of bars with given current (kind 3) are left out.
void select_windings(int& machine_type, int ask, int draw);

// Orders the coil-side table along the machine by a selection sort (the first minimum wins
// ties): a rotating machine by angle in [0, 2 pi), among the sides within 1.001 times the
// smallest angle the innermost first; a linear machine along x (21) or y (22), among the sides
// within 1.0001 times the smallest coordinate the smallest other coordinate first; any other
// type by x alone.
void sort_coil_sides(CoilSideTab& cs, int machine_type);

// The layers of a rotating machine's coil-side table sorted by angle: 2 when the first two coil
// sides lie much nearer each other (in angle) than the first and the third, else 1 (also for
// fewer than three coil sides).
int coil_side_layers(const CoilSideTab& cs);

// The layers that a slot shift of the phase windings steps over (`wdg_layers`). A polar model
// without a slot count (wound by hand, no slot search) leaves the phase preparation at one
// layer: its layers are then told from the coil sides' angles (`coil_side_layers`), so that a
// two-layer winding moves on by a slot, not by half of one.
int phase_shift_layers();

}  // namespace quelm::model
