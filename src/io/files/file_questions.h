// The questions about files that the lower layers put to the user: a file chosen from a menu,
// the name of an output file, the model's title, and whether the answers come from an input log.
// The screen's dialogs live above (ui/files); the program state holds the sink they are reached
// through (`state().io.file_questions`), which the state's construction fills with the screen's
// (app/program_state_setup.cpp). This class is the sink where nobody answers: every question
// gets the answer that the screen's dialogs give in a run without a screen.
#pragma once

#include <string>
#include <string_view>

namespace quelm::io {

// Open modes asked of the file selection menu: 1 existing files only, 2 new files only, any
// other both.
inline constexpr int kMenuExistingOnly = 1;
inline constexpr int kMenuNewOnly = 2;

class FileQuestions {
 public:
  virtual ~FileQuestions() = default;
  // A file of one kind chosen from the file selection menu (MFSELFIL1): `path` and `open_mode`
  // for `file_open` on return, status 0; 1 when the user refused or left. The open mode on
  // entry is the one asked for (kMenuExistingOnly, kMenuNewOnly). Nobody to answer: status 1.
  virtual void select_input_file(std::string& path, std::string_view text_extension,
                                 std::string_view binary_extension, int kind, int form,
                                 int& open_mode, int ask, int& status);
  // The output-file dialog of a writer that proposes a whole path: `path` the chosen path and
  // `status` kOverwriteWrite on return, or kOverwriteCancel when no file is to be written.
  // Nobody to answer: the proposal as it is, status kOverwriteWrite.
  virtual void name_output_file(std::string& path, std::string_view extension, int& status);
  // The output-file dialog of a file kind, in which the user may change directory, name and
  // (form 0) form: `path`, `open_mode` and `status` as `take_output_proposal`. Nobody to
  // answer: `take_output_proposal` of the editable dialog.
  virtual void name_output_file(std::string& path, std::string_view text_extension,
                                std::string_view binary_extension, int kind, int form,
                                int& open_mode, int ask, int& status);
  // The model title (40 characters) on the title mask; nobody to answer: it stays as it is.
  virtual void ask_model_title(std::string& title);
  // Whether the answers are being written to an input log or played back from one: an output
  // file that exists is then overwritten without a question. Nobody to answer: no log.
  virtual bool input_log_active();
};

// The installed sink.
FileQuestions& file_questions();

// The output file that the dialog of a file kind takes where nobody answers: the name part of
// `path` (kept as the model name) in the kind's output directory, its blanks made "_", with the
// extension of `form` (2 text, any other value binary), which is stored for the kind. Open mode
// -2 when `ask` is 1, else 2; status kOverwriteWrite. The confirming dialog (`editable` false)
// then checks an existing file, and as the question's first answer (No) would come again and
// again it ends with kOverwriteCancel: the caller writes nothing.
void take_output_proposal(bool editable, std::string& path, std::string_view text_extension,
                          std::string_view binary_extension, int kind, int form, int& open_mode,
                          int ask, int& status);

}  // namespace quelm::io
