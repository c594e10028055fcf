#include "qsl/backends/fast_torque.h"

#include "base/text_helpers.h"

namespace quelm::qsl {

void fast_torque(model::TplPar&, model::TplGpar&, model::TplIpar&, int&, int&, int& status,
                 const std::string&, std::string& message, int message_len) {
  status = 1;
  if (message_len > 0)
    message = blank_pad("fast_torque is not available in this version",
                        static_cast<std::size_t>(message_len));
}

}  // namespace quelm::qsl
