// The Ld/Lq result table of a report: "***** LD-LQ-Bestimmung *****" with the machine data,
// then per current angle one block with a row per current: the effective current, the
// inductances and their leakage parts, the coupling tables, the excitation currents, and the
// voltages and torques that follow from them.
#pragma once

#include "calc/ident/template/load_tables.h"

namespace quelm::calc {

// What follows at one operating point from its inductances, main-field excitation and d/q
// currents: the induced voltage of the excitation Up, the terminal voltage U1 without and U1c
// with all couplings (r.m.s.), the torque T without and Tc with all couplings. `length` is
// the voltages' and T's length factor (iron length in mm, or 1000 for per metre), `torque_length`
// that of Tc; omega the electrical angular frequency, `phases` the winding count.
struct LdLqPointValues {
  double up = 0.0, u1 = 0.0, u1c = 0.0, t = 0.0, tc = 0.0;
};
struct LdLqPointInput {
  double ld = 0.0, lq = 0.0, lhd = 0.0, lhq = 0.0, m = 0.0, mh = 0.0, ie = 0.0, ieq = 0.0;
  double id = 0.0, iq = 0.0;
};
LdLqPointValues ld_lq_point_values(const LdLqPointInput& in, double omega, double length,
                                   double torque_length, double phases, double pole_pairs);

// `write_ld_lq_results`: appends the table of `tables` for a machine of `phases` phases to
// `unit` (0: standard error). From `machine_param`: parallel windings a, iron length l (mm),
// speed n (1/min; omega = 2 pi p |n| / 60), skew angle and sections, pole pairs p.
// The voltages and torques are for the length l, per metre (and so headed) when l <= 0; the
// torque with all couplings then too.
void write_ld_lq_results(const LoadTables& tables, int phases, int unit);

}  // namespace quelm::calc
