/*
 * Takes a snapshot of the database, solver settings and controls in the shared static field state
 * and restores it on request, with a depth counter there deciding which nested object is in
 * charge.
 */
#include "calc/magstat/kept_model.h"

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/solver_control.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"

namespace quelm::calc {

KeptModel::KeptModel(const char* what, OwnCopy) : stage_(what), what_(what) {
  outermost_ = static_field().kept_depth++ == 0;
}

// The delegated constructor has already raised the depth, so if a copy below throws, the
// destructor still runs and lowers it again.
KeptModel::KeptModel(const char* what) : KeptModel(what, OwnCopy{}) {
  if (!outermost_) return;
  StaticFieldState& sf = static_field();
  // The storage of the last copy is used again: no allocation for every solution.
  if (sf.kept_db) sf.kept_db->assign(model::db());
  else sf.kept_db = model::db().clone();
  sf.kept_solver = *state().calc.solver;
  sf.kept_control = control();
  kept_ = true;
}

KeptModel::~KeptModel() { --static_field().kept_depth; }

void KeptModel::put_back() {
  if (!outermost_) return;
  if (kept_) {
    StaticFieldState& sf = static_field();
    model::db().assign(*sf.kept_db);
    // The tables were just replaced, so an index built on the abandoned mesh no longer matches
    // them.
    model::mesh_index_stale();
    *state().calc.solver = sf.kept_solver;
    control() = sf.kept_control;
  }
  note_interrupted(what_);
}

}  // namespace quelm::calc
