// The fast analytic calculation that ends the rotor identification's Ld/Lq step: the
// simulation file "<model>.VLT" read back into `rotid_state`, the tables adapted to the
// machine data of the parameter record (parallel branches, turns per coil, definition of L,
// mutual inductances subtracted), the Ld/Lq result table, the skewed cogging-torque harmonics
// and the end of the protocol.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quelm::calc {

// Harmonics of a cogging-torque record and rotor-angle pairs the calculation holds.
inline constexpr int kCogHarmonics = 500;

// What the simulation file's header and trailing records hold besides the tables.
struct VltData {
  std::int32_t n_cur = 0;
  float branches = 0.0f;         // a_0: parallel branches the tables belong to
  float turns_factor = 0.0f;     // c_0 = 2 p / a_0
  std::int32_t n_cog = 0;        // > 0: cogging-torque harmonics follow
  std::int32_t n_harm = 0;       // harmonic records
  std::int32_t n_rho = 0;        // rotor-angle records
  float t0 = 0.0f;
  std::vector<std::int32_t> wdg_keys;
  std::array<float, kCogHarmonics> cn{}, phin{};
  std::array<float, kCogHarmonics> a_rho{}, b_rho{};
};

// `read_vlt_data_t`: the model's VLT file into `data`, the beta steps and angles of
// `multi_ctrl` and the orders and tables of `rotid_state`. 0 when read; 1 with "No simulation
// file - Use DE-Vive - fast first" when there is none, or with "Error in simulation file - Use
// DE-Vive - fast again" at the first failing or impossible record (counts beyond the tables).
[[nodiscard]] int read_vlt_data_t(VltData& data);

// The parameter record of the analytic part (words from 1; see rotid_sda_readers.h).
using RotidAnaParams = std::array<float, 20>;

// `pm_calc_fast_analytic_t`: on the protocol `unit` (negative: a new file "VELTOR" of its
// own) from the VLT file, with `ana` (words 5 iron length, 6 skew angle, 7 skew sections, 8
// branches, 9 turns per coil, 14 speed (1/min), 16 definition of L, 17 mutual subtraction, 18
// turns in the model; 7 and 8 rounded and written back) and the timer started at `timer`.
// Writes the machine data taken over into `machine_param`. The result table comes again (own
// file or not) only where branches, turns, definition or subtraction changed the tables, after
// a line naming each change. The unit is closed at the end of a run; after
// a refusal (its message on the line) it stays open.
void pm_calc_fast_analytic_t(int unit, RotidAnaParams& ana, std::int32_t timer);

}  // namespace quelm::calc
