// The files of the rotor identification's Ld/Lq step, both in the current directory and named
// after the model:
//   - the protocol "<model>.PFR2", a text file that the steps continue in turn on one unit:
//     the magnetisation directions of rotor and windings first (`write_pfr2_directions`),
//     the Ld/Lq determination's tables, the calculation time, then "***** Mitte *****"
//     (`write_pfr2_middle`) before the fast analytic calculation's part;
//   - the simulation file "<model>.VLT" (`write_vlt_file`), unformatted sequential records of
//     4-byte items, each framed by its 32-bit byte count:
//       nb, beta first, beta last (degrees), n_cur, 1.0, 2p (real), -periodicity, n_h (0),
//       n_pos (0), 0.0, n_wdg, n_orders
//       nb records:  one current angle (rad, `beta_list`)
//       per order:   nu; per current: its amplitude, then nb records of
//                    Ld Lq Lhd Lhq Lx Lhx Ie Ieq
//       n_pos records of two reals, n_h records of 1000 reals (none written)
//       n_wdg records: one stator winding key
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quelm::calc {

// The protocol's first part: the rotor d axis `phi_d_deg` and the magnetic axis of each stator
// winding (degrees, in the order of the stator winding list), on `unit`.
void write_pfr2_directions(int unit, float phi_d_deg, std::span<const float> axes_deg);

// The empty line and "***** Mitte *****" before the fast analytic calculation's part.
void write_pfr2_middle(int unit);

// Statuses of `write_vlt_file`.
inline constexpr int kVltWritten = 0;
inline constexpr int kVltFailed = 1;

// Writes `name` anew from `rotid_state` (n_orders orders, n_cur currents) and the beta steps of
// `multi_ctrl`, the pole pairs of `machine_param`, `periodicity` (written negated; 0 when not
// computed) and the stator winding keys. kVltFailed when a count exceeds the tables or the file
// cannot be created or written (the reason on the message line).
[[nodiscard]] int write_vlt_file(const std::string& name, int n_cur, int periodicity,
                                 std::span<const std::int32_t> wdg_keys);

}  // namespace quelm::calc
