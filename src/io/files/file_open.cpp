// Opening files on units of the pool, and appending one text file to another.
#include <filesystem>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/work_control.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "io/units/lun_pool.h"

namespace quelm::io {

void file_open(std::string_view name, int form, int mode, int& unit) {
  io::mskget_lun(unit);
  if (unit == -1) return;

  FileAccess access = FileAccess::Sequential;
  if (mode == kModeAppend || mode == kModeNewAppend) {
    access = FileAccess::Append;
    mode -= 2;
  }
  if (trim_len(name) < 2) return;  // no name: the unit stays reserved for the caller's close
  std::string file(trimmed(name));

  OpenSpec spec;
  spec.file = file;
  spec.access = access;
  spec.form = form == kFormBinary ? FileForm::Unformatted : FileForm::Formatted;

  if (mode == kModeOld) {
    spec.status = FileStatus::Old;
  } else if (mode == kModeInPlace) {
    spec.status = FileStatus::Unknown;
  } else if (mode < 0) {
    int status = 0;
    file_rename(file, status);
    // A name without a backup by the rule (a long extension) is written anew, as in mode 2.
    spec.status = FileStatus::Replace;
  } else {
    file_delete(file);
    int context = 0, result = 0;
    std::string found;
    findfile(file, context, found, result);
    if (result == 0) {
      // Still there: the deletion failed and has been reported; nothing is open, and the file
      // the work was to write is not written.
      note_told_failure("cannot write " + file + ": the file of that name cannot be deleted");
      io::mskfree_lun(unit);
      unit = -1;
      return;
    }
    spec.status = FileStatus::New;
  }

  UnitTable& units = *state().io.units;
  if (units.open(unit, spec) != kIostatOk) {
    write_mess(units.message());
    // A file the work was to write and could not open: its failure, as a write that fails.
    if (spec.status != FileStatus::Old || spec.access == FileAccess::Append) note_told_failure(units.message());
    io::mskfree_lun(unit);
    unit = -1;
  }
}

void file_append_to_file(int source, int target, std::string_view title) {
  UnitTable& units = *state().io.units;
  const std::string blank_line(180, ' ');
  file_rewind(source);
  std::vector<std::string> head{blank_line};
  // The length of the title as given decides the layout, not the length of its text.
  std::string_view t = trimmed(title);
  if (title.size() > 1) {
    head.push_back(blank_line);
    head.emplace_back(t);
  } else if (title.size() == 1 && !t.empty()) {
    head.emplace_back(t);
  }
  head.push_back(blank_line);
  units.write_lines(target, head);

  std::string line;
  while (units.read_line(source, line) == kIostatOk) {
    if (line.size() > 180) line.resize(180);
    std::string_view text = trimmed(line);
    units.write_lines(target, {text.empty() ? std::string(" ") : std::string(text)});
  }
  file_rewind(source);
}

}  // namespace quelm::io
