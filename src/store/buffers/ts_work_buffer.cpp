#include "store/buffers/ts_work_buffer.h"

#include <functional>
#include <memory>
#include <span>

#include "base/control_state.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/unit_table.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/windings/winding_branches.h"
#include "store/buffers/model_keep.h"
#include "store/buffers/work_buffer_frame.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_codecs.h"
#include "store/modelfile/model_file_image.h"
#include "store/modelfile/model_file_io.h"
#include "store/modelfile/model_file_walk.h"

namespace quelm::store {

// The buffer's state as the queries read it: the database and the winding-branch counts a load
// of the buffer gives, with a mesh index of its own; swapped with the model's while a query
// reads it.
struct TsReadState {
  std::unique_ptr<model::ModelDb> db;
  std::unique_ptr<model::WindingBranches> winding_branches;
  std::unique_ptr<model::MeshIndex> mesh_index;
  std::uint64_t generation = 0;
  int unit = 0;  // the buffer's work-file unit at the load (0 memory)
};

namespace {

using mf::Fields;
using mf::Walker;

constexpr const char* kTsBufferName = "Time-stepping buffer";

TsWorkBuffer& tsb() { return *state().store.ts_buffer; }

// The buffer's 38 records: the header with the group count, the group high-water mark and the
// first and third group word at its end; the geometry and mesh records; the winding record with
// the turns unrounded, the first two further values, the second external-source word and the
// cage data per slot; the groups; the group of every winding; the other database records; the
// second equation word of every node. A buffer that ends before the node words gives the
// database back and leaves the node words as they are.
void walk_ts(Walker& w, mf::ModelImage& m, const mf::FileInput* input) {
  model::ModelDb& d = *m.db;
  model::GrpTable& grp = d.grp_table;
  mf::walk_header(w, m, [&](Fields& f) {
    f.i32(grp.count);
    f.i32(grp.hwm);
    f.i32(grp.words[0]);
    f.i32(grp.words[2]);
  });
  w.bound(grp.count, 0, model::kMaxGroups, "group count");
  w.bound(grp.hwm, 0, model::kMaxGroups, "group high-water mark");
  mf::walk_mesh_tables(w, m);

  model::WbTable& wb = d.wb_table;
  const std::size_t wslots = mf::count(wb.hwm);
  w.binary([&](Fields& f) {
    for (std::size_t i = 1; i <= wslots; ++i) {
      mf::winding_slot_fields(f, wb, i, nullptr);
      f.i16(wb.ext_src_words[i][1]);
      f.i16(wb.cage_count[i]);
      f.f32s(wb.cage_values[i]);
    }
  });
  w.binary([&](Fields& f) {
    for (std::size_t g = 1; g <= mf::count(grp.hwm); ++g) {
      f.flag(grp.flag[g]);
      f.text(grp.name[g]);
      f.i16(grp.number[g]);
      f.i16(grp.type[g]);
    }
  });
  w.binary([&](Fields& f) {
    f.i16s(std::span<std::int16_t>(wb.group).subspan(1, wslots));
  });
  mf::walk_tables_after_windings(w, m);

  if (input != nullptr && input->at_end()) return;
  model::NodTable& nd = d.nod_table;
  w.binary([&](Fields& f) {
    f.i32s(std::span<std::int32_t>(nd.eq_word2).subspan(1, mf::count(nd.hwm)));
  });
}

int ts_unit() {
  const int unit = state().io.file_units->work_unit(io::WorkFile::Stp);
  return unit != 0 && state().io.units->is_open(unit) ? unit : 0;
}

void ts_write(mf::RecordSink& sink) {
  mf::ModelImage m = mf::live_image();
  std::unique_ptr<Walker> w = mf::make_writer(mf::Form::Binary, sink);
  walk_ts(*w, m, nullptr);
}

// The buffer's records in memory.
void ts_write_memory(std::string& bytes) {
  mf::MemorySink sink(bytes);
  ts_write(sink);
}

void ts_read(mf::FileInput& input) {
  mf::ModelStaging staging;
  std::unique_ptr<Walker> w = mf::make_reader(mf::Form::Binary, input);
  w->layout = io::kDataLayoutNo;
  walk_ts(*w, staging.image(), &input);
  mf::expect_end(*w, input);
  staging.commit();
}

int save_ts_file(int unit) {
  ProgramState& s = state();
  try {
    mf::UnitSink sink(unit);
    ts_write(sink);
  } catch (const mf::Abort& a) {
    return mf::report(a, false, kTsBufferName);
  }
  s.io.model_file->saved(io::WorkBuffer::TimeStepping) = 1;
  s.io.file_dir_table->model_file_form = io::kFileFormBinary;
  return kModelFileOk;
}

int restore_ts_file(int unit) {
  io::UnitTable& units = *state().io.units;
  try {
    units.rewind(unit);  // what was written on the unit is on disk
    mf::FileInput input;
    if (!input.load(units.name_of(unit))) throw mf::Abort{mf::Abort::Refused, input.message};
    ts_read(input);
  } catch (const mf::Abort& a) {
    return mf::report(a, true, kTsBufferName);
  }
  state().io.file_dir_table->model_input_form = io::kFileFormBinary;
  return kModelFileOk;
}

}  // namespace

TsWorkBuffer::TsWorkBuffer() = default;
TsWorkBuffer::~TsWorkBuffer() = default;

int save_wrkbuf_ts() {
  ts_buffer_changed();
  if (ts_unit() != 0) return save_ts_file(ts_unit());
  std::string bytes;
  try {
    ts_write_memory(bytes);
  } catch (const mf::Abort& a) {
    return mf::report(a, false, kTsBufferName);
  }
  TsWorkBuffer& b = tsb();
  b.records.swap(bytes);
  b.saved = true;
  return kModelFileOk;
}

int rest_wrkbuf_ts() {
  ProgramState& s = state();
  if (ts_unit() != 0 && s.io.model_file->saved(io::WorkBuffer::TimeStepping) != 0)
    return restore_ts_file(ts_unit());
  const TsWorkBuffer& b = tsb();
  if (!b.saved) return kModelFileOk;
  try {
    mf::FileInput input;
    input.view(b.records);
    ts_read(input);
  } catch (const mf::Abort& a) {
    return mf::report(a, true, kTsBufferName);
  }
  s.io.file_dir_table->model_input_form = io::kFileFormBinary;
  return kModelFileOk;
}

bool ts_buffer_saved() {
  if (ts_unit() != 0 && state().io.model_file->saved(io::WorkBuffer::TimeStepping) != 0) return true;
  return tsb().saved;
}

namespace {

// Whether an evaluation reads the buffer: a transient model whose buffer is saved, no stepwise
// run open (whose state is the model itself).
bool buffer_state_read() {
  return control().problem_type == kProblemTransient &&
         control().ctrl_word_block.integer(kWordTsStepwiseOpen) != 1 && ts_buffer_saved();
}

// The buffer loaded into a state of its own, the model left as it is; none when the buffer is
// refused.
std::unique_ptr<TsReadState> load_read_state() {
  ProgramState& s = state();
  const ModelKeep as_it_is;
  const int status = rest_wrkbuf_ts();
  std::unique_ptr<TsReadState> loaded;
  if (status == kModelFileOk) {
    loaded = std::make_unique<TsReadState>();
    loaded->db = s.model.db->clone();
    loaded->winding_branches = std::make_unique<model::WindingBranches>(*s.model.winding_branches);
    loaded->mesh_index = std::make_unique<model::MeshIndex>();
    loaded->generation = tsb().generation;
    loaded->unit = ts_unit();
    ++tsb().read_loads;
  }
  as_it_is.restore();
  return loaded;
}

void swap_read_state(TsReadState& r) {
  ProgramState& s = state();
  s.model.db.swap(r.db);
  s.model.winding_branches.swap(r.winding_branches);
  s.model.mesh_index.swap(r.mesh_index);
}

// The cursors of the tables, which the program shares: a query moves the model's.
void carry_cursors(model::ModelDb& to, const model::ModelDb& from) {
  to.nod_table.cursor = from.nod_table.cursor;
  to.ele_table.cursor = from.ele_table.cursor;
  to.se_table.cursor = from.se_table.cursor;
  to.sr_table.cursor = from.sr_table.cursor;
  to.wb_table.cursor = from.wb_table.cursor;
  to.nd_el_pool.cursor = from.nd_el_pool.cursor;
  to.el_nd_pool.cursor = from.el_nd_pool.cursor;
}

}  // namespace

TsBufferView::TsBufferView() {
  if (buffer_state_read()) {
    kept_ = std::make_unique<ModelKeep>();
    rest_wrkbuf_ts();
  }
  ++tsb().open_views;
}

TsBufferView::~TsBufferView() {
  if (kept_) kept_->restore();
  --tsb().open_views;
}

TsStateRead::TsStateRead() {
  TsWorkBuffer& b = tsb();
  if (b.open_views == 0 && buffer_state_read()) {
    if (!b.read_state || b.read_state->generation != b.generation ||
        b.read_state->unit != ts_unit())
      b.read_state = load_read_state();
    if (b.read_state) {
      carry_cursors(*b.read_state->db, *state().model.db);
      swap_read_state(*b.read_state);
      swapped_ = true;
    }
  }
  ++b.open_views;
}

TsStateRead::~TsStateRead() {
  TsWorkBuffer& b = tsb();
  if (swapped_) {
    swap_read_state(*b.read_state);
    carry_cursors(*state().model.db, *b.read_state->db);
  }
  --b.open_views;
}

void ts_buffer_changed() {
  TsWorkBuffer& b = tsb();
  ++b.generation;
  // Not while a query reads it: that one puts the model back first.
  if (b.open_views == 0) b.read_state.reset();
}

void ts_keep_model() { tsb().kept = std::make_unique<ModelKeep>(); }

void ts_put_back_model() {
  if (tsb().kept) tsb().kept->restore();
}

void ts_model_signature(int& size, std::size_t& hash) {
  std::string bytes;
  try {
    ts_write_memory(bytes);
  } catch (const mf::Abort&) {
    bytes.clear();
  }
  size = static_cast<int>(bytes.size());
  hash = std::hash<std::string>{}(bytes);
}

}  // namespace quelm::store
