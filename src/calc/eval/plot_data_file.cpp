/*
 * Creates a numbered text file for evaluation results and writes its header, leaving the unit open
 * for the caller's data. A free name is proposed first, a dialog may change it, and only then are
 * the comment line asked for and the file opened. The dialog's status or a failed opening goes
 * back through the mode argument, with the unit left at 0.
 */
#include "calc/eval/plot_data_file.h"

#include <string>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "calc/eval/result_file_header.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "msk/mask_library.h"

namespace quelm::calc {

namespace {

constexpr std::string_view kPrompt = "Input name of file for saving results: ";
constexpr int kPromptRow = 23;
constexpr int kPromptAttribute = 5;
// The number is written with two digits, which ends the search at 99.
constexpr int kLastNumber = 99;
constexpr std::size_t kHeaderNameLength = 80;   // model and script file names
constexpr std::size_t kFileNameLength = 40;     // the file's own name
constexpr std::size_t kTitleLength = 40;        // the model title
// Compared with "greater than", so a title of three characters is the first to be written.
constexpr int kShortestTitle = 2;               // a title this short is left out
constexpr int kShortestScriptName = 3;

// 49 asterisks in a record of 80 characters.
std::string star_line() { return blank_pad(std::string(49, '*'), kHeaderNameLength); }

// Expects an open unit. The header has 15 records, two more when a script is named and one more
// for the comment, so a reader cannot count on a fixed number of lines.
void write_header(int unit, std::string_view path, std::string_view title, bool with_comment,
                  const std::string& comment) {
  const ProgramState& s = state();
  const std::string stars = star_line();
  io::write_fmt(unit, "(A)", stars);
  io::write_fmt(unit, "(2A)", "QUELM Version: ", std::string(trimmed(version_string())));
  io::write_fmt(unit, "(A)", stars);
  io::write_fmt(unit, "(A)", "Project File name:");
  io::write_fmt(unit, "(A)", blank_pad(first_chars(s.io.file_units->model_file_name, kHeaderNameLength), kHeaderNameLength));
  const std::string& model_title = grf::view().model_title;
  // A title that is too short still produces a record with one blank, which keeps the records
  // after it in place.
  io::write_fmt(unit, "(A)", trim_len(model_title) > kShortestTitle ? blank_pad(first_chars(model_title, kTitleLength), kTitleLength)
                                                                   : std::string(" "));
  const std::string script(trimmed(script_file_in_use()));
  // The length test must stand first: it keeps back() from being called on an empty name.
  if (static_cast<int>(script.size()) > kShortestScriptName && script.back() == 'l') {
    io::write_fmt(unit, "(A)", "SCRIPT File name:");
    io::write_fmt(unit, "(A)", blank_pad(first_chars(script, kHeaderNameLength), kHeaderNameLength));
  }
  io::write_fmt(unit, "(A)", stars);
  io::write_fmt(unit, "( A22, 2X, I7 )", " Number of Nodes   : ", model::get_numnd());
  io::write_fmt(unit, "( A22, 2X, I7 )", " Number of Elements: ", model::get_numel());
  io::write_fmt(unit, "(A)", stars);
  io::write_fmt(unit, "(A)", std::string(title));
  io::write_fmt(unit, "(A)", stars);
  // Only the name part is recorded, without the directory, and it is cut or padded to 40
  // characters.
  const std::string own_name = file_split_name(path).name;
  io::write_fmt(unit, "(2A)", "File name: ", blank_pad(first_chars(own_name, kFileNameLength), kFileNameLength));
  io::write_fmt(unit, "(A)", stars);
  io::write_fmt(unit, "( A7, 2X, A25 )", " Date: ", result_date_text());
  if (with_comment) io::write_fmt(unit, "(A)", comment);
}

}  // namespace

// `mode_status` works both ways: 0 on entry requests a comment line, and on return 0 means that
// the file is open and its header written. `comment` is assigned only after success and only for a
// positive `comment_length`.
void open_file_data_1(int& unit, int& mode_status, std::string& comment, int comment_length,
                      std::string_view extension, std::string_view title) {
  // Read now, because `mode_status` is overwritten with the dialog's status further down.
  const bool with_comment = mode_status == 0;
  int writing = 0, replaying = 0, log_unit = 0, log_lines = 0;
  msk::msklog_state(0, writing, replaying, log_unit, log_lines);
  ProgramState& s = state();
  int status = 0;
  // The preset text is what the caller receives as comment when no line is asked for.
  std::string line = blank_pad(kNoPlotComment, kPlotCommentLength);

  std::string in_dir, out_dir;
  io::file_dirs(io::kDirsFetch, io::kKindResult, in_dir, out_dir);
  // The dialog may take the chosen name as the model name; the model keeps its own.
  const std::string kept_model_name = s.io.model_file->model_name;
  const std::string base = io::output_stem();
  const std::string ext(trimmed(extension));

  const bool log_active = writing != 0 || replaying != 0;
  // While a log is being written or replayed, the dialog appears only if the name switch is on;
  // otherwise the proposed name is used and status stays 0.
  const bool dialog = !log_active || s.grf.hardcopy->meta_name_switch;
  // A run that nobody attends (batch) asks nothing and shows no prompt.
  const bool prompt = dialog && !unattended_run();
  if (prompt) write_mess_at(kPromptRow, 1, kPromptAttribute, kPrompt);
  int number = io::first_free_number(out_dir, base, 2, ext, kLastNumber);
  // A result of 0 means that no number was free, and 99 is then proposed.
  if (number == 0) number = kLastNumber;
  // I2.2 keeps the leading zero: stem "motor" and number 7 give "motor_07" before the extension.
  std::string path = file_make_name(out_dir, base + "_" + io::fmt_string("(I2.2)", number), ext, 0);
  if (dialog) ask_output_file(path, ext, status);
  if (prompt) write_mess_at(kPromptRow, 1, -static_cast<int>(kHeaderNameLength), " ");
  // Restored before the status is tested, so the model also keeps its name when the dialog ends
  // without a file.
  s.io.model_file->model_name = kept_model_name;

  unit = 0;
  mode_status = status;
  if (status != 0) return;
  if (with_comment) {
    ask_text_line(line);
    // Brings whatever was typed to the fixed record length, cutting longer text and filling
    // shorter text with blanks.
    line = blank_pad(first_chars(line, kPlotCommentLength), kPlotCommentLength);
  }
  int opened = 0;
  io::file_open(trimmed(path), io::kFormText, io::kModeNew, opened);
  if (opened < 0) {
    mode_status = kPlotDataNotOpened;
    return;
  }
  // Handed over only after a successful opening, so a caller never sees a negative unit.
  unit = opened;
  write_header(unit, trimmed(path), title, with_comment, line);
  // The comment is fitted a second time, now to the caller's own length, which may differ from
  // that of the record in the file.
  if (comment_length > 0) {
    const auto length = static_cast<std::size_t>(comment_length);
    comment = blank_pad(first_chars(line, length), length);
  }
}

}  // namespace quelm::calc
