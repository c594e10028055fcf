// Opening, closing, backing up and deleting the program's files on numbered units.
//
// Every file of the program is opened by `file_open` on a unit of the unit pool (99 down to
// 60) and closed by `file_close`, which gives the unit back. Names are used without their
// trailing blanks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_names.h"  // kMaxFileName

namespace quelm::io {

// The work files beside the model file, each on a unit of its own.
enum class WorkFile { Tmp, Tmc, Tmcx, Tmo, Tmr, Tmt, Cal, Mat, Mec, Mtp, Stp, Tmd, Tmu };
inline constexpr int kWorkFiles = 13;

// `file_units`: the units and names of the model's files. A unit of 0 is not open.
struct FileUnits {
  bool operator==(const FileUnits&) const = default;
  std::string model_file_name;  // at most kMaxFileName characters
  std::int32_t model_unit = 0;
  std::int32_t param_unit = 0;
  std::array<std::int32_t, kWorkFiles> work_units{};
  // Negative while the protocol file is closed between lines (the number stays reserved).
  std::int32_t protocol_unit = 0;
  std::string protocol_name;
  std::int32_t result_unit = 0;
  std::int32_t list_unit = 0;  // journal of evaluations
  std::int32_t list_open = 0;

  std::int32_t& work_unit(WorkFile f) { return work_units[static_cast<std::size_t>(f)]; }
};

// Form of `file_open`: binary records; any other value opens a text file.
inline constexpr int kFormBinary = 1;
inline constexpr int kFormText = 2;

// Open modes of `file_open`.
inline constexpr int kModeOld = 1;        // read or update an existing file
inline constexpr int kModeNew = 2;        // new file; an existing one is deleted first (also 0)
inline constexpr int kModeAppend = 3;     // append to an existing file
inline constexpr int kModeNewAppend = 4;  // new file for appending; an existing one is deleted
inline constexpr int kModeInPlace = 5;    // an existing file as it stands, else a new one
                                          // negative: new file, the old one kept as backup

// Opens the named file. `unit` receives the unit number; -1 when the pool gave none or the
// file could not be opened (then the reason is on the message line and the unit is free again).
// A name shorter than 2 characters opens nothing and leaves the unit reserved.
void file_open(std::string_view name, int form, int mode, int& unit);

// Appends the text file open on `source` to the text file open on `target`, after blank
// lines and the title: a title of length 1 stands between two blank lines, a longer one
// (trailing blanks count: "T  " is of length 3) after two blank lines, without its trailing
// blanks.
void file_append_to_file(int source, int target, std::string_view title);

// Closes the unit. A newly written file (mode 2 or -2) is kept when `keep` is non-zero and
// deleted otherwise; with mode -2 its backup is then put back and `name` receives the file's
// name. The unit goes back to the pool and the caller's variable becomes 0. False when a write
// of the file failed: the file is gone (with mode -2 its backup is back), and the failure is
// noted for the layer that started the work (io/units/write_checks.h).
bool file_close(int& unit, std::string& name, int keep, int mode);
// A plain close that keeps the file (file_close with keep 1 and mode 1).
bool file_close_keep(int& unit);
// Deletes the named file; silent when none matches.
void file_delete(std::string_view name);
void file_endfile(int unit);
void file_rewind(int unit);
// The record of the unit's file that the last read took: its line in a text file (0 before the
// first read, and for a unit that is not open). The readers name it in their refusals.
long file_record_number(int unit);
// Where the last read of the unit stands, for a refusal: "line 4 of pm.mgn" (a text file) or
// "record 4 of motor.I7" (binary records), the file as it was opened; with `record` from 1 on
// that record instead (a value found inside what one read took). A file that holds nothing
// gives "motor.WID is empty" before its first record.
std::string file_position_text(int unit, long record = 0);
// The same for a line of a text file read without a unit: "line 4 of pm.mgn".
std::string file_line_text(std::string_view name, long line);
// The reads of the unit stopped at a line longer than the bound of every text read: the reader
// took none of it, whatever it said about the value it looked for.
bool file_line_refused(int unit);
// A reader's refusal of its file: its own words, and when the unit refused the line itself, that
// line and the bound: "Error in File-data, No of windgs (line 1 of a.poc is longer than 1048576
// characters)". The reader's words alone otherwise.
std::string file_read_refusal(int unit, std::string_view reader_text);

// Moves an existing file to its backup name (the name and "~"): status 0 done, 1 failed or
// no file, 2 no backup by the rule (the file-name part has no "." or more than two characters
// after its first ".").
void file_rename(std::string_view name, int& status);
// Keeps an existing file under the name with "~" appended before a new file of the name is
// written, whatever its extension (an older backup goes): status 0 done or no file of the name,
// 1 failed (the reason is on the message line).
void file_keep_backup(std::string_view name, int& status);
// Keeps the contents of an existing file under its backup name (the name and "~") while the
// file itself stays as it is: a second name of the same file (a hard link), or a copy where
// the file system has none. An earlier backup is replaced. Status 0 done or no file, 1 failed
// (reported on the message line; the file is untouched).
void file_keep_backup_copy(std::string_view name, int& status);
// Moves the backup back to the name: 0 done or nothing to restore, 1 failed, 2 not by the rule.
void file_undo_rename(std::string_view name, int& status);
// Renames or removes one file: status 0 done, 1 failed.
void file_rename_c(std::string_view old_name, std::string_view new_name, int& status);
void remove_file_c(std::string_view name, int& status);

}  // namespace quelm::io
