// `multi_ctrl`: the controls of the multi-position runs that the winding routines read and set.
#pragma once

#include <cstdint>

namespace quelm::calc {

struct MultiCtrl {
  std::int32_t num_windings = 0;  // entries of the winding table `multi_wdg_tab`
  std::int32_t linear_flag = 0;   // 0 rotating machine, 1 linear machine
};

}  // namespace quelm::calc
