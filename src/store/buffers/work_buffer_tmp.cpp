/*
 * Describes the temporary buffer's own records once, in a walker function that serves both saving
 * and restoring, so the two directions share one record order. The file routines pass that
 * function to the common snapshot code through `kTmp`. The memory routines hand it straight to the
 * frame functions and turn an `Abort` into a message and a status themselves.
 */
#include "store/buffers/work_buffer_tmp.h"

#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_codecs.h"
#include "store/modelfile/model_file_image.h"
#include "store/modelfile/model_file_io.h"
#include "io/units/unit_table.h"
#include "store/buffers/work_buffer_frame.h"
#include "store/buffers/work_buffers.h"

namespace quelm::store {

namespace {

using mf::Abort;
using mf::Fields;
using mf::Walker;

// The five records of the temporary buffer after the database.
void walk_tmp_records(Walker& w, mf::ModelImage& m) {
  model::TeethFootNodes& teeth = *m.teeth_feet;
  w.binary([&](Fields& f) { f.i32(teeth.count); });
  w.bound(teeth.count, INT32_MIN, static_cast<std::int64_t>(teeth.keys.size()),
          "number of teeth foot nodes");
  // On a restore the count comes from the snapshot, so it has to pass the bound above before it
  // sizes this span.
  w.binary([&](Fields& f) { f.i32s(mf::first(teeth.keys, teeth.count)); });
  w.binary([&](Fields& f) { f.f32(m.templates->deform_range_radius); });
  model::SeTable& se = m.db->se_table;
  w.binary([&](Fields& f) { mf::superelement_mech_values(f, se); });
  model::NodTable& nd = m.db->nod_table;
  w.binary([&](Fields& f) {
    // Starts at slot 1 because keys count from 1.
    f.i32s(std::span<std::int32_t>(nd.eq_word2).subspan(1, mf::count(nd.hwm)));
  });
}

// The closing `false, true` refuses a file with data after these records but accepts one that ends
// before them, as the fast buffer writes it.
const SnapshotBuffer kTmp{io::WorkFile::Tmp, io::WorkBuffer::Temporary, "Work buffer",
                         walk_tmp_records, false, true};

}  // namespace

int write_work_buffer(int unit, bool with_tmp_records) {
  try {
    write_frame(unit, with_tmp_records ? OwnRecords(walk_tmp_records) : OwnRecords());
  } catch (const Abort& a) {
    return mf::report(a, false, "Work buffer");
  }
  return kModelFileOk;
}

int save_wrkbuf_memory(std::string& bytes) {
  bytes.clear();
  try {
    mf::MemorySink sink(bytes);
    write_frame_to(sink, walk_tmp_records);
  } catch (const Abort& a) {
    // Drops a partly written frame, so that a later restore finds empty bytes and reports that no
    // snapshot was taken.
    bytes.clear();
    return mf::report(a, false, "Model snapshot");
  }
  return kModelFileOk;
}

int rest_wrkbuf_memory(const std::string& bytes) {
  try {
    if (bytes.empty()) throw Abort{Abort::Refused, "no snapshot was taken"};
    read_frame_from(bytes, walk_tmp_records, true);
  } catch (const Abort& a) {
    return mf::report(a, true, "Model snapshot");
  }
  return kModelFileOk;
}

int save_wrkbuf_tmp() {
  // The shared file no longer holds the fast snapshot: a fast restore must not fall back on it.
  state().store.fast_copy->records.clear();
  return save_snapshot(kTmp);
}

int rest_wrkbuf_tmp() { return restore_snapshot(kTmp); }

}  // namespace quelm::store
