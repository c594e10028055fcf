// `multi_wdg_tab`: the per-winding tables of the multi-position runs.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::calc {

inline constexpr int kMaxRunWindings = 200;
inline constexpr std::int32_t kRunKindWire = 7;  // kind of a wire winding entry

struct MultiWdgTab {
  MultiWdgTab() { turns.fill(1.0f); }
  // Per winding key (index key - 1): the current amplitude of a current-fed winding.
  std::array<float, kMaxRunWindings> amplitude{};
  // Per entry (index entry - 1, `multi_ctrl.num_windings` entries): signed key (the sign is the
  // direction), kind (5 superelement, 6 subregion, 7 wire winding) and mean turns per coil side.
  std::array<std::int32_t, kMaxRunWindings> keys{};
  std::array<std::int32_t, kMaxRunWindings> kind{};
  std::array<float, kMaxRunWindings> turns{};
};

}  // namespace quelm::calc
