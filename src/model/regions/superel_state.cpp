#include "model/regions/superel_state.h"

#include "base/program_state.h"
#include "model/db/model_db.h"

namespace quelm::model {

SuperelState::SuperelState()
    : swap_fixed(kMaxNodes + 1, 0),
      swap_active(kMaxElements + 1, 0),
      smooth_mark(kMaxNodes + 1, 0),
      smooth_state(kMaxNodes + 1, 0) {
  for (auto* v : {&bnd_list, &smooth_nodes, &smooth_movable}) v->reserve(kMaxNodes);
  for (auto* v : {&swap_pass, &swap_queue}) v->reserve(kMaxElements);
  for (auto* v : {&outline_x, &outline_y}) v->reserve(kMaxNodes);
}

SuperelState& superel_state() { return *state().model.superel; }

}  // namespace quelm::model
