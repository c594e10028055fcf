// The output-file dialog that proposes a file name and lets the user change it or cancel.
#pragma once

#include <string>
#include <string_view>

namespace quelm::ui {

// The output-file dialog of a writer that proposes a whole path: mask MFSAVFIL shows the
// directory and the name of `name` for the user to change; the file gets the extension (that
// of the proposal when it is blank). An existing file is asked about ("Overwrite? (N/Y/C)"): No
// lets the user change the name, Cancel leaves without a file; so does a name cleared. On
// return `name` is the chosen path and `status` 0 (io::kOverwriteWrite), or io::kOverwriteCancel
// when no file is to be written. Where nobody answers (an unattended run, a running script, an
// input log written or played back) the proposal is taken without a question.
void file_save_dialog2(std::string& name, std::string_view extension, int& status);

// The confirming output-file dialog: mask MFSAVFIL shows the kind's output directory, the name
// part of `path` and the form, none of them editable, and asks before an existing file is
// overwritten (again while the answer is No). Arguments and results as `file_save_dialog`. In
// an unattended run an existing file is not overwritten (unless `ask` is above 1): the status
// is then Cancel (io::kOverwriteCancel) and the caller writes nothing.
void file_save_dialog2(std::string& path, std::string_view text_extension,
                       std::string_view binary_extension, int kind, int form, int& open_mode,
                       int ask, int& status);

// Output-file dialog on mask MFSAVFIL: the user edits the kind's output directory (OUTDIR), the
// name part of `path` (FILNAM) and, with form 0, the form (OUTMOD, binary first; form 2 text,
// any other value binary, not switchable). Directories and form are stored for the kind
// (`file_dirs`), the name as typed becomes `model_name`, and `path` returns the output
// directory, the name with blanks made "_", a dot and the form's extension. An existing file
// is asked about unless `ask` is above 1; No lets the user change the name. Open mode -2 when
// `ask` is 1, else 2; status 0 when the file is to be written, else the answer that ended the
// dialog (Cancel). An unattended run takes the proposal without a question.
void file_save_dialog(std::string& path, std::string_view text_extension,
                      std::string_view binary_extension, int kind, int form, int& open_mode,
                      int ask, int& status);

// Mask MFSAVFIL showing the directory (OUTDIR) and the name (FILNAM) of a file a writer is
// about to write, for display only: nothing is asked.
void show_output_file(std::string_view directory, std::string_view name);

}  // namespace quelm::ui
