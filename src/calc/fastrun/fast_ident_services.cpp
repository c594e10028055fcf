/*
 * Adapts the services of the run frame to the forms the calculation cores take, and turns the
 * fault text of the boundary-condition test into a status.
 */
#include "calc/fastrun/fast_ident_services.h"

#include "base/control_state.h"
#include "calc/fastrun/fast_frame_services.h"

namespace quelm::calc {

MultiRunServices fast_multi_services(const FastRunServices& services) {
  MultiRunServices multi;
  multi.save_undo = services.save_undo;
  multi.save_temp = services.save_temp;
  multi.protocol = services.protocol;
  return multi;
}

std::function<int()> fast_status_call(const std::function<void()>& call) {
  if (!call) return {};
  return [call] {
    call();
    return 0;
  };
}

void check_bcond_fast(int& status, std::string& text1, std::string& text2,
                      const FastRunServices& services) {
  status = 0;
  const std::string fault = fast_bcond_fault(text1, text2);
  if (fault.empty()) return;
  // A script run goes on; it is told why the field may be wrong.
  if (control().batch_mode != 0) {
    if (services.warning) services.warning(fault);
    // The fault stays in text2 although the status is 0, so callers must decide by the status, not
    // the text.
    return;
  }
  status = 3;
}

}  // namespace quelm::calc
