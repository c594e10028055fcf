#include "store/buffers/mech_work_buffer.h"

#include <memory>
#include <span>

#include "base/program_state.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_codecs.h"
#include "store/modelfile/model_file_image.h"
#include "store/modelfile/model_file_io.h"
#include "store/modelfile/model_file_walk.h"

namespace quelm::store {

namespace {

using mf::Fields;
using mf::Walker;

constexpr const char* kBufferName = "Mechanical work buffer";

MechWorkBuffer& buffer() { return *state().store.mech_buffer; }

// The whole buffer, record by record: header, geometry and mesh, then the mechanical records.
void walk_mech_buffer(Walker& w, mf::ModelImage& m) {
  mf::walk_header(w, m);
  mf::walk_mesh_tables(w, m);
  model::SeTable& se = m.db->se_table;
  w.binary([&](Fields& f) { mf::superelement_mech_values(f, se); });
  model::NodTable& nd = m.db->nod_table;
  w.binary([&](Fields& f) {
    f.i32s(std::span<std::int32_t>(nd.eq_word2).subspan(1, mf::count(nd.hwm)));
  });
  model::ThermMaterialTable& therm = *m.therm_materials;
  for (std::size_t i = 0; i < model::kMaterialSets; ++i) {
    w.binary([&](Fields& f) { f.f32(therm.thexp[i]); });
    w.binary([&](Fields& f) { f.f32(therm.temperature[i]); });
  }
  w.binary([&](Fields& f) { mf::superelement_expansion_values(f, se); });
  mf::mech_node_list_records(w, *m.mech_nodes);
  mf::mech_se_list_records(w, *m.mech_se);
}

}  // namespace

int save_wrkbuf_mech() {
  // The buffer of a model of the same size as the last one is as long as that one: its room is
  // taken at once, not grown record by record (each growth copied what was written so far).
  std::string bytes;
  bytes.reserve(buffer().records.size());
  try {
    mf::MemorySink sink(bytes);
    mf::ModelImage m = mf::live_image();
    std::unique_ptr<Walker> w = mf::make_writer(mf::Form::Binary, sink);
    walk_mech_buffer(*w, m);
  } catch (const mf::Abort& a) {
    return mf::report(a, false, kBufferName);
  }
  MechWorkBuffer& b = buffer();
  b.records.swap(bytes);
  b.saved = true;
  return kModelFileOk;
}

int rest_wrkbuf_mech() {
  const MechWorkBuffer& b = buffer();
  if (!b.saved) return kModelFileOk;
  try {
    mf::FileInput input;
    input.view(b.records);
    mf::ModelStaging staging;
    std::unique_ptr<Walker> w = mf::make_reader(mf::Form::Binary, input);
    w->layout = io::kDataLayoutNo;
    walk_mech_buffer(*w, staging.image());
    mf::expect_end(*w, input);
    staging.commit();
  } catch (const mf::Abort& a) {
    return mf::report(a, true, kBufferName);
  }
  return kModelFileOk;
}

std::size_t mech_work_buffer_bytes() { return buffer().records.size(); }

}  // namespace quelm::store
