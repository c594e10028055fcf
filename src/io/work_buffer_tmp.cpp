/*
 * Writes the model database to a work unit as binary records and reads it back, with five extra
 * records when the caller asks for them. `walk_tmp_records` serves both directions: the walker
 * decides whether a field is written or read. The temporary buffer's save and restore add the
 * saved flag and the file form around these two functions.
 */
#include "io/work_buffer_tmp.h"

#include "app/program_state.h"
#include "io/file_dirs.h"
#include "io/file_units.h"
#include "io/iostat.h"
#include "io/model_file.h"
#include "io/model_file_codecs.h"
#include "io/model_file_image.h"
#include "io/model_file_io.h"
#include "io/unit_table.h"

namespace quelm::io {

namespace mf {

// Starts at the beginning of the unit, so a new snapshot replaces the old one from its first
// record. A closed unit throws, which is why the sink is made inside the callers' try blocks.
UnitSink::UnitSink(int unit) : unit_(unit) {
  UnitTable& units = *state().units;
  if (!units.is_open(unit_))
    throw Abort{Abort::WriteFailed, "work unit " + std::to_string(unit_) + " is not open"};
  units.rewind(unit_);
}

void UnitSink::put_record(std::span<const std::byte> record) {
  UnitTable& units = *state().units;
  if (units.write_record(unit_, record) != kIostatOk)
    throw Abort{Abort::WriteFailed, units.message()};
}

// Part of the sink's interface, but a work buffer has no text form, so a call ends the save with
// an Abort.
void UnitSink::put_lines(const std::vector<std::string>&) {
  throw Abort{Abort::WriteFailed, "work buffers have binary records only"};
}

}  // namespace mf

namespace {

using mf::Abort;
using mf::Fields;
using mf::Walker;

// The five records of the temporary buffer after the database.
void walk_tmp_records(Walker& w, mf::ModelImage& m) {
  model::TeethFootNodes& teeth = *m.teeth_feet;
  w.binary([&](Fields& f) { f.i32(teeth.count); });
  // On a restore the count has just come from the file; it is checked here because the next
  // record's span of keys is sized by it.
  w.bound(teeth.count, INT32_MIN, static_cast<std::int64_t>(teeth.keys.size()),
          "number of teeth foot nodes");
  w.binary([&](Fields& f) { f.i32s(mf::first(teeth.keys, teeth.count)); });
  w.binary([&](Fields& f) { f.f32(m.templates->deform_radius); });
  model::SeTable& se = m.db->se_table;
  w.binary([&](Fields& f) { mf::superelement_mech_values(f, se); });
  model::NodTable& nd = m.db->nod_table;
  w.binary([&](Fields& f) {
    // Starts at key 1 and is sized by the image's node high-water mark, so the header and tables
    // have to be walked before these records.
    f.i32s(std::span<std::int32_t>(nd.eq_word2).subspan(1, mf::count(nd.hwm)));
  });
}

int tmp_unit() { return state().file_units->work_unit(WorkFile::Tmp); }

}  // namespace

int write_work_buffer(int unit, bool with_tmp_records) {
  try {
    mf::UnitSink sink(unit);
    mf::ModelImage m = mf::live_image();
    std::unique_ptr<Walker> w = mf::make_writer(mf::Form::Binary, sink);
    mf::walk_header(*w, m);
    mf::walk_tables(*w, m, mf::TurnsStyle::WorkBuffer);
    if (with_tmp_records) walk_tmp_records(*w, m);
  } catch (const Abort& a) {
    return mf::report(a, false, "Work buffer");
  }
  return kModelFileOk;
}

int read_work_buffer(int unit, bool with_tmp_records) {
  ProgramState& s = state();
  try {
    if (!s.units->is_open(unit))
      throw Abort{Abort::Refused, "work unit " + std::to_string(unit) + " is not open"};
    s.units->rewind(unit);
    mf::FileInput input;
    if (!input.load(s.units->name_of(unit))) throw Abort{Abort::Refused, input.message};
    mf::ModelStaging staging;
    std::unique_ptr<Walker> w = mf::make_reader(mf::Form::Binary, input);
    w->layout = kDataLayoutNo;
    mf::walk_header(*w, staging.image());
    mf::walk_tables(*w, staging.image(), mf::TurnsStyle::WorkBuffer);
    // A file of the fast buffer ends here; the items of the five records keep their values.
    if (with_tmp_records && !input.at_end()) walk_tmp_records(*w, staging.image());
    // With `with_tmp_records` false, a file that still holds the five records fails here and is
    // not committed.
    mf::expect_end(*w, input);
    staging.commit();
  } catch (const Abort& a) {
    return mf::report(a, true, "Work buffer");
  }
  return kModelFileOk;
}

int save_wrkbuf_tmp() {
  ProgramState& s = state();
  int status = write_work_buffer(tmp_unit(), true);
  // A failed write returns before the saved flag and the file form are touched.
  if (status != kModelFileOk) return status;
  s.model_file->saved(WorkBuffer::Temporary) = 1;
  s.file_dir_table->model_file_form = kFileFormBinary;
  return kModelFileOk;
}

int rest_wrkbuf_tmp() {
  ProgramState& s = state();
  // Nothing saved also gives `kModelFileOk`, so the status alone does not tell a caller that a
  // model was restored.
  if (s.model_file->saved(WorkBuffer::Temporary) == 0) return kModelFileOk;
  s.file_dir_table->model_input_form = kFileFormBinary;
  return read_work_buffer(tmp_unit(), true);
}

}  // namespace quelm::io
