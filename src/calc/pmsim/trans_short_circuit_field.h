// The field of the transient short circuit of the motor menu: the windings' flux linkages
// kept as they are, the winding subregions marked, the magnets reversed and the field solved,
// for the user to evaluate afterwards.
#pragma once

#include <functional>

#include "base/status.h"

namespace quelm::calc {

// What the run asks of the layers above it: the model into the temporary buffer before the
// run, and back from it.
struct TransShortCircuitServices {
  std::function<void()> save_tmp, restore_tmp;
};

// Status of `trans_short_circuit_field` after a boundary-condition error.
inline constexpr int kTransBcondError = 1;

// `trans_short_circuit_field`: the model saved, the flux linkages of the windings, the marks,
// the magnets reversed and the field solved. A boundary-condition error gives the model of
// before back at once and returns kTransBcondError (nothing solved); a failed field solution
// gives the model of before back too and returns the solution's status (its message is on
// the message line). A solved field leaves no stored positions for the loss evaluation: its
// losses are those of this field.
Status trans_short_circuit_field(const TransShortCircuitServices& services);

}  // namespace quelm::calc
