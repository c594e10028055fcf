// The fast torque calculation of "torq_calc": torque, forces and flux linkages over the move
// positions with the current of the parameter list in every winding, shaped by the current
// waveform file, in one call and without questions.
#pragma once

#include <string>


namespace quelm::calc {

struct FastRunServices;
struct FastRunRecords;

// Whether a status of the multi-position run counts as a completed torque run: 0 or below,
// and 119.
bool torque_run_succeeded(int status);

// `fast_torque`. par (mm, degrees): 1 kind of movement (0 rotation), 2 iron length (0 gives
// 1), 3 pole pairs (0 gives 1; linear: the linear multiplier), 4 poles in the model (rotation)
// or the movement period, 5 skew, 6 skew steps, 7 current amplitude of the windings (A, not
// 0), 8 current angle, 9 parallel windings, 10 radius of the path in air gap 1 (rotation) or
// the path kind (1 polyline, 2 or more the air-gap line), 11 radius of the path in air gap 2
// or the excitation current of a rotor winding (A), 12 extra force paths (at most 3), 13
// magnet temperature, 14 speed (0 with rotation: 3000 1/min), 15 winding temperature; gpar
// move range and start; ipar(1) move steps (signed). `file` is the current waveform file.
//
// The result file ("BCH") holds the machine data, the machine excitation, the sections of the
// multi-position run, with the iron-loss switch the machine parameters and losses, the
// machine loading and the calculation time; one force-density file per current step of each
// air gap and extra path, and the field-strength file. The run is recorded in history slot 8
// (the move steps as 0). On return par(10), par(11) hold the radii used (mm), par(14) the
// speed, ipar(1) the positions computed; group and entry the macro that follows (11, 5; 16, 15
// with an excitation winding). status 0 done, else non-zero with the reason in `message`
// (blank-padded to `message_len`). Every way out closes the files of the run, puts graphics
// and the result-file dialog flag back and leaves the model as the call found it (with the
// field of a completed run).
// A message length of 0 or below gives 80.
void fast_torque(const FastRunServices& services, FastRunRecords records,
                 const std::string& file);

}  // namespace quelm::calc
