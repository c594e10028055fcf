/*
 * Gives access to the run's view state and resolves colour numbers; the role accessors return
 * references, so assigning through them changes the stored setting itself.
 */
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
  // Entry k sits at k - 1, so 19 reads index 18; at() throws for 0 or 20.
  return view().colours.at(static_cast<std::size_t>(k - 1));
}

namespace {
std::size_t fill_index(int c) {
  return c >= 1 && c <= kColourMapEntries ? static_cast<std::size_t>(c - 1) : 0;
}
}  // namespace

std::int32_t fill_colour(int c) {
  // With the start tables, colour 60 stays 60 while its pattern comes from index 0, which is 25.
  return c >= 1 && c <= kColourMapEntries ? view().colour_table[fill_index(c)] : c;
}
std::int32_t fill_pattern(int c) { return view().pattern_table[fill_index(c)]; }

std::int32_t& se_colour() { return colour_var(kColourSeDefault); }
int& se_outline_colour() { return grf_state().outline_colour; }
std::int32_t& bcond_colour() { return colour_var(kColourBoundary); }
std::int32_t& node_colour() { return colour_var(kColourMarkedNodes); }
std::int32_t& inset_frame_colour() { return colour_var(kColourOverview); }

}  // namespace quelm::grf
