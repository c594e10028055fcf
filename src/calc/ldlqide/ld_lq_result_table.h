// The Ld/Lq result table of a report: "***** LD-LQ-Bestimmung *****" with the machine data,
// then per current angle one block with a row per current: the effective current, the
// inductances and their leakage parts, the coupling tables, the excitation currents, and the
// voltages and torques that follow from them.
#pragma once

#include "calc/ldlqide/load_tables.h"

namespace quelm::calc {

// `write_ld_lq_results`: appends the table of `tables` for a machine of `phases` phases to
// `unit` (0: standard error). From `machine_param`: parallel windings a, iron length l (mm),
// speed n (1/min; omega = 2 pi p |n| / 60), skew angle and sections, pole pairs p.
// The voltages and torques are for the length l, per metre (and so headed) when l <= 0; the
// torque with all couplings then too.
void write_ld_lq_results(const LoadTables& tables, int phases, int unit);

}  // namespace quelm::calc
