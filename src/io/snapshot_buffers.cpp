// The temporary model buffer and the rotation buffer: two independent copies of one snapshot
// layout, each on a work file and under a saved flag of its own.
#include <algorithm>

#include "app/program_state.h"
#include "calc/machine_param.h"
#include "io/file_dirs.h"
#include "io/model_file.h"
#include "io/unit_table.h"
#include "io/work_buffers.h"
#include "io/wrkbuf_records.h"
#include "model/template_state.h"

namespace quelm::io {

namespace {

// Records after the database: fc_radius, the count of teeth-foot nodes, their keys,
// deform_radius.
constexpr std::size_t kOwnRecords = 4;
constexpr int kMaxFeet = static_cast<int>(std::tuple_size_v<decltype(model::TeethFootNodes::keys)>);

struct Snapshot {
  WorkFile file;
  WorkBuffer flag;
  const char* name;
};

constexpr Snapshot kTempModel{WorkFile::Tmc, WorkBuffer::TempModel, "Temporary model buffer"};
constexpr Snapshot kRotation{WorkFile::Tmr, WorkBuffer::Rotation, "Rotation buffer"};

void save_snapshot(const Snapshot& b) {
  const int unit = begin_wrkbuf_save(b.file, b.flag);
  if (unit == 0) return;
  ProgramState& s = state();
  write_wrkbuf_header(unit);
  write_db_records(unit, kWrkbufTables);
  const model::TeethFootNodes& feet = *s.teeth_feet;
  // A count beyond the list is cut to the list, so that the file always restores.
  const std::int32_t count = std::min(feet.count, kMaxFeet);
  RecordWriter w;
  write_record(unit, w.r4(s.machine->fc_radius));
  w.clear();
  write_record(unit, w.i4(count));
  w.clear();
  write_record(unit, w.array(std::span<const std::int32_t>(
                         feet.keys.data(), static_cast<std::size_t>(std::max(count, 0)))));
  w.clear();
  write_record(unit, w.r4(s.templates->deform_radius));
}

bool own_records_fit(const WrkbufImage& image, std::int32_t& count) {
  if (image.own(0).size() != 4 || image.own(1).size() != 4 || image.own(3).size() != 4)
    return false;
  count = RecordReader(image.own(1)).i4();
  if (count > kMaxFeet) return false;
  return image.own(2).size() == static_cast<std::size_t>(std::max(count, 0)) * 4;
}

bool restore_snapshot(const Snapshot& b) {
  ProgramState& s = state();
  if (s.model_file->saved(b.flag) == 0) return false;
  WrkbufImage image;
  std::int32_t count = 0;
  if (!read_wrkbuf_image(s.file_units->work_unit(b.file), kWrkbufTables, kOwnRecords, image) ||
      !own_records_fit(image, count)) {
    report_incomplete_wrkbuf(b.name);
    return false;
  }
  s.file_dir_table->model_input_form = kFileFormBinary;
  clear_wrkbuf();
  apply_wrkbuf_image(image, kWrkbufTables);
  s.machine->fc_radius = RecordReader(image.own(0)).r4();
  model::TeethFootNodes& feet = *s.teeth_feet;
  feet.count = count;
  RecordReader keys(image.own(2));
  keys.array(
      std::span<std::int32_t>(feet.keys.data(), static_cast<std::size_t>(std::max(count, 0))));
  s.templates->deform_radius = RecordReader(image.own(3)).r4();
  return true;
}

}  // namespace

void save_wrkbuf_tmp_new() { save_snapshot(kTempModel); }
bool rest_wrkbuf_tmp_new() { return restore_snapshot(kTempModel); }
void save_wrkbuf_rotate() { save_snapshot(kRotation); }
bool rest_wrkbuf_rotate() { return restore_snapshot(kRotation); }

}  // namespace quelm::io
