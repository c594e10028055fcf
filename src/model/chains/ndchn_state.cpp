/*
 * Allocates the store's work lists at full size up front, shifts polyline entries to open a gap,
 * and gives access to the chain state.
 */
#include "model/chains/ndchn_state.h"

#include <algorithm>

#include "base/program_state.h"
#include "base/zeroed_column.h"

namespace quelm::model {

PolyList::PolyList()
    : x(kPolyListSize + 2, 0.0f),
      y(kPolyListSize + 2, 0.0f),
      key(kPolyListSize + 2, 0),
      flag(kPolyListSize + 2, 0) {}

void PolyList::open_at(int i) {
  // Copies from the back because the ranges overlap: with n = 3 and i = 2, entries 2..3 land in
  // 3..4, and entry 2 keeps its old values.
  for (auto* v : {&key, &flag}) {
    std::copy_backward(v->begin() + i, v->begin() + n + 1, v->begin() + n + 2);
  }
  for (auto* v : {&x, &y}) {
    std::copy_backward(v->begin() + i, v->begin() + n + 1, v->begin() + n + 2);
  }
  ++n;
}

ChainList::ChainList()
    : lk(zeroed_column<std::int32_t>(kChainListSize + 2)),
      la(zeroed_column<std::int32_t>(kChainListSize + 2)),
      lb(zeroed_column<std::int32_t>(kChainListSize + 2)) {}

NdchnState& ndchn_state() { return *state().model.ndchn; }

}  // namespace quelm::model
