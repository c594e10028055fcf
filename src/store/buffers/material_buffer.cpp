// The material buffer: the magnetisation components of the elements, which the demagnetisation
// check lowers, carried from one rotor position to the next. One record, the two components
// interleaved per element.
#include <string>
#include <vector>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_file_io.h"
#include "io/units/unit_table.h"
#include "store/buffers/work_buffer_frame.h"
#include "store/buffers/work_buffers.h"
#include "model/db/model_db.h"

namespace quelm::store {

namespace {
constexpr std::string_view kName = "Material buffer";
}  // namespace

int save_wrkbuf_mat(int& n) {
  ProgramState& s = state();
  const int unit = s.io.file_units->work_unit(io::WorkFile::Mat);
  // Every key in use lies at or below the high-water mark, also while deleted keys wait on the
  // free-key stack.
  const model::EleTable& el = model::db().ele_table;
  io::RecordWriter w;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(el.hwm); ++k)
    w.r4(el.mag_1[k]).r4(el.mag_2[k]);
  if (unit == 0) {
    // No model file, so no work file: the record is kept in memory.
    s.store.memory_buffers->material.assign(w.bytes().begin(), w.bytes().end());
  } else {
    s.io.units->rewind(unit);
    if (s.io.units->write_record(unit, w.bytes()) != io::kIostatOk)
      return mf::report({mf::Abort::WriteFailed, s.io.units->message()}, false, kName);
  }
  n = el.hwm;
  return kModelFileOk;
}

int rest_wrkbuf_mat(int n) {
  ProgramState& s = state();
  const int unit = s.io.file_units->work_unit(io::WorkFile::Mat);
  std::vector<std::byte> bytes;
  if (n < 0 || n > model::kMaxElements)
    return mf::report({mf::Abort::Refused, "element count " + std::to_string(n)}, true, kName);
  if (unit == 0) {
    bytes = s.store.memory_buffers->material;
  } else if (s.io.units->rewind(unit) != io::kIostatOk ||
             s.io.units->read_record(unit, bytes) != io::kIostatOk) {
    return mf::report({mf::Abort::Refused, "no record"}, true, kName);
  }
  if (bytes.size() < static_cast<std::size_t>(n) * 8)
    return mf::report(
        {mf::Abort::Refused, "it holds fewer than " + std::to_string(n) + " elements"}, true,
        kName);
  model::EleTable& el = model::db().ele_table;
  io::RecordReader r(bytes);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(n); ++k) {
    el.mag_1[k] = r.r4();
    el.mag_2[k] = r.r4();
  }
  return kModelFileOk;
}

}  // namespace quelm::store
