// `rotid_state`: what the rotor identification keeps for the whole run of the program: the
// field orders to identify, the progress counters of a running identification, and the
// inductances, excitation currents and flux densities over current angle, current and field
// order that the Ld/Lq determination leaves (means over its rotor positions). Zero at the
// start; every identification overwrites what it computes and leaves the rest.
//
// Index conventions (all from 1): current angle kb = 1..37, current ki = 1..101, order slot
// kn = 1..20. A two-index table holds (kb, ki) at (kb - 1) + 37 (ki - 1), a three-index table
// (kb, ki, kn) at (kb - 1) + 37 (ki - 1) + 3737 (kn - 1): kb runs fastest. Inductances are per
// millimetre of iron length (H/mm), currents amplitudes (A), angles radians.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/zeroed_column.h"

namespace quelm::calc {

inline constexpr int kRotidAngles = 37;
inline constexpr int kRotidCurrents = 101;
inline constexpr int kRotidOrders = 20;
inline constexpr std::size_t kRotidTable2 =
    static_cast<std::size_t>(kRotidAngles) * static_cast<std::size_t>(kRotidCurrents);
inline constexpr std::size_t kRotidTable3 = kRotidTable2 * static_cast<std::size_t>(kRotidOrders);
// Rotor positions by currents of the Ld/Lq determination's own position tables.
inline constexpr std::size_t kLdLqPositionTable = 361 * static_cast<std::size_t>(kRotidCurrents);

struct RotidState {
  bool operator==(const RotidState&) const = default;

  // The field orders to identify: entry 1 the pole pairs (the main field), then those of the
  // standard data file; `n_orders` of them are valid.
  std::array<std::int32_t, kRotidOrders> nu_order{};
  std::int32_t n_orders = 0;
  // Progress steps done and planned of the running identification.
  std::int32_t prog_count = 0;
  std::int32_t prog_total = 0;
  // Why the identification's frequency runs ended at an order whose air-gap ring was not laid
  // (the build's refusal); empty when they did not.
  std::string ring_refusal;

  std::array<float, kRotidAngles> beta_list{};   // current angles (rad), index kb
  std::array<float, kRotidCurrents> cur_list{};  // current amplitudes (A), index ki

  // Per current angle and current.
  ZeroedColumn<float> Ld = zeroed_column<float>(kRotidTable2);
  ZeroedColumn<float> Lq = zeroed_column<float>(kRotidTable2);
  ZeroedColumn<float> Lsd1 = zeroed_column<float>(kRotidTable2);  // ring held at zero
  ZeroedColumn<float> Lsq1 = zeroed_column<float>(kRotidTable2);
  ZeroedColumn<float> M = zeroed_column<float>(kRotidTable2);   // half the two cross terms
  ZeroedColumn<float> Bp = zeroed_column<float>(kRotidTable2);  // fundamental, T
  ZeroedColumn<float> Lx = zeroed_column<float>(kRotidTable2);  // carried by the VLT file

  // Per current angle, current and order slot.
  ZeroedColumn<float> Lhd = zeroed_column<float>(kRotidTable3);
  ZeroedColumn<float> Lhq = zeroed_column<float>(kRotidTable3);
  ZeroedColumn<float> Mh = zeroed_column<float>(kRotidTable3);
  ZeroedColumn<float> Ie = zeroed_column<float>(kRotidTable3);   // equivalent d current, A
  ZeroedColumn<float> Ieq = zeroed_column<float>(kRotidTable3);  // equivalent q current, A
  ZeroedColumn<float> Lhx = zeroed_column<float>(kRotidTable3);  // carried by the VLT file

  // The leakage inductances of the Ld/Lq determination per rotor position and current
  // (position fastest, 361 per current), which a current of exactly 0 leaves as they were.
  ZeroedColumn<float> pos_lsd = zeroed_column<float>(kLdLqPositionTable);
  ZeroedColumn<float> pos_lsq = zeroed_column<float>(kLdLqPositionTable);

  // Positions of (kb, ki) and (kb, ki, kn), all from 1.
  static constexpr std::size_t at(int kb, int ki) {
    return static_cast<std::size_t>(kb - 1) +
           static_cast<std::size_t>(kRotidAngles) * static_cast<std::size_t>(ki - 1);
  }
  static constexpr std::size_t at(int kb, int ki, int kn) {
    return at(kb, ki) + kRotidTable2 * static_cast<std::size_t>(kn - 1);
  }
};

// The rotor identification's state of this run.
RotidState& rotid();

}  // namespace quelm::calc
