#include "ui/pmmotor/motor_hand_over.h"

#include "ui/templates/fem_slot_param.h"

namespace quelm::ui {

void set_3d_calc_menu_values(int& mode, int& group, model::TplPar& par, model::TplGpar& gpar,
                             model::TplIpar& ipar) {
  for (int i = 0; i < 3; ++i) {
    gpar[static_cast<std::size_t>(i)] = 0.0f;
    ipar[static_cast<std::size_t>(i)] = 0;
  }
  int entry = 1, status = 0;
  fem_slot_param(group, entry, status, mode, par, gpar, ipar);
}

}  // namespace quelm::ui
