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
#include "store/buffers/model_keep.h"
#include "store/buffers/work_buffer_frame.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_codecs.h"
#include "store/modelfile/model_file_image.h"
#include "store/modelfile/model_file_io.h"
#include "store/modelfile/model_file_walk.h"

namespace quelm::store {

namespace {

using mf::Fields;
using mf::Walker;

constexpr const char* kTsBufferName = "Time-stepping buffer";

TsWorkBuffer& tsb() { return *state().store.ts_buffer; }

// After the database: the group words, the groups, the group of every winding, the circuit
// data of every winding, the second equation word of every node.
void walk_ts_records(Walker& w, mf::ModelImage& m) {
  model::ModelDb& d = *m.db;
  model::GrpTable& grp = d.grp_table;
  w.binary([&](Fields& f) {
    f.i32(grp.count);
    f.i32(grp.hwm);
    f.i32(grp.words[0]);
    f.i32(grp.words[2]);
  });
  w.bound(grp.count, 0, model::kMaxGroups, "group count");
  w.bound(grp.hwm, 0, model::kMaxGroups, "group high-water mark");
  w.binary([&](Fields& f) {
    for (std::size_t g = 1; g <= mf::count(grp.hwm); ++g) {
      f.flag(grp.flag[g]);
      f.text(grp.name[g]);
      f.i16(grp.number[g]);
      f.i16(grp.type[g]);
    }
  });
  model::WbTable& wb = d.wb_table;
  const std::size_t wslots = mf::count(wb.hwm);
  w.binary([&](Fields& f) {
    f.i16s(std::span<std::int16_t>(wb.group).subspan(1, wslots));
  });
  w.binary([&](Fields& f) {
    for (std::size_t i = 1; i <= wslots; ++i) {
      f.i16(wb.ext_src_words[i][1]);
      f.i16(wb.cage_count[i]);
      f.f32s(wb.cage_values[i]);
    }
  });
  model::NodTable& nd = d.nod_table;
  w.binary([&](Fields& f) {
    f.i32s(std::span<std::int32_t>(nd.eq_word2).subspan(1, mf::count(nd.hwm)));
  });
}

const SnapshotBuffer kTsFile{io::WorkFile::Stp, io::WorkBuffer::TimeStepping, kTsBufferName,
                             walk_ts_records, false};

int ts_unit() {
  const int unit = state().io.file_units->work_unit(io::WorkFile::Stp);
  return unit != 0 && state().io.units->is_open(unit) ? unit : 0;
}

// The buffer's records in memory.
void ts_write_memory(std::string& bytes) {
  mf::MemorySink sink(bytes);
  mf::ModelImage m = mf::live_image();
  std::unique_ptr<Walker> w = mf::make_writer(mf::Form::Binary, sink);
  mf::walk_header(*w, m);
  mf::walk_tables(*w, m, mf::TurnsStyle::WorkBuffer);
  walk_ts_records(*w, m);
}

}  // namespace

TsWorkBuffer::TsWorkBuffer() = default;
TsWorkBuffer::~TsWorkBuffer() = default;

int save_wrkbuf_ts() {
  if (ts_unit() != 0) return save_snapshot(kTsFile);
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
    return restore_snapshot(kTsFile);
  const TsWorkBuffer& b = tsb();
  if (!b.saved) return kModelFileOk;
  try {
    mf::FileInput input;
    input.assign(b.records);
    mf::ModelStaging staging;
    std::unique_ptr<Walker> w = mf::make_reader(mf::Form::Binary, input);
    w->layout = io::kDataLayoutNo;
    mf::walk_header(*w, staging.image());
    mf::walk_tables(*w, staging.image(), mf::TurnsStyle::WorkBuffer);
    walk_ts_records(*w, staging.image());
    mf::expect_end(*w, input);
    staging.commit();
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

TsBufferView::TsBufferView() {
  if (control().problem_type != kProblemTransient) return;
  if (control().ctrl_word_block.integer(kWordTsStepwiseOpen) == 1 || !ts_buffer_saved()) return;
  kept_ = std::make_unique<ModelKeep>();
  rest_wrkbuf_ts();
}

TsBufferView::~TsBufferView() {
  if (kept_) kept_->restore();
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
