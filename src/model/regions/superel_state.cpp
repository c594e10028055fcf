/*
 * Gives the work lists of the mesh improvement their full size once and hands out the single
 * instance that the program state holds.
 */
#include "model/regions/superel_state.h"

#include "base/program_state.h"
#include "model/db/model_db.h"

namespace quelm::model {

SuperelState::SuperelState() = default;

void SuperelState::size_once() {
  // Filled first below, so its being non-empty stands for all the lists.
  if (!swap_fixed.empty()) return;
  swap_fixed.assign(kMaxNodes + 1, 0);
  swap_active.assign(kMaxElements + 1, 0);
  smooth_mark.assign(kMaxNodes + 1, 0);
  smooth_state.assign(kMaxNodes + 1, 0);
  for (auto* v : {&smooth_nodes, &smooth_movable}) v->reserve(kMaxNodes);
  for (auto* v : {&swap_pass, &swap_queue}) v->reserve(kMaxElements);
  for (auto* v : {&outline_x, &outline_y}) v->reserve(kMaxNodes);
}

SuperelState& superel_state() { return *state().model.superel; }

}  // namespace quelm::model
