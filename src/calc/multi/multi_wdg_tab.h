// `multi_wdg_tab`: the per-winding tables of the multi-position runs.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::calc {

inline constexpr int kMaxRunWindings = 200;
inline constexpr std::int32_t kRunKindWire = 7;  // kind of a wire-winding entry

struct MultiWdgTab {
  bool operator==(const MultiWdgTab&) const = default;
  static constexpr std::int32_t kNoKind = -10;

  std::array<float, kMaxRunWindings> amplitude{};
  std::array<std::int32_t, kMaxRunWindings> kind{};
  std::array<std::array<std::int32_t, 2>, 12> table_a{};
  std::array<std::array<std::int32_t, 2>, 12> table_b{};
  std::array<std::int32_t, 4> single_words{};
  std::array<std::int32_t, 50> int_table{};
  std::int32_t key_count = 0;
  std::array<std::int32_t, kMaxRunWindings> keys{};
  std::int32_t current_count = 0;
  std::array<float, 50> currents{};
  std::int32_t phase_count = 0;
  std::array<float, 50> phases{};
  // Values of the conductor losses per winding, the multi-position driver and the script
  // update of the current position.
  std::array<float, 100> position_values{};
  // Mean turns per coil side of each entry, refreshed by the winding-factor evaluation.
  std::array<float, kMaxRunWindings> turns{};
};

// The defaults of the per-winding tables: amplitudes 1, no kind, the words of the two tables 20,
// the integer table -1, the key, current and phase lists empty, the turns 1.
void init_wdg_tab_defaults();

}  // namespace quelm::calc
