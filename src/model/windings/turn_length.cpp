/*
 * Both functions branch on the coordinate system alone: in an r-z model turn_length(r) is r times
 * turn_length_per_weight(), while the plane branch converts arm_length from millimetres to metres.
 */
#include "model/windings/turn_length.h"

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"

namespace quelm::model {

double turn_length(double r) {
  if (control().coord_system == kCoordRz) return kTwoPiDouble * r;
  return state().base.machine->arm_length / 1000.0;
}

double turn_length_per_weight() {
  if (control().coord_system == kCoordRz) return kTwoPiDouble;
  return state().base.machine->arm_length / 1000.0;
}

}  // namespace quelm::model
