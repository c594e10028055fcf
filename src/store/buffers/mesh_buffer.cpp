// The mesh buffer of the element-order change: the whole database, so that every table whose
// counts the header restores comes back with its records, and the force and torque path
// radius.
#include "base/machine_param.h"
#include "store/modelfile/model_file_walk.h"
#include "store/buffers/work_buffer_frame.h"
#include "store/buffers/work_buffers.h"

namespace quelm::store {

namespace {

void walk_radius(mf::Walker& w, mf::ModelImage& m) {
  w.binary([&](mf::Fields& f) { f.f32(m.machine->fc_radius); });
}

const SnapshotBuffer kMesh{io::WorkFile::Tmcx, io::WorkBuffer::Mesh, "Mesh buffer", walk_radius, false,
                          false};

}  // namespace

int save_wrkbuf_tmp_mesh() { return save_snapshot(kMesh); }
int rest_wrkbuf_tmp_mesh() { return restore_snapshot(kMesh); }

}  // namespace quelm::store
