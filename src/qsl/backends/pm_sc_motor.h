// `pm_sc_motor`: the sudden three-phase short circuit of a permanent-magnet synchronous machine,
// simulated in the rotor (d/q) frame from its lumped data, followed on request by one
// multi-position field run with the phase currents of the instant of the highest current.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "model/templates/template_args.h"

namespace quelm::qsl {

// The lumped machine of one short circuit (SI units; the flux linkage and the current are
// peak values).
struct ShortCircuitMachine {
  double resistance = 0.0;   // R, ohm per phase
  double ld = 0.0;           // H, with the end-winding and external inductances
  double lq = 0.0;
  double psi = 0.0;          // magnet flux linkage, Vs
  double current = 0.0;      // current before the fault, A (0: from no load)
  double beta = 0.0;         // its angle against the induced voltage, rad (id = I sin, iq = I cos)
  double omega = 0.0;        // electrical angular frequency, rad/s
  double pole_pairs = 1.0;
  double period = 0.0;       // mechanical period T, s: the sustained values are taken after 3 T
  double simul_time = 0.0;   // s
  // Above 2 the steady-state voltages of the initial current stay applied (no fault).
  int initial = 1;
  // When set: Ld, Lq and psi at the present current (RMS, A) and angle (degrees), in the units
  // above (the identification table of a run with several current angles).
  std::function<void(double current_rms, double beta_deg, double& ld, double& lq, double& psi)>
      table;
};

// The series of one short circuit: the stored points (at most 10000), the time step and the
// store interval, and the four reported values: IKS the largest phase current of the run, TKS
// the largest torque of the stored points, IKD eff the largest phase current after 3 T over
// 1.414 and TKD the largest torque after 3 T (all magnitudes).
struct ShortCircuitSeries {
  std::vector<double> t, ia, ib, ic, torque;
  double dt = 0.0;
  int store_every = 1;
  double iks = 0.0, tks = 0.0, ikd_eff = 0.0, tkd = 0.0;
};

// The half-step integration of the flux linkages over the simulated time. The machine's
// inductances must be above 0.
ShortCircuitSeries simulate_short_circuit(const ShortCircuitMachine& m);

// The index (0-based) of the stored point of the highest phase current: the last point where a
// phase current reaches the smallest value of the series when that one is the larger in
// magnitude, else the last that reaches the largest.
std::size_t peak_current_point(const ShortCircuitSeries& s);

// par (as the macro table holds them): 1 R (ohm), 2 Ld and 3 Lq (H per mm of iron), 4 end-
// winding and 5 external inductance (H), 6 magnet flux linkage (RMS, Vs per mm), 7 iron length
// (mm, below 0.01 taken as 1), 8 load current (RMS, A), 9 its angle (degrees), 10 speed (1/min;
// linear: m/s; 0 runs 3000 1/min or 1 m/s and is written back), 11 pole pairs, 12 type (always
// three-phase), 13 initial condition (1 no load, 2 load), 14 simulated time (s, at least 0.01),
// 15 air-gap radius (mm), 16 parallel windings, 17 demagnetisation allowed in the field run,
// 18 the field run: 0 asks at a terminal and is left out in a batch run, else it runs.
//
// The result file (kind "BCH") gets the head, the line of speed, IKD eff, TKD peak, IKS and
// TKS peak, the series (about 20 lines per electrical period) and the peak winding currents,
// which become the fixed currents of the first three windings; the curves are drawn; par goes
// into the values of macro (16, 10) with par(15) the radius used. Status 0; 1 with the message
// when Ld or Lq is below 1e-10 H (nothing written), when the model has no winding (the result
// line written) or a linear model has no movement period. A field run that fails leaves the
// status 0 and its text in the message as a script warning: the results written stay. Group
// and entry come back as 16 and 10; `file` is handed to the field run.
void pm_sc_motor(int& group, int& entry, model::TplPar& par, const std::string& file, int& ierr,
                 std::string& message, int message_len);

}  // namespace quelm::qsl
