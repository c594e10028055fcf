/*
 * Builds and releases the EigenBridge of SparseState where that type is complete.
 */
#include "calc/sparse_state.h"

#include "calc/eigen_bridge.h"

namespace quelm::calc {

SparseState::SparseState() : eigen(std::make_unique<EigenBridge>()) {}

SparseState::~SparseState() = default;

}  // namespace quelm::calc
