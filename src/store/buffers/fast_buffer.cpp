// The fast buffer: the database alone, on the file and under the saved flag of the temporary
// buffer, whose leading records it shares; its restore takes a longer file of the temporary
// buffer and reads only those records. The save keeps the same records in memory, which the
// restore puts back when the file is refused: the calculations that change the model after the
// save (frozen reluctivities, a turned rotor, added windings) do not leave it changed because
// the scratch file was lost.
#include "base/program_state.h"
#include "store/buffers/work_buffer_frame.h"
#include "store/buffers/work_buffers.h"

namespace quelm::store {

namespace {
const SnapshotBuffer kFast{io::WorkFile::Tmp, io::WorkBuffer::Temporary, "Fast buffer", {}, true,
                          false};
}  // namespace

int save_wrkbuf_fast() { return save_snapshot(kFast, &state().store.fast_copy->records); }
int rest_wrkbuf_fast() { return restore_snapshot(kFast, &state().store.fast_copy->records); }

}  // namespace quelm::store
