// The fast buffer: the database alone, on the file and under the saved flag of the temporary
// buffer, whose leading records it shares; its restore takes a longer file of the temporary
// buffer and reads only those records.
#include "store/buffers/work_buffer_frame.h"
#include "store/buffers/work_buffers.h"

namespace quelm::store {

namespace {
const SnapshotBuffer kFast{io::WorkFile::Tmp, io::WorkBuffer::Temporary, "Fast buffer", {}, true};
}  // namespace

int save_wrkbuf_fast() { return save_snapshot(kFast); }
int rest_wrkbuf_fast() { return restore_snapshot(kFast); }

}  // namespace quelm::store
