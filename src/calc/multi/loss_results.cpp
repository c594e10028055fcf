/*
 * Gives access by reference to the loss results in the program state.
 */
#include "calc/multi/loss_results.h"

#include "base/program_state.h"

namespace quelm::calc {

LossResults& loss_results() { return *state().calc.loss_results; }

}  // namespace quelm::calc
