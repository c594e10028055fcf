/*
 * Hands out the state's table of calculation routines after testing it and its six pointers on
 * each call, so callers need no null test.
 */
#include "model/db/field_routines.h"

#include "base/errors.h"
#include "base/program_state.h"

namespace quelm::model {

const FieldRoutines& field_routines() {
  const FieldRoutines* r = state().model.field_routines.get();
  if (r == nullptr || !r->ele_int_vp || !r->node_vp_local || !r->ele_induc || !r->flux_wdg_sr ||
      !r->need_nonlinear || !r->trace_circle)
    throw RuntimeException("the field routines of the model are not installed", __FILE__,
                           __LINE__, "field_routines");
  return *r;
}

}  // namespace quelm::model
