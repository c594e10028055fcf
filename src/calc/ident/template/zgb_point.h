// The loaded machine at one point of its phasor diagram: the reactances and the excitation
// current from the load tables at a current angle and amplitude, and the voltage equation of
// the d/q phasor diagram that the three solvers (zgb_solvers.h) satisfy.
//
// The diagram: U1 along the y axis, I1 at the angle phi from it (x = I1 sin phi,
// y = I1 cos phi), the q axis (the direction of Up) at phi - beta, Id = I1 sin beta,
// Iq = I1 cos beta. With Urd = (Id + Ie) Xhd on the q axis, Urq = Iq Xhq against the d axis:
//   U1 = R1 I1 + j X1s I1 + j Xhd (Id + Ie) + j Xhq Iq.
// Voltages and currents are amplitudes, angles radians. The power of an operating point is
// S = 1.5 U1 I1 throughout (three phases, amplitudes).
#pragma once

#include "calc/ident/template/load_tables.h"

namespace quelm::calc {

// The tables at one point: reactances (Ohm) at the machine's electrical angular frequency and
// iron length, the excitation current (A), and the slopes of Ld - Lsigma, Lq - Lsigma and
// Lsigma over the current (H/mm per A), which only a point between two currents sets.
struct ZgbPoint {
  double xhd = 0.0, xhq = 0.0, x1s = 0.0, ie = 0.0;
  double slope_hd = 0.0, slope_hq = 0.0, slope_s = 0.0;
};

// omega l: the electrical angular frequency 2 pi n p (n the speed of `machine_param` in
// revolutions per second, signed) times the iron length (mm); a reactance is omega l L.
double zgb_omega_length();

// `calc_zgb_point`: the tables at the angle beta and current amplitude `current`. The rows
// are weighted linearly between the two neighbours of beta (the first or last row alone
// outside their range; row 1 for one row or equal first and last angles); with the range
// -90 .. 90 degrees beta is first brought into [-pi/2, pi/2] by mirroring at pi/2. The
// columns are interpolated linearly in the current (the first or last column outside the
// range, the slopes then left as they are). Xhd = (Ld - Ls) omega l, Xhq = (Lq - Ls) omega l,
// X1s = Ls omega l. Nothing is changed when the tables are empty.
void calc_zgb_point(double beta, double current, const LoadTables& tables, ZgbPoint& point);

// The coefficient K of the voltage along U1, U1 = K I1 + Ie Xhd cos(phi - beta):
// K = R1 cos phi + X1s sin phi + Xhq cos beta sin(phi - beta) + Xhd sin beta cos(phi - beta).
double zgb_k(const ZgbPoint& point, double r1, double beta, double phi);

// The current of the power balance 1.5 U1 I1 = P with the voltage along U1 at the angle phi:
// the root of 1.5 K I^2 + 1.5 Ie Xhd cos(phi - beta) I - P = 0 that the diagram takes.
// Returns the discriminant w = 3 (Ie Xhd cos(phi - beta))^2 + 8 P K; `current` is set only
// when w >= 0 and |6 K| > 1e-16.
double zgb_power_current(const ZgbPoint& point, double r1, double beta, double phi, double p,
                         double& current);

// The residual of the voltage equation at (I1, phi) for the voltage U1: along U1,
// o = (the voltage sum along U1) - U1, and across it, q (0 when the sum lies on U1).
void zgb_residual(const ZgbPoint& point, double r1, double beta, double phi, double current,
                  double u1, double& o, double& q);

}  // namespace quelm::calc
