/*
 * Keeps one journal file open across many evaluations. The first append finds the list_open flag
 * at 0 and opens the file: a numbered name is proposed, the output-file dialog settles it, and the
 * header is written. Later appends only add their source file to the stored unit. Flag and unit
 * live in the shared file_units state, and the flag is set last, once the header is out.
 */
#include "calc/eval/journal_file.h"

#include <string>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "base/version.h"
#include "calc/eval/result_file_header.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace journal_file {
namespace {

constexpr std::string_view kJournalExtension = "LIS";
constexpr int kLastNumber = 99;
constexpr int kDigits = 2;
constexpr int kPromptRow = 23;

// Name and date are cut before they are padded, so neither outgrows its field: a file name keeps
// its first 40 characters.
void write_journal_header(int unit, std::string_view path) {
  const std::string f2 = "[" + std::string(56, '*');
  const std::string stars(56, '*');
  io::write_fmt(unit, "(A)", f2);
  io::write_fmt(unit, "(2A)", "QUELM Version: ", std::string(trimmed(version_string())));
  io::write_fmt(unit, "(A)", stars);
  io::write_fmt(unit, "(A)",
                blank_pad("***   LIST OF EVALUATIONS IN THE FUNCTION ANALYSIS   ***", 80));
  io::write_fmt(unit, "(A)", f2);
  io::write_fmt(unit, "(2A)", "File name: ",
                blank_pad(first_chars(file_split_name(path).name, 40), 40));
  io::write_fmt(unit, "(A)", f2);
  io::write_fmt(unit, "(A)", " ");
  io::write_fmt(unit, "( A7, 2X, A80 )", " Date: ",
                blank_pad(first_chars(state().base.startup->run_date_text, 10), 80));
  io::write_fmt(unit, "(A)", " ");
  io::write_fmt(unit, "(A)", blank_pad(grf::view().model_title, 40));
  io::write_fmt(unit, "(A)", " ");
  io::write_fmt(unit, "(A)", stars);
}

}  // namespace
}  // namespace journal_file

void open_file_lis() {
  using namespace journal_file;
  ProgramState& s = state();
  io::FileUnits& units = *s.io.file_units;
  // Taken before the dialog and put back ahead of the status test, so that a cancelled dialog
  // restores the model name as well.
  const std::string kept_model_name = s.io.model_file->model_name;
  std::string in_dir, out_dir;
  io::file_dirs(io::kDirsFetch, io::kKindResult, in_dir, out_dir);
  write_mess_at(kPromptRow, 1, 5, "Input name of journal file: ");
  write_mess_at(kPromptRow, 1, -75, " ");

  const std::string model = io::output_stem();
  bool all_taken = false;
  std::string path =
      numbered_name_proposal(out_dir, model, kDigits, kLastNumber, kJournalExtension, all_taken);
  int status = 0;
  if (all_taken && unattended_run()) {
    // Without anybody to choose another name the last journal would be overwritten.
    write_mess(" No free name for the journal: " + model + "_01 to _99 exist");
    status = 1;
  } else {
    ask_output_file(path, kJournalExtension, status);
  }
  write_mess_at(kPromptRow, 1, -75, " ");
  s.io.model_file->model_name = kept_model_name;
  if (status != 0) return;

  int unit = 0;
  const std::string name(trimmed(path));
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  // A negative unit means that the file was not opened; the flag stays 0 and the next append tries
  // again.
  if (unit < 0) return;
  units.list_unit = unit;
  write_journal_header(unit, name);
  units.list_open = 1;
}

void journal_append(int source, std::string_view title) {
  io::FileUnits& units = *state().io.file_units;
  if (units.list_open == 0) open_file_lis();
  // The opening can end without a journal, and list_unit must not be used then.
  if (units.list_open == 0) return;
  // The layout follows the title's own text: blank, one character, or longer.
  io::file_append_to_file(source, units.list_unit, trimmed(title));
}

}  // namespace quelm::calc
