/*
 * Hands out the snapshot routines after checking that all six are installed, and wraps the memory
 * pair in an object that carries the model's bytes.
 */
#include "model/db/db_snapshots.h"

#include "base/errors.h"
#include "base/program_state.h"

namespace quelm::model {

const DbSnapshots& db_snapshots() {
  const DbSnapshots* s = state().model.snapshots.get();
  if (s == nullptr || !s->save_tmp || !s->rest_tmp || !s->save_fast || !s->rest_fast ||
      !s->save_memory || !s->rest_memory)
    throw RuntimeException("the work buffers of the database snapshots are not installed",
                           __FILE__, __LINE__, "db_snapshots");
  return *s;
}

ModelSnapshot ModelSnapshot::take() {
  ModelSnapshot snapshot;
  snapshot.held_ = db_snapshots().save_memory(snapshot.bytes_) == 0;
  // Whatever a failed save wrote is dropped, and put_back then returns 0 without touching the
  // model.
  if (!snapshot.held_) snapshot.bytes_.clear();
  return snapshot;
}

int ModelSnapshot::put_back() const {
  if (!held_) return 0;
  return db_snapshots().rest_memory(bytes_);
}

}  // namespace quelm::model
