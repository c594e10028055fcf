/*
 * Sets up a zero-filled square matrix and returns the program state's instance.
 */
#include "calc/smx_matrix.h"

#include "app/program_state.h"

namespace quelm::calc {

SmxState::SmxState() : matrix(static_cast<std::size_t>(kMaxSubWindings) * kMaxSubWindings, 0.0f) {}

SmxState& smx() { return *state().smx; }

}  // namespace quelm::calc
