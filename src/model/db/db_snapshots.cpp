#include "model/db/db_snapshots.h"

#include "base/errors.h"
#include "base/program_state.h"

namespace quelm::model {

const DbSnapshots& db_snapshots() {
  const DbSnapshots* s = state().model.snapshots.get();
  if (s == nullptr || !s->save_tmp || !s->rest_tmp || !s->save_fast || !s->rest_fast)
    throw RuntimeException("the work buffers of the database snapshots are not installed",
                           __FILE__, __LINE__, "db_snapshots");
  return *s;
}

}  // namespace quelm::model
