/*
 * Looks up the shared evaluation state; path slots count from 1, range-checked.
 */
#include "calc/eval_state.h"

#include "app/program_state.h"

namespace quelm::calc {

EvalState& evals() { return *state().evals; }

PathSlot& path_slot(int slot) { return evals().path_table.at(static_cast<std::size_t>(slot - 1)); }

}  // namespace quelm::calc
