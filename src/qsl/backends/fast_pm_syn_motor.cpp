// `fast_pm_syn_motor` before its simulation core is in: every call is refused with a message,
// the script goes on.
#include "qsl/backends/fast_pm_syn_motor.h"

#include "base/text_helpers.h"

namespace quelm::qsl {

void fast_pm_syn_motor(model::TplPar&, model::TplGpar&, model::TplIpar&, int, std::span<float>,
                       std::span<float>, int&, int&, int& ierr, std::string&,
                       std::string& message, int message_len) {
  ierr = 1;
  if (message_len > 0)
    message = blank_pad(" PM-Syn-motor simulation is not available in this version ",
                        static_cast<std::size_t>(message_len));
}

}  // namespace quelm::qsl
