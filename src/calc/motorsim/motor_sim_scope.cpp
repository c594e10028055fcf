/*
 * Ties the undoing of a run's changes to object lifetime, so early returns on a refusal or failed
 * solve are covered too.
 */
#include "calc/motorsim/motor_sim_scope.h"

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/db/db_snapshots.h"

namespace quelm::calc {

MotorSimScope::MotorSimScope() : coord_(control().coord_system) {
  model::db_snapshots().save_tmp();
  control().coord_system = 0;
}

MotorSimScope::~MotorSimScope() {
  control().coord_system = coord_;
  // A fixed value, not the one found at the start; early returns leave 5e-4 here.
  state().calc.solver->maxcop = 0.001f;
  // Comes before the redraw, which would otherwise show the run's turned rotor.
  model::db_snapshots().rest_tmp();
  model::redraw_pictures();
  model::draw_model();
}

void MotorSimScope::model_coords() const { control().coord_system = coord_; }

}  // namespace quelm::calc
