#include "ui/pmmotor/motor_hand_over.h"

#include "base/program_state.h"
#include "model/templates/cad_param_table.h"
#include "ui/templates/fem_slot_param.h"

namespace quelm::ui {

namespace {

// The place of the 3-D field calculation of the magnets in the group; entry 1 when the group
// holds none.
int field_3d_entry(int group) {
  const model::CadParamTable& table = *state().model.cad_params;
  for (int entry = 1; entry <= 30; ++entry)
    if (table.macro_name.at(model::CadParamTable::cell(group, entry)).text() == "3D-Ber")
      return entry;
  return 1;
}

}  // namespace

void set_3d_calc_menu_values(int& mode, int& group, model::TplPar& par, model::TplGpar& gpar,
                             model::TplIpar& ipar) {
  for (int i = 0; i < 3; ++i) {
    gpar[static_cast<std::size_t>(i)] = 0.0f;
    ipar[static_cast<std::size_t>(i)] = 0;
  }
  int entry = field_3d_entry(group), status = 0;
  fem_slot_param(group, entry, status, mode, par, gpar, ipar);
}

}  // namespace quelm::ui
