// `fem_syn_torq_draw`: the load page of a PM synchronous machine from the tables of the last
// load run over the positions (no field is solved): the torque (or force) by the Maxwell stress
// and by the sum of i d(psi)/d(alpha) over the windings with both spectra, the forces, the
// flux linkages and currents of the windings with the fundamentals of the currents, the
// induced load voltage (the flux derivative at standstill), its rectified sum and RMS
// spectrum, the curves of further observed quantities and, after a PM motor calculation, the
// power balance of the windings in the result file ("Power Situation (VZS): Terminal internal
// [RMS] values").
//
// The results are formed whether the graphics are on or not: the flux-derivative torque table,
// the current fundamentals of every current step, the rectified voltage, the angular frequency,
// the harmonic table, cos phi and resistance of `run_summary`. A run that covers less than 80 %
// of the movement period is continued by antiperiodicity in place (flux, current and position
// tables; up to 400 positions), so that a second call finds the tables continued.
#pragma once

namespace quelm::calc {

// `after_calc` non-zero: the Fourier sections of the load voltage and (commutator-run word 0)
// the power table are appended to the result file.
void fem_syn_torq_draw(int after_calc);

}  // namespace quelm::calc
