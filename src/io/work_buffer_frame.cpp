/*
 * Saves the live model to the work file named by a `SnapshotBuffer` and reads it back through a
 * staging image. Both directions walk header, tables and then the buffer's own records, so what
 * one writes the other finds in the same order. Failures travel as `mf::Abort` and end in
 * `mf::report`.
 */
#include "io/work_buffer_frame.h"

#include <memory>

#include "app/program_state.h"
#include "io/file_dirs.h"
#include "io/model_file.h"
#include "io/model_file_codecs.h"
#include "io/model_file_image.h"
#include "io/model_file_io.h"
#include "io/model_file_walk.h"
#include "io/unit_table.h"

namespace quelm::io {

int save_snapshot(const SnapshotBuffer& b) {
  ProgramState& s = state();
  const int unit = s.file_units->work_unit(b.file);
  if (unit == 0) return kModelFileOk;  // no model is open
  try {
    mf::UnitSink sink(unit);
    mf::ModelImage m = mf::live_image();
    std::unique_ptr<mf::Walker> w = mf::make_writer(mf::Form::Binary, sink);
    mf::walk_header(*w, m);
    mf::walk_tables(*w, m, mf::TurnsStyle::WorkBuffer);
    if (b.own) b.own(*w, m);
  } catch (const mf::Abort& a) {
    return mf::report(a, false, b.name);
  }
  // Reached only when no step threw, so a failed first save does not mark the buffer as saved.
  s.model_file->saved(b.flag) = 1;
  s.file_dir_table->model_file_form = kFileFormBinary;
  return kModelFileOk;
}

int restore_snapshot(const SnapshotBuffer& b) {
  ProgramState& s = state();
  if (s.model_file->saved(b.flag) == 0) return kModelFileOk;
  const int unit = s.file_units->work_unit(b.file);
  try {
    if (unit == 0 || !s.units->is_open(unit))
      throw mf::Abort{mf::Abort::Refused, "its work file is not open"};
    s.units->rewind(unit);  // what was written on the unit is on disk
    mf::FileInput input;
    if (!input.load(s.units->name_of(unit))) throw mf::Abort{mf::Abort::Refused, input.message};
    mf::ModelStaging staging;
    std::unique_ptr<mf::Walker> w = mf::make_reader(mf::Form::Binary, input);
    w->layout = kDataLayoutNo;
    mf::walk_header(*w, staging.image());
    mf::walk_tables(*w, staging.image(), mf::TurnsStyle::WorkBuffer);
    if (b.own) b.own(*w, staging.image());
    // A buffer that shares a longer file stops after its leading records; for others, trailing
    // data is an error.
    if (!b.ignore_rest) mf::expect_end(*w, input);
    // Last on purpose: an Abort from an earlier step skips the commit.
    staging.commit();
  } catch (const mf::Abort& a) {
    return mf::report(a, true, b.name);
  }
  s.file_dir_table->model_input_form = kFileFormBinary;
  return kModelFileOk;
}

}  // namespace quelm::io
