#include "ui/templates/tmp_model_restore.h"

#include "store/buffers/work_buffers.h"

namespace quelm::ui {

int rest_tmp_model(int& flag) {
  const int status = store::rest_wrkbuf_tmp_new();
  flag = 0;
  return status;
}

}  // namespace quelm::ui
