/*
 * Sets both outputs to a fixed refusal and touches no model data.
 */
#include "model/cad/cad_join.h"

namespace quelm::model {

void join_stator_rotor_cad(int& status, std::string& message) {
  status = 1;
  message = "join_stator_rotor_cad is not available in this version";
}

}  // namespace quelm::model
