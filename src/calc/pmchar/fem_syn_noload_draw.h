// `fem_syn_noload_draw`: the no-load page of a PM synchronous machine from the tables of the
// last no-load run over the positions (no field is solved): the cogging torque (or force) and
// its harmonics, the flux linkages of the windings (or their star differences), the induced
// no-load voltage (the flux derivative at standstill) with its synthesis from the harmonics,
// the rectified voltage, the RMS spectrum of the voltage, the commutated voltage of a
// commutator machine and the curves of further observed quantities.
//
// The results are formed whether the graphics are on or not (only the drawing needs them):
// the electrical angular frequency, the largest cogging harmonic and its order, the rectified
// voltage, the harmonic table and order count (`calc_results`), the subtitle and the titles of
// the cogging diagram. With `after_calc` the Fourier section of the no-load voltage is appended
// to the result file. A run that covers less than 80 % of the movement period is continued by
// antiperiodicity (up to 400 positions; the positions table is continued in place).
#pragma once

namespace quelm::calc {

// `model_picture` non-zero: at the end the graphics are closed, the picture file of the model
// is opened again and the model is drawn.
void fem_syn_noload_draw(int after_calc, float model_picture);

// What a PM motor run keeps after its no-load run for the no-load page: the load tables of
// the last run over the positions (current step 1, angle step 1: positions, torque, forces,
// flux linkages of every column, the two induction components at induction points) copied
// into the no-load tables, and their count. The run was a no-load run: the load page has no
// tables until a load run stores its own (the load count goes to 0).
void keep_noload_results();

}  // namespace quelm::calc
