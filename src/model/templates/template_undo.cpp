/*
 * Copies the model database and the state around it on construction and writes it all back on
 * restore, so that work done in between can be undone.
 */
#include "model/templates/template_undo.h"

#include "base/program_state.h"
#include "model/db/mesh_index.h"

namespace quelm::model {

TemplateUndoCopy::TemplateUndoCopy()
    : db_copy_(db().clone()),
      tpl_(ndchn_state().tpl),
      control_(control()),
      machine_(*state().base.machine),
      params_(*state().model.tpl_params),
      history_(*state().model.cad_history),
      coil_refs_(windings().coil_ref_points),
      teeth_feet_(*state().model.teeth_feet) {}

void TemplateUndoCopy::restore() const {
  // Installs a clone and keeps the stored copy, so restore can be called again.
  state().model.db = db_copy_->clone();
  // The index belongs to the database just replaced.
  mesh_index_stale();
  ndchn_state().tpl = tpl_;
  control() = control_;
  *state().base.machine = machine_;
  *state().model.tpl_params = params_;
  *state().model.cad_history = history_;
  windings().coil_ref_points = coil_refs_;
  *state().model.teeth_feet = teeth_feet_;
}

}  // namespace quelm::model
