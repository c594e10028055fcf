/*
 * Creates and destroys the owned EigenBridge where its full type is known.
 */
#include "calc/solver_state.h"

#include "calc/eigen_bridge.h"

namespace quelm::calc {

SolverState::SolverState() : eigen(std::make_unique<EigenBridge>()) {}

SolverState::~SolverState() = default;

}  // namespace quelm::calc
