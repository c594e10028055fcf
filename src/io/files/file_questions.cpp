/*
 * Answers the questions about files without asking anyone: a selection is refused, an output file
 * is accepted. The question for a file kind goes through `take_output_proposal`, which works on
 * the directories and forms stored per kind and on the model name in the program state, so an
 * answer also changes what later calls find there.
 */
#include "io/files/file_questions.h"

#include <cstdint>

#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"

namespace quelm::io {

// The path and the open mode stay as the caller passed them.
void FileQuestions::select_input_file(std::string&, std::string_view, std::string_view, int, int,
                                      int&, int, int& status) {
  status = 1;
}

void FileQuestions::name_output_file(std::string&, std::string_view, int& status) {
  status = kOverwriteWrite;
}

void FileQuestions::name_output_file(std::string& path, std::string_view text_extension,
                                     std::string_view binary_extension, int kind, int form,
                                     int& open_mode, int ask, int& status) {
  take_output_proposal(true, path, text_extension, binary_extension, kind, form, open_mode, ask,
                       status);
}

void FileQuestions::ask_model_title(std::string&) {}

bool FileQuestions::input_log_active() { return false; }

FileQuestions& file_questions() { return *state().io.file_questions; }

void take_output_proposal(bool editable, std::string& path, std::string_view text_extension,
                          std::string_view binary_extension, int kind, int form, int& open_mode,
                          int ask, int& status) {
  std::string in_dir, out_dir;
  std::int32_t in_form = 0, out_form = 0;
  // All four values are fetched because the store below writes all four back; only the output form
  // changes in between.
  file_dirs(kDirsFetch, kind, in_dir, out_dir, in_form, out_form);
  const std::string name = file_split_name(path).name.substr(0, kModelNameLength);
  // Mode -2 keeps an existing file as a backup, mode 2 deletes it.
  open_mode = ask == 1 ? -2 : 2;
  state().io.model_file->model_name = name;
  // Form 0, the user's choice in a dialog, becomes binary here.
  out_form = form == 2 ? 2 : kFileFormBinary;
  file_dirs(kDirsStore, kind, in_dir, out_dir, in_form, out_form);
  path = file_make_name(out_dir, file_name_without_blanks(trimmed(name)),
                        trimmed(out_form == kFileFormBinary ? binary_extension : text_extension),
                        0);
  status = kOverwriteWrite;
  // The model name and the form are already stored at this point and stay so even when the check
  // ends in a cancel.
  if (!editable) {
    file_check_overwrite(2, name, text_extension, binary_extension, kind, ask, path, status);
    if (status == kOverwriteNo || status == kOverwriteOk) status = kOverwriteCancel;
  }
}

}  // namespace quelm::io
