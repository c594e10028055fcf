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
  // A fatal stop of the mask library's pool: "FATAL: " and the text, like its other stops.
  QUELM_THROW(FatalError, "MSKGET_LUN:No free logical unit number available.");
}

void mskfree_lun(int unit) {
  if (unit < kFirstLun || unit > kLastLun) return;
  state().io.lun_pool->free[unit - kFirstLun] = true;
}

int free_lun_count() {
  int n = 0;
  for (bool f : state().io.lun_pool->free) n += f ? 1 : 0;
  return n;
}

void msk_reset_luns() { state().io.lun_pool->free.fill(true); }

}  // namespace quelm::io
