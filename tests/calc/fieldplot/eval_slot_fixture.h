// A stored slot of the evaluation plot store for the diagram and picture tests: curves of n1
// and n2 points (code 2 and 3, colours 3 and 4; code 1 for an empty curve), x 0 .. 0.1 m,
// y 0 .. 1, the title "TITLE k".
#pragma once

#include <algorithm>
#include <string>

#include "base/text_helpers.h"
#include "calc/eval/eval_plot_store.h"

namespace quelm::calc::test {

inline void store_eval_slot(int k, int n1, int n2) {
  EvalPlotStore& s = eval_plots().store;
  const auto u = static_cast<std::size_t>(k);
  s.slot_start[u] = (k - 1) * kSlotPoints;
  s.count[u] = {n1, n2};
  s.code[u] = {n1 > 0 ? kQtyAbsB : kQtyNotDrawn, n2 > 0 ? kQtyB1 : kQtyNotDrawn};
  s.colour[u] = {3, 4};
  s.stored[u] = 1;
  s.divisions[u] = {5, 5};
  s.ranges[u] = {0.0f, 0.1f, 0.0f, 0.0f, 1.0f, 0.0f};
  s.texts[u] = {blank_pad("TITLE " + std::to_string(k), 40), std::string(40, ' '),
                blank_pad("DISTANCE  [mm]", 40), std::string(40, ' ')};
  for (int i = 1; i <= std::max(n1, n2); ++i) {
    const auto at = static_cast<std::size_t>(s.slot_start[u] + i);
    s.x[at] = {0.02f * static_cast<float>(i - 1), 0.02f * static_cast<float>(i - 1)};
    s.y[at] = {0.2f, 0.4f};
  }
}

}  // namespace quelm::calc::test
