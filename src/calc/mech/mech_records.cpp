/*
 * Sizes the direction, displacement and joint arrays to kMaxNodes + 1 entries and gives access to
 * the record set in the program state.
 */
#include "calc/mech/mech_records.h"

#include "base/program_state.h"
#include "model/db/model_db.h"

namespace quelm::calc {

void MechRecords::size_node_arrays() {
  const auto n = static_cast<std::size_t>(model::kMaxNodes) + 1;
  for (auto* v : {&dir_cos, &dir_sin}) v->resize(n, 0.0);
  for (auto* v : {&displ_x, &displ_y, &joint_x, &joint_y}) v->resize(n, 0.0f);
}

MechRecords& mech_records() { return *state().calc.mech; }

}  // namespace quelm::calc
