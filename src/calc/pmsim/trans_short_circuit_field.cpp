#include "calc/pmsim/trans_short_circuit_field.h"

#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multirun/entity_tests.h"
#include "model/windings/winding_marks.h"

namespace quelm::calc {

Status trans_short_circuit_field(const TransShortCircuitServices& services) {
  services.save_tmp();
  calc_flux_wdg_sr();
  model::mark_wdg_nodes();
  model::invert_magnetisation();
  int error = 0;
  check_bcond(error);
  if (error != 0) {
    // The reversed magnets and the marked subregions are not left behind.
    services.restore_tmp();
    return kTransBcondError;
  }
  int status = 0;
  status = calc_field_mag().code;
  // A field that failed is no short-circuit field to evaluate: the reversed magnets and the
  // marks are not left behind either.
  if (status != 0) {
    services.restore_tmp();
    return status;
  }
  // The losses evaluated afterwards are those of this one field, not of the positions of an
  // earlier multi-position run.
  state().calc.loss_lists->loss_pos_count = 0;
  return status;
}

}  // namespace quelm::calc
