// The current words that the interactive identifications share with the runs they start:
// the identification current handed to the windings, whether it is a per-unit current (the
// operating-data mask was given none), the loss switch of the identification runs, and whether
// the hand-over took the tables already held instead of a new solution; the harmonic orders of
// the Psid-Psiq identification's no-load analysis.
#pragma once

namespace quelm::calc {

struct IdentCurrents {
  // `ident_ref_current` and the word after it: the peak current (A) of the last identification
  // (1 A at start-up, after a Psid-Psiq dialogue and when a script identification's largest
  // q-axis current is 0), given to every armature winding before the run; the Psid-Psiq mask
  // offers it for the limits and steps it holds no value for.
  float ident_ref_current = 1.0f;
  float ident_ref_current_2 = 1.0f;
  // `pu_current`: 1 when the identification current is 1 A per unit (none was entered).
  int pu_current = 0;
  // `calc_loss_flag`: the loss switch the Ld-Lq identification drivers hand to `calc_ldlq`,
  // 1 after start-up.
  int calc_loss_flag = 1;
  // `ident_from_file`: 1 after a hand-over of the tables held, without a field solution.
  int ident_from_file = 0;
  // The harmonic orders of the no-load analysis of the last Psid-Psiq identification of the
  // motor menu, nint(positions / 2 - 1), for the writers after it.
  int noload_orders = 0;
};

// The one record, in the program state.
IdentCurrents& ident_currents();

// Both current words := `current` (A, peak).
void set_ident_ref_current(float current);

}  // namespace quelm::calc
