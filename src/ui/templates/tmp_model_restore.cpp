#include "ui/templates/tmp_model_restore.h"

#include "base/control_state.h"
#include "store/buffers/work_buffers.h"

namespace quelm::ui {

int rest_tmp_model(int& flag) {
  // The restore puts new records of the model in place, the control state among them: the
  // model's own flag is cleared in the record that stands afterwards.
  const bool model_flag = &flag == &control().rotate_base_saved;
  const int status = store::rest_wrkbuf_tmp_new();
  if (model_flag) {
    control().rotate_base_saved = 0;
  } else {
    flag = 0;
  }
  return status;
}

}  // namespace quelm::ui
