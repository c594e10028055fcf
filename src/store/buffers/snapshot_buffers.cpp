// The temporary model buffer, the rotation buffer and the displacement buffer: independent
// copies of one snapshot layout, each on a work file and under a saved flag of its own. After
// the database: the force and torque path radius, the count and keys of the teeth-foot nodes,
// the deformation radius.
#include <cstdint>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/machine_param.h"
#include "store/modelfile/model_file_walk.h"
#include "store/buffers/work_buffer_frame.h"
#include "store/buffers/work_buffers.h"
#include "store/buffers/mech_work_buffer.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_io.h"
#include "model/templates/template_state.h"

namespace quelm::store {

namespace {

void walk_own(mf::Walker& w, mf::ModelImage& m) {
  model::TeethFootNodes& feet = *m.teeth_feet;
  w.binary([&](mf::Fields& f) { f.f32(m.machine->fc_radius); });
  w.binary([&](mf::Fields& f) { f.i32(feet.count); });
  w.bound(feet.count, INT32_MIN, static_cast<std::int64_t>(feet.keys.size()),
          "number of teeth foot nodes");
  w.binary([&](mf::Fields& f) { f.i32s(mf::first(feet.keys, feet.count)); });
  w.binary([&](mf::Fields& f) { f.f32(m.templates->deform_range_radius); });
}

const SnapshotBuffer kTempModel{io::WorkFile::Tmc, io::WorkBuffer::TempModel, "Temporary model buffer",
                                walk_own, false, false};
const SnapshotBuffer kRotation{io::WorkFile::Tmr, io::WorkBuffer::Rotation, "Rotation buffer", walk_own,
                               false, false};
const SnapshotBuffer kDisplacement{io::WorkFile::Tmd, io::WorkBuffer::Displacement,
                                   "Displacement buffer", walk_own, false, false};
const SnapshotBuffer kDisplacementUndo{io::WorkFile::Tmu, io::WorkBuffer::DisplacementUndo,
                                       "Displacement undo buffer", walk_own, false, false};

}  // namespace

int save_wrkbuf_tmp_new() {
  // The unturned base of `rotate_angle` is gone once anything else writes this buffer.
  control().rotate_base_saved = 0;
  return save_snapshot(kTempModel);
}
int rest_wrkbuf_tmp_new() { return restore_snapshot(kTempModel); }
int save_wrkbuf_mech_tmp() {
  std::string bytes;
  try {
    mf::MemorySink sink(bytes);
    write_frame_to(sink, walk_own);
  } catch (const mf::Abort& a) {
    return mf::report(a, false, "Mechanical temporary buffer");
  }
  MechWorkBuffer& b = *state().store.mech_buffer;
  b.tmp_records.swap(bytes);
  b.tmp_saved = true;
  return kModelFileOk;
}

int rest_wrkbuf_mech_tmp() {
  const MechWorkBuffer& b = *state().store.mech_buffer;
  if (!b.tmp_saved) return kModelFileOk;
  try {
    read_frame_from(b.tmp_records, walk_own, true);
  } catch (const mf::Abort& a) {
    return mf::report(a, true, "Mechanical temporary buffer");
  }
  return kModelFileOk;
}

int save_wrkbuf_rotate() { return save_snapshot(kRotation); }
int rest_wrkbuf_rotate() { return restore_snapshot(kRotation); }
int save_wrkbuf_displace() { return save_snapshot(kDisplacement); }
int rest_wrkbuf_displace() { return restore_snapshot(kDisplacement); }
int save_wrkbuf_displace_undo() { return save_snapshot(kDisplacementUndo); }
int rest_wrkbuf_displace_undo() { return restore_snapshot(kDisplacementUndo); }

}  // namespace quelm::store
