/*
 * Writes and reads the common frame of the work buffers: the header, the database tables, then the
 * records a buffer adds through its own callback. The snapshot functions use a string in memory
 * when work_unit gives 0 and the work file otherwise; both routes meet in write_frame_to and
 * read_frame_input. Failures travel as mf::Abort through the frame functions and become a status
 * only in save_snapshot and restore_snapshot.
 */
#include "store/buffers/work_buffer_frame.h"

#include <memory>
#include <string>

#include "base/messages.h"
#include "base/program_state.h"
#include "io/files/file_dirs.h"
#include "io/units/iostat.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_codecs.h"
#include "store/modelfile/model_file_image.h"
#include "store/modelfile/model_file_io.h"
#include "store/modelfile/model_file_walk.h"
#include "io/units/unit_table.h"

namespace quelm::store {

namespace mf {

UnitSink::UnitSink(int unit) : unit_(unit) {
  io::UnitTable& units = *state().io.units;
  if (!units.is_open(unit_))
    throw Abort{Abort::WriteFailed, "work unit " + std::to_string(unit_) + " is not open"};
  // Records go out from the start of the unit, where read_frame begins too.
  units.rewind(unit_);
}

void UnitSink::put_record(std::span<const std::byte> record) {
  io::UnitTable& units = *state().io.units;
  if (units.write_record(unit_, record) != io::kIostatOk)
    throw Abort{Abort::WriteFailed, units.message()};
}

void UnitSink::put_lines(const std::vector<std::string>&) {
  throw Abort{Abort::WriteFailed, "work buffers have binary records only"};
}

}  // namespace mf

void write_frame(int unit, const OwnRecords& own) {
  mf::UnitSink sink(unit);
  write_frame_to(sink, own);
}

void write_frame_to(mf::RecordSink& sink, const OwnRecords& own) {
  mf::ModelImage m = mf::live_image();
  std::unique_ptr<mf::Walker> w = mf::make_writer(mf::Form::Binary, sink);
  mf::walk_header(*w, m);
  mf::walk_tables(*w, m, mf::TurnsStyle::WorkBuffer);
  // read_frame_input runs the same callback at the same place, so one walk defines both
  // directions.
  if (own) own(*w, m);
}

namespace {

// The frame read from `input` into a copy of the records, which replaces the model once the
// whole frame was read.
void read_frame_input(mf::FileInput& input, const OwnRecords& own, bool own_optional,
                      bool check_end) {
  mf::ModelStaging staging;
  std::unique_ptr<mf::Walker> w = mf::make_reader(mf::Form::Binary, input);
  w->layout = io::kDataLayoutNo;
  mf::walk_header(*w, staging.image());
  mf::walk_tables(*w, staging.image(), mf::TurnsStyle::WorkBuffer);
  // With own_optional, input that ends right after the tables is accepted and the callback is
  // skipped.
  if (own && !(own_optional && input.at_end())) own(*w, staging.image());
  if (check_end) mf::expect_end(*w, input);
  // Any throw above skips this commit, so a refused buffer leaves the live model alone.
  staging.commit();
}

// The records a buffer holds in memory while no model file is open.
std::string& held_records(io::WorkBuffer flag) {
  return state().store.memory_buffers->records[static_cast<std::size_t>(flag)];
}

}  // namespace

void read_frame(int unit, const OwnRecords& own, bool own_optional, bool check_end) {
  io::UnitTable& units = *state().io.units;
  units.rewind(unit);  // what was written on the unit is on disk
  mf::FileInput input;
  if (!input.load(units.name_of(unit))) throw mf::Abort{mf::Abort::Refused, input.message};
  read_frame_input(input, own, own_optional, check_end);
}

void read_frame_from(const std::string& bytes, const OwnRecords& own, bool check_end,
                     bool own_optional) {
  mf::FileInput input;
  input.view(bytes);
  read_frame_input(input, own, own_optional, check_end);
}

void forget_held_snapshots() {
  MemoryWorkBuffers& held = *state().store.memory_buffers;
  // Swapping with a temporary gives the storage back, which clear() need not do. The saved flags
  // stay set; without a work unit, a later restore finds the string empty and is refused.
  for (std::string& records : held.records) std::string().swap(records);
  std::vector<std::byte>().swap(held.material);
}

int save_snapshot(const SnapshotBuffer& b, std::string* copy) {
  ProgramState& s = state();
  if (copy != nullptr) copy->clear();
  const int unit = s.io.file_units->work_unit(b.file);
  try {
    if (unit == 0) {
      // No model file, so no work file: the buffer keeps its records in memory.
      std::string& held = held_records(b.flag);
      held.clear();
      mf::MemorySink sink(held);
      write_frame_to(sink, b.own);
    } else {
      write_frame(unit, b.own);
      // Only the file route fills the copy; in memory it stays empty, which restore_snapshot
      // treats as no copy.
      if (copy != nullptr) {
        mf::MemorySink sink(*copy);
        write_frame_to(sink, b.own);
      }
    }
  } catch (const mf::Abort& a) {
    if (copy != nullptr) copy->clear();
    // A half-written string must not pass for a snapshot, even if the flag is still 1 from an
    // earlier save.
    if (unit == 0) std::string().swap(held_records(b.flag));
    return mf::report(a, false, b.name);
  }
  s.io.model_file->saved(b.flag) = 1;
  s.io.file_dir_table->model_file_form = io::kFileFormBinary;
  return kModelFileOk;
}

int restore_snapshot(const SnapshotBuffer& b, const std::string* copy) {
  ProgramState& s = state();
  if (s.io.model_file->saved(b.flag) == 0) return kModelFileOk;
  const int unit = s.io.file_units->work_unit(b.file);
  try {
    if (unit == 0 && !held_records(b.flag).empty()) {
      // The two flags stand in the opposite order to read_frame below; both are bool, so a mix-up
      // would compile.
      read_frame_from(held_records(b.flag), b.own, !b.ignore_rest, b.own_optional);
    } else {
      if (unit == 0 || !s.io.units->is_open(unit))
        throw mf::Abort{mf::Abort::Refused, "its work file is not open"};
      read_frame(unit, b.own, b.own_optional, !b.ignore_rest);
    }
  } catch (const mf::Abort& a) {
    // An unreadable buffer fails the restore only when there is no copy to fall back on.
    if (copy == nullptr || copy->empty()) return mf::report(a, true, b.name);
    try {
      read_frame_from(*copy, b.own, true);
    } catch (const mf::Abort& c) {
      return mf::report(c, true, std::string(b.name) + " copy in memory");
    }
    // The copy has replaced the model, so the first failure is just a message and the status is
    // still kModelFileOk.
    const std::string text = std::string(b.name) + " refused: " + a.message +
                             "; the model is put back from its copy in memory";
    s.io.model_file->message = text;
    write_mess(text);
  }
  s.io.file_dir_table->model_input_form = io::kFileFormBinary;
  return kModelFileOk;
}

}  // namespace quelm::store
