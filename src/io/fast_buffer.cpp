// The fast buffer: the database alone, in the leading records of the temporary buffer's file.
#include "app/program_state.h"
#include "io/file_dirs.h"
#include "io/model_file.h"
#include "io/work_buffers.h"
#include "io/wrkbuf_records.h"

namespace quelm::io {

void save_wrkbuf_fast() {
  const int unit = begin_wrkbuf_save(WorkFile::Tmp, WorkBuffer::Temporary);
  if (unit == 0) return;
  write_wrkbuf_header(unit);
  write_db_records(unit, kWrkbufTables);
}

bool rest_wrkbuf_fast() {
  ProgramState& s = state();
  if (s.model_file->saved(WorkBuffer::Temporary) == 0) return false;
  WrkbufImage image;
  if (!read_wrkbuf_image(s.file_units->work_unit(WorkFile::Tmp), kWrkbufTables, 0, image)) {
    report_incomplete_wrkbuf("Fast buffer");
    return false;
  }
  s.file_dir_table->model_input_form = kFileFormBinary;
  clear_wrkbuf();
  apply_wrkbuf_image(image, kWrkbufTables);
  return true;
}

}  // namespace quelm::io
