/*
 * Answers each call with a refusal and reads none of the parameters.
 */
#include "model/cad/cad_rotor_kl_asyn.h"

#include "base/text_helpers.h"

namespace quelm::model {

void cad_rotor_kl_asyn(TplPar&, TplGpar&, TplIpar&, int& ierr, std::string& message,
                       int message_length) {
  ierr = 1;
  // A negative length counts as 0; the cast would make it huge.
  message = blank_pad("ROTOR_KL_ASYN is not available in this version",
                      static_cast<std::size_t>(message_length < 0 ? 0 : message_length));
}

}  // namespace quelm::model
