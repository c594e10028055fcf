/*
 * Opens named files on pool units and turns a failed open into an IOException through one shared
 * helper. One opener derives the file status from a numeric mode; the other looks the built name
 * up first, may refuse the request, and moves an old file to its backup name before a new one is
 * written.
 */
#include "io/files/file_openers.h"

#include <algorithm>
#include <cctype>

#include "base/errors.h"
#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "io/units/lun_pool.h"

namespace quelm::io {

namespace {

constexpr std::size_t kRefusedNameLength = 40;

bool starts_with_old(std::string_view status) { return status.substr(0, 3) == "OLD"; }

// Case does not matter, so "new" gives New; a word not listed here gives Unknown.
FileStatus status_of(std::string_view text) {
  std::string t(trimmed(text));
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::toupper(c); });
  if (t == "OLD") return FileStatus::Old;
  if (t == "NEW") return FileStatus::New;
  if (t == "REPLACE") return FileStatus::Replace;
  if (t == "SCRATCH") return FileStatus::Scratch;
  return FileStatus::Unknown;
}

void open_or_stop(int unit, const std::string& file, FileStatus status, int form) {
  OpenSpec spec;
  spec.file = file;
  spec.status = status;
  spec.form = form == kFormBinary ? FileForm::Unformatted : FileForm::Formatted;
  UnitTable& units = *state().io.units;
  if (units.open(unit, spec) != kIostatOk) QUELM_THROW(IOException, units.message());
}

}  // namespace

void file_open_08(std::string_view name, int form, int mode, int& unit) {
  io::mskget_lun(unit);
  if (trim_len(name) < 2) return;
  const std::string file(trimmed(name));
  if (mode == kModeOld) {
    open_or_stop(unit, file, FileStatus::Old, form);
    return;
  }
  if (mode < 0) {
    int status = 0;
    file_rename(file, status);
    // A name without a backup by the rule (a long extension) is written anew.
    open_or_stop(unit, file, FileStatus::Replace, form);
    return;
  }
  // Modes 3 and 5, which mean append and in place in `file_open`, also end here and lose the old
  // file: only mode 1 and negative modes keep its contents.
  file_delete(file);
  open_or_stop(unit, file, FileStatus::New, form);
}

void open_file(int& unit, std::string_view directory, std::string_view name,
               std::string_view extension, int star, int form, std::string& filename,
               std::string_view status, int allow, int& error) {
  error = 0;
  io::mskget_lun(unit);
  filename = file_make_name(directory, name, extension, star);
  int context = 0, found_status = 0;
  std::string found;
  findfile(filename, context, found, found_status);

  if (starts_with_old(status)) {
    // The search gives 0 for a file that exists, so its status serves directly as the error.
    error = found_status;
  } else if (found_status == 0) {
    if (allow == 0) error = 1;
  } else if (found_status != 1) {
    // Status 1 is no obstacle here, as a new file needs no match; other non-zero results are
    // handed to the caller.
    error = found_status;
  }
  if (error != 0) {
    filename = blank_pad(found, kRefusedNameLength);
    io::mskfree_lun(unit);  // nothing is opened on it
    unit = 0;
    return;
  }
  const std::string file(trimmed(filename));
  // Has to come before the renaming below, which would move away the very file to be opened.
  if (starts_with_old(status)) {
    open_or_stop(unit, file, FileStatus::Old, form);
    return;
  }
  // The result is also 1 when there was no old file, so "NEW" on a free name is opened with
  // Replace too. New itself is left only after a backup was made, as when a.txt has become a.txt~.
  int renamed = 0;
  file_rename(file, renamed);
  FileStatus s = status_of(status);
  // Without a backup by the rule the old file is still there: it is written anew.
  if (s == FileStatus::New && renamed != 0) s = FileStatus::Replace;
  open_or_stop(unit, file, s, form);
}

}  // namespace quelm::io
