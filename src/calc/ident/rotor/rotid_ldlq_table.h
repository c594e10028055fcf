// The Ld/Lq result table of the rotor identification: "***** LD-LQ-Bestimmung *****" with
// the machine data, then per current angle the inductances per current, the inductances per
// current and field order, and per current the voltages and torques of the main field.
#pragma once

#include <string_view>

namespace quelm::calc {

// The degree sign of the rotor identification's files: one Latin-1 byte.
inline constexpr std::string_view kRotidDegree = "\xB0";

// `write_ld_lq_results_t`: the table of `rotid_state` for `n_cur` currents and `n_windings`
// windings on `unit` (0: standard error). From `machine_param`: parallel windings a, iron
// length l (mm; the values per metre, and so headed, when l <= 0), speed (1/min), skew angle
// and steps, pole pairs p; from `multi_ctrl` the beta steps and the first current angle, which
// every beta block prints and takes its d/q currents from.
void write_ld_lq_results_t(int n_cur, int n_windings, int unit);

}  // namespace quelm::calc
