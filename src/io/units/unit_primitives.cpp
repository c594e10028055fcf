// Closing units, deleting files, ending and rewinding files.
#include <filesystem>
#include <system_error>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/files/text_lines.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "io/units/lun_pool.h"

namespace quelm::io {

bool file_close(int& unit, std::string& name, int keep, int mode) {
  if (unit == 0) return true;
  UnitTable& units = *state().io.units;
  bool whole = true;
  if (mode == 2 || mode == -2) {
    if (keep != 0) {
      const std::string written = units.name_of(unit);
      // A file that could not be written whole is gone (the unit table removed it), and the
      // one it was to replace comes back from its backup.
      whole = units.close(unit, CloseStatus::Keep) == kIostatOk;
      if (!whole && mode == -2) {
        int status = 0;
        file_undo_rename(written, status);
      }
    } else if (mode == -2) {
      name = units.name_of(unit);
      units.close(unit, CloseStatus::Delete);
      int status = 0;
      file_undo_rename(name, status);
    } else {
      units.close(unit, CloseStatus::Delete);
    }
  } else {
    whole = units.close(unit, CloseStatus::Keep) == kIostatOk;
  }
  if (unit >= 1 && unit <= 9999) io::mskfree_lun(unit);
  unit = 0;
  return whole;
}

long file_record_number(int unit) { return state().io.units->record_number(unit); }

std::string file_position_text(int unit, long record) {
  const UnitTable& units = *state().io.units;
  const long at = record > 0 ? record : units.record_number(unit);
  const std::string name = units.name_of(unit);
  // No record taken from a file without a byte: there is no line 0 to look at, only a file
  // to be filled.
  std::error_code ec;
  if (at == 0 && !name.empty() && std::filesystem::file_size(name, ec) == 0 && !ec)
    return name + " is empty";
  if (units.is_formatted(unit)) return file_line_text(name, at);
  return "record " + std::to_string(at) + " of " + name;
}

std::string file_line_text(std::string_view name, long line) {
  return "line " + std::to_string(line) + " of " + std::string(name);
}

bool file_line_refused(int unit) { return state().io.units->line_refused(unit); }

std::string file_read_refusal(int unit, std::string_view reader_text) {
  std::string text(reader_text);
  if (!file_line_refused(unit)) return text;
  const UnitTable& units = *state().io.units;
  return text + " (" + overlong_line_text(units.name_of(unit), units.record_number(unit) + 1) + ")";
}

bool file_close_keep(int& unit) {
  std::string name;
  return file_close(unit, name, 1, 1);
}

void file_delete(std::string_view name) {
  std::string file(trimmed(name));
  int context = 0, result = 0;
  std::string found;
  findfile(file, context, found, result);
  if (result != 0) return;

  UnitTable& units = *state().io.units;
  if (int open_unit = units.unit_of(file); open_unit != 0) {
    units.close(open_unit, CloseStatus::Delete);  // its owner still holds the number
    return;
  }
  int unit = 0;
  io::mskget_lun(unit);
  OpenSpec spec{.file = file, .status = FileStatus::Old, .form = FileForm::Unformatted};
  if (units.open(unit, spec) != kIostatOk) {
    write_mess("Could not open for deletion " + file);
    io::mskfree_lun(unit);
    return;
  }
  if (units.close(unit, CloseStatus::Delete) != kIostatOk) write_mess("Could not delete " + file);
  io::mskfree_lun(unit);
}

void file_endfile(int unit) { state().io.units->endfile(unit); }

void file_rewind(int unit) { state().io.units->rewind(unit); }

}  // namespace quelm::io
