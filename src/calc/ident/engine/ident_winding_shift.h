// The winding shift of an identification run: instead of the rotor turning by one slot pitch
// from one position to the next, the current pattern of the phase windings moves on by one
// slot along the fixed coil sides (model/windings phase_wdgs_multi). The rotor and the mesh stay
// as they are for the whole run. With the windings on the rotor (inside the force path) the
// pattern moves the other way along them. The drawings are on for every solution of such a run,
// and it collects no loss data.
#pragma once

#include "model/windings/phase_wdgs_multi.h"

namespace quelm::calc {

// What decides the shift.
struct IdentShiftRequest {
  int nmove = 0;         // requested moves (signed)
  int slots = 0;         // slots on the full circle (`tot_num_slot`)
  int phases = 0;        // phase windings of the phase tables
  int pole_pairs = 0;
  int coord_system = 0;
  int windings = 0;      // windings of the model
};

// Slots per pole and phase, slots / (2 x phases x pole pairs); pole pairs below 1 count as 1,
// no phases give 0.
double ident_slots_per_pole_phase(const IdentShiftRequest& request);

// The shift replaces the movement for a short request (|`NMOVE`| at most 12) with at least one
// slot per pole and phase, in a polar model of at least two windings.
bool ident_winding_shift_wanted(const IdentShiftRequest& request);

// The positions of a shift run over `range` (rad) in shift steps of `step` (rad):
// nint(range / step) + 1, halves away from zero; 1 without a step.
[[nodiscard]] int ident_shift_positions(double range, double step);

// The re-created phase windings into entries 1 .. n of the run's excitation and observed
// lists: winding key, kind 7 (a wire winding), subregion type 1 (wire and current).
void ident_publish_phase_windings(const model::PhaseWdgRebuild& rebuilt);

}  // namespace quelm::calc
