// The material buffer: the magnetisation components of the elements, which the demagnetisation
// check lowers, carried from one rotor position to the next.
#include <vector>

#include "app/program_state.h"
#include "io/iostat.h"
#include "io/unit_table.h"
#include "io/work_buffers.h"
#include "io/wrkbuf_records.h"
#include "model/model_db.h"

namespace quelm::io {

void save_wrkbuf_mat(int& n) {
  const int unit = begin_wrkbuf_save(WorkFile::Mat);
  if (unit == 0) return;
  // Every key in use lies at or below the high-water mark, also while deleted keys wait on the
  // free-key stack.
  const model::EleTable& el = model::db().ele_table;
  n = el.hwm;
  RecordWriter w;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) w.r4(el.mag_1[k]).r4(el.mag_2[k]);
  write_record(unit, w);
}

bool rest_wrkbuf_mat(int n) {
  ProgramState& s = state();
  const int unit = s.file_units->work_unit(WorkFile::Mat);
  if (unit == 0) return false;
  std::vector<std::byte> bytes;
  const bool fits = n >= 0 && n <= model::kMaxElements && s.units->rewind(unit) == kIostatOk &&
                    s.units->read_record(unit, bytes) == kIostatOk &&
                    bytes.size() >= static_cast<std::size_t>(n) * 8;
  if (!fits) {
    report_incomplete_wrkbuf("Material buffer");
    return false;
  }
  model::EleTable& el = model::db().ele_table;
  RecordReader r(bytes);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) {
    el.mag_1[k] = r.r4();
    el.mag_2[k] = r.r4();
  }
  return true;
}

}  // namespace quelm::io
