/*
 * Creates the result text files and writes their common header. The three public open functions
 * differ only in the variant they pass to one shared routine, which proposes a numbered name, lets
 * the user change it, asks for a comment, opens the file and writes the header. The caller's flag
 * carries the comment request in and the outcome back, so it is read before it is reused. The
 * dialog can alter the model name held in the shared program state, so that name is saved before
 * the dialog and put back before any return after it.
 */
#include "calc/eval/result_file_header.h"

#include <algorithm>
#include <cstdint>

#include "base/control_state.h"
#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "calc/magstat/calc_timer.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"
#include "io/units/unit_table.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh/mesh_order.h"
#include "model/mesh/mesh_settings.h"
#include "msk/mask_library.h"

namespace quelm::calc {

namespace result_file_header {
namespace {

// The largest number that `kDigits` digits can hold; the two change together, and the message
// about taken names spells out the same range.
constexpr int kLastNumber = 999;
constexpr int kDigits = 3;
constexpr std::size_t kExtensionLength = 14;
constexpr std::size_t kLineLength = 80;
constexpr std::size_t kProjectNameShown = 60;
constexpr std::size_t kOwnNameLength = 40;
constexpr int kShortestTitle = 2;  // a title this short is written as blanks
constexpr std::size_t kShortestScriptName = 3;   // a script name must be longer
constexpr int kPromptRow = 22;
constexpr int kClearRow = 23;

// The frame line of the header: "[", 56 "*" and a blank.
std::string frame() { return "[" + std::string(56, '*') + " "; }

// What the two variants do differently.
struct Variant {
  // Its length also decides how many columns are blanked when the prompt is removed, so the
  // padding belongs to the text.
  std::string prompt;
  int prompt_column;
  int prompt_attribute;
  // Takes effect only when the caller's flag is 0 on entry. With flag 0 and false here the header
  // still gets a comment line, holding "----".
  bool ask_comment;
  bool order_line;
  // The caller's comment field gets the comment line also when no file was opened ("----",
  // since nothing was asked), so that it never keeps the text of an earlier run.
  bool comment_without_file = false;
};

// The prompt shows at most 7 characters of the extension, while the file name itself uses up to
// 14.
Variant data_variant(std::string_view ext) {
  return {blank_pad("Input name of file for saving results in:       xxx." + std::string(first_chars(ext, 7)),
                    kLineLength),
          1, 9, true, true};
}

Variant data_di_variant(std::string_view ext) {
  return {blank_pad("Input name of file for saving results in: xxx." + std::string(first_chars(ext, 7)), 60),
          4, 5, false, false};
}

Variant data11_variant(std::string_view ext) {
  return {blank_pad("Input name of file for saving results in:  xxx." + std::string(first_chars(ext, 7)), 60),
          4, 5, true, true, true};
}

// A script is named when its name is longer than three characters and ends in "l" (".qsl").
bool script_named(std::string_view script) {
  // The length is tested first, so `back()` is not reached for an empty name. "a.qsl" passes,
  // "qsl" alone is too short.
  return script.size() > kShortestScriptName && script.back() == 'l';
}

std::string_view order_text(int order) {
  // An order other than 1 to 3 gives an empty text, and the header then leaves the line out.
  switch (order) {
    case 1: return " First order elments";
    case 2: return " Second order elments";
    case 3: return " Mixed order elments: 1.+ 2. order";
    default: return {};
  }
}

// Needs a unit that is already open. The script, as-drawn, element-order and comment lines are
// optional, so the lines after them have no fixed number in the file.
void write_header(int unit, std::string_view path, std::string_view title, bool order_line,
                  bool comment_line, const std::string& comment) {
  const ProgramState& s = state();
  const std::string f1 = frame();
  io::write_fmt(unit, "(A)", f1);
  io::write_fmt(unit, "(2A)", "QUELM Version: ", std::string(trimmed(version_string())));
  io::write_fmt(unit, "(A)", f1);
  io::write_fmt(unit, "(2A)", "Project File name:");
  const std::string project(trimmed(s.io.file_units->model_file_name));
  io::write_fmt(unit, "(2A)", blank_pad(first_chars(project, kProjectNameShown), kLineLength));
  const std::string& model_title = grf::view().model_title;
  // A title that is too short becomes a blank line rather than no line, which keeps the records
  // below in their place.
  io::write_fmt(unit, "(A)", trim_len(model_title) <= kShortestTitle
                                 ? std::string(kLineLength, ' ')
                                 : blank_pad(blank_pad(model_title, 40), kLineLength));
  const std::string script(trimmed(script_file_in_use()));
  if (script_named(script)) {
    io::write_fmt(unit, "(2A)", "SCRIPT File name:");
    io::write_fmt(unit, "(A)", blank_pad(first_chars(script, kLineLength), kLineLength));
  }
  io::write_fmt(unit, "(A)", f1);
  io::write_fmt(unit, "( A22, 2X, I7 )", " Number of Nodes   : ", model::get_numnd());
  io::write_fmt(unit, "( A22, 2X, I7 )", " Number of Elements: ", model::get_numel());
  // The mesh factor is held as a fraction: 0.853 is written as 85.300.
  io::write_fmt(unit, "( A22, 2X, F7.3 )", " Mesh Quality   [%]: ",
                100.0f * control().ctrl_word_block.real(kWordMeshFactor));
  if (model::mesh_settings().features_as_drawn != 0)
    io::write_fmt(unit, "(A)", std::string(model::kFeaturesAsDrawn));
  if (order_line) {
    // The order is read from the control state after this call, not from a return value, so the
    // call has to stay in front of the read.
    model::get_mesh_order();
    const std::string_view text = order_text(control().elem_order_flag);
    if (!text.empty()) io::write_fmt(unit, "(A)", text);
  }
  io::write_fmt(unit, "(A)", std::string(49, '*') + std::string(31, ' '));
  io::write_fmt(unit, "(A)", title);
  io::write_fmt(unit, "(A)", f1);
  // Just the name part of the path is written, without the directory, cut to 40 characters.
  io::write_fmt(unit, "(2A)", "File name: ",
                blank_pad(first_chars(file_split_name(path).name, kOwnNameLength), kOwnNameLength));
  io::write_fmt(unit, "(A)", f1);
  io::write_fmt(unit, "( A7, 2X, A25 )", " Date: ", result_date_text());
  if (comment_line) io::write_fmt(unit, "(A)", comment);
}

void open_result_file(const Variant& v, int& unit, int& flag, std::string& text, int text_length,
                      std::string_view extension, std::string_view title) {
  ProgramState& s = state();
  int writing = 0, replaying = 0, log_unit = 0, log_lines = 0;
  msk::msklog_state(0, writing, replaying, log_unit, log_lines);
  // The request has to be saved here: from the next line on the flag holds the outcome, and 0 then
  // means success.
  const bool with_comment = flag == 0;
  flag = 0;
  // Set before anything can fail, so each path that hands the comment back has a defined text.
  std::string comment = blank_pad(kNoResultComment, kResultCommentLength);

  std::string in_dir, out_dir;
  io::file_dirs(io::kDirsFetch, io::kKindResult, in_dir, out_dir);
  // While an input log is written or replayed the dialog appears only with the switch on;
  // otherwise the proposed name is taken without a question.
  const bool dialog = (writing == 0 && replaying == 0) || s.calc.fe_contr->log_result_name != 0;
  // The prompt belongs to the dialog: a run that nobody attends (batch) asks nothing and shows
  // no prompt (it would go to the error stream as a message).
  const bool prompt = dialog && !unattended_run();
  if (prompt) {
    write_mess_at(kPromptRow, v.prompt_column, v.prompt_attribute, v.prompt);
    write_mess_at(kClearRow, 4, -static_cast<int>(kLineLength), " ");
  }

  // The dialog may take the chosen name as the model name; the model keeps its own.
  const std::string kept_model_name = s.io.model_file->model_name;
  const std::string model = io::output_stem();
  const std::string ext(trimmed(first_chars(extension, kExtensionLength)));
  bool all_taken = false;
  std::string path = numbered_name_proposal(out_dir, model, kDigits, kLastNumber, ext, all_taken);

  if (all_taken && (!dialog || unattended_run())) {
    // Without anybody to choose another name the last one would be overwritten.
    write_mess(" No free name for the result file: " + model + "_001 to _999 exist");
    flag = kResultNotOpened;
  } else if (dialog) {
    ask_output_file(path, ext, flag);
  }
  if (prompt) {
    write_mess_at(kClearRow, 1, -75, " ");
    // The prompt stood on the mask's bottom line: the mask's own text comes back there.
    write_mess_at(kPromptRow, v.prompt_column, -static_cast<int>(v.prompt.size()), " ");
  }
  // Placed ahead of the returns below, so the model also keeps its name when the user cancels or
  // the file cannot be opened.
  s.io.model_file->model_name = kept_model_name;
  // A length of 0 or less leaves the caller's text alone. Otherwise the text gets exactly that
  // length: "----" becomes "--" for 2 and gains two blanks for 6.
  const auto hand_back_comment = [&]() {
    if (text_length <= 0) return;
    const auto length = static_cast<std::size_t>(text_length);
    text = blank_pad(first_chars(comment, length), length);
  };
  if (flag != 0) {
    if (v.comment_without_file) hand_back_comment();
    return;
  }

  // The question comes before the file is opened. If opening then fails, the variant that hands
  // the comment back without a file returns what the user typed, not "----".
  if (with_comment && v.ask_comment) {
    ask_text_line(comment);
    // Brings the answer back to exactly 80 characters, the length the header line is written with.
    comment = blank_pad(first_chars(comment, kResultCommentLength), kResultCommentLength);
  }
  int opened = 0;
  const std::string name(trimmed(path));
  io::file_open(name, io::kFormText, io::kModeNew, opened);
  // A negative unit means failure. The caller's `unit` is assigned only after this test, so it
  // keeps its old value when no file is open.
  if (opened < 0) {
    flag = kResultNotOpened;
    if (v.comment_without_file) hand_back_comment();
    return;
  }
  unit = opened;
  // A quantity a run leaves undefined is written as 0, never as "Infinity" or "NaN".
  s.io.units->mark_results(unit);
  write_header(unit, name, title, v.order_line, with_comment, comment);
  hand_back_comment();
}

}  // namespace
}  // namespace result_file_header

// Takes day, month and year by position and skips the separators, so "dd/mm/yyyy" becomes
// "dd.mm.yyyy". Hour and minute are padded with a blank, not a zero: five past nine reads " 9. 5
// h.min". The text has 24 characters before the final padding to 25.
std::string result_date_text() {
  std::int32_t timer = 0, hour = 0, minute = 0;
  time_calc(timer, hour, minute);
  // Padding to 10 characters keeps the start positions below inside the string, even when the run
  // date is empty or short.
  const std::string date = blank_pad(state().base.startup->run_date_text, kResultDateLength);
  return blank_pad(date.substr(0, 2) + "." + date.substr(3, 2) + "." + date.substr(6, 4) + "   " +
                       io::fmt_string("( I2 )", hour) + "." + io::fmt_string("( I2 )", minute) +
                       " h.min",
                   kResultDateTextLength);
}

std::string numbered_name_proposal(std::string_view directory, std::string_view model,
                                   int digits, int last, std::string_view extension,
                                   bool& all_taken) {
  // Leaves room for the underscore and the digits: with 3 digits and a limit of 255 the stem may
  // have 251 characters, and "_001" fills the rest.
  const std::size_t room = io::kModelNameLength - static_cast<std::size_t>(digits) - 1;
  const std::string stem(first_chars(trimmed(model), room));
  // The search uses the shortened stem, the same one the final name is built from; otherwise it
  // would test other files than the one proposed. A result of 0 means that no number is free.
  int number = io::first_free_number(directory, stem, digits, extension, last);
  all_taken = number == 0;
  if (all_taken) number = last;
  // For 3 digits this builds "(I3.3)", which writes 7 as "007".
  const std::string format = "(I" + std::to_string(digits) + "." + std::to_string(digits) + ")";
  return file_make_name(directory, stem + "_" + io::fmt_string(format, number), extension, 0);
}

void open_file_data(int& unit, int& flag, std::string& text, int text_length,
                    std::string_view extension, std::string_view title) {
  using namespace result_file_header;
  open_result_file(data_variant(extension), unit, flag, text, text_length, extension, title);
}

// This variant never opens the text-line dialog, so a `text` handed back with the file open holds
// the default comment.
void open_file_data_di(int& unit, int& flag, std::string& text, int text_length,
                       std::string_view extension, std::string_view title) {
  using namespace result_file_header;
  open_result_file(data_di_variant(extension), unit, flag, text, text_length, extension, title);
}

// Handing `text` back after a failure keeps a caller that reuses its field from one run to the
// next from showing the earlier comment.
void open_file_data11(int& unit, int& flag, std::string& text, int text_length,
                      std::string_view extension, std::string_view title) {
  using namespace result_file_header;
  open_result_file(data11_variant(extension), unit, flag, text, text_length, extension, title);
}

}  // namespace quelm::calc
