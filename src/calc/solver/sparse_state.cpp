/*
 * Creates and destroys the direct solvers' objects, and hands out references through which callers
 * change the database's counters.
 */
#include "calc/solver/sparse_state.h"

#include "calc/solver/eigen_bridge.h"
#include "model/db/model_db.h"

namespace quelm::calc {

SparseState::SparseState() : eigen(std::make_unique<EigenBridge>()) {}

SparseState::~SparseState() = default;

int& nelo() { return model::db().db_counters[model::NELO]; }

int& neqns() { return model::db().db_counters[model::NEQNS]; }

}  // namespace quelm::calc
