// The reactance runs over slot steps: the stator winding turned against the rotor slot by slot,
// the field solved and evaluated at every step; per step one record into the run's output file
// ("verl_syn.out", "verl_tra.out", "verl_sub.out" in the current directory) and the protocol.
// The synchronous run feeds 1 A in the d and then the q axis (XDD, XQQ, XDQ per unit); the
// transient and subtransient runs hold the flux linkages of the solution present at the start.
#pragma once

#include <string>

namespace quelm::calc {

// Run kinds (the items of the calculation menu).
inline constexpr int kSmRunSynchronous = 5;
inline constexpr int kSmRunTransient = 6;
inline constexpr int kSmRunSubtransient = 7;

// The output file of a run kind, twelve blanks for any other.
std::string sm_slot_run_file(int kind);

// The runs from `first` to `last` slot step. Status 0 done; 1 refused or stopped with a message
// (no per-unit base for the synchronous run, an output file that cannot be created, a field
// solution that failed: the records written so far stay).
[[nodiscard]] int sm_menu_dreh_syn(int first, int last);
[[nodiscard]] int sm_menu_dreh_trans(int first, int last);
[[nodiscard]] int sm_menu_dreh_sub(int first, int last);

// The record of step `step` of a transient or subtransient run from the evaluation of the
// present solution (strand current, its phase, inner voltage, its angle, field current): on
// `unit` (when open) and in the protocol.
void sm_held_step_record(int unit, int step);

}  // namespace quelm::calc
