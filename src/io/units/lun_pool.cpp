#include "io/units/lun_pool.h"

#include "base/errors.h"
#include "base/program_state.h"

namespace quelm::io {

void mskget_lun(int& unit) {
  auto& pool = state().io.lun_pool->free;
  for (int lun = kLastLun; lun >= kFirstLun; --lun) {
    if (pool[lun - kFirstLun]) {
      pool[lun - kFirstLun] = false;
      unit = lun;
      return;
    }
  }
  program_stop("MSKGET_LUN:No free logical unit number available.");
}

void mskfree_lun(int unit) {
  if (unit < kFirstLun || unit > kLastLun) return;
  state().io.lun_pool->free[unit - kFirstLun] = true;
}

void msk_reset_luns() { state().io.lun_pool->free.fill(true); }

}  // namespace quelm::io
