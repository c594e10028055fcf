#include "grf/view_state.h"

#include "base/program_state.h"
#include "base/control_state.h"
#include "grf/grf_state.h"

namespace quelm::grf {

ViewState& view() { return *state().grf.view; }

std::int32_t& colour_var(int k) {
  if (k == kColourCtrlWord) {
    // The control word holds this colour as an integer.
    return reinterpret_cast<std::int32_t&>(
        state().base.control->ctrl_word_block.words().at(kWordColour5));
  }
  return view().colours.at(static_cast<std::size_t>(k - 1));
}

std::int32_t& se_colour() { return colour_var(kColourSeDefault); }
int& se_outline_colour() { return grf_state().outline_colour; }
std::int32_t& bcond_colour() { return colour_var(kColourBoundary); }
std::int32_t& node_colour() { return colour_var(kColourMarkedNodes); }
std::int32_t& inset_frame_colour() { return colour_var(kColourOverview); }

std::int32_t table_colour(int c) {
  const auto& table = view().colour_table;
  if (c < 1 || c > static_cast<int>(table.size())) return c;
  return table[static_cast<std::size_t>(c - 1)];
}

std::int32_t table_pattern(int c) {
  const auto& table = view().pattern_table;
  if (c < 1 || c > static_cast<int>(table.size())) return 0;
  return table[static_cast<std::size_t>(c - 1)];
}

}  // namespace quelm::grf
