// The message door of the whole program: the message line, texts at a screen position, the
// questions with a row of buttons, the output-file and text-line questions, the queries about
// who is there to answer and which script runs, and the lines for the model's protocol file.
//
// Every layer calls these free functions; they go to the sink of the program state
// (`state().base.messages`). The program's start installs the sink of the mask screen; the
// default sink below writes to standard error and answers every question with its proposal.
#pragma once

#include <string>
#include <string_view>

#include "base/dialogs.h"

namespace quelm {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // The standard message output: the message line, where it waits for a key (the screen's row
  // shows 70 characters of it; a run without a console, and the log, have it whole).
  virtual void write_mess(std::string_view text);
  // The same, always on the screen.
  virtual void write_mess_local(std::string_view text);
  // The text at (row, column) with a video attribute; a negative attribute -n clears n columns
  // from there instead.
  virtual void write_mess_at(int row, int column, int attribute, std::string_view text);
  // The fixed message row of the screen, cleared and written.
  virtual void write_mess_row(std::string_view text);
  // The question with the buttons of the set; `answer` holds the proposed button on entry and
  // the chosen one on return.
  virtual void choice_dialog(std::string_view question, int set, int& answer);
  // Whether nobody can answer a question on the screen.
  virtual bool unattended_run();
  // Whether a script is running (its questions are answered by the script's defaults).
  virtual bool script_running();
  // The output-file dialog: shows the proposed file name (with its directory and extension)
  // for the user to confirm or change. `path` is the chosen name on return and `status` 0 when
  // the file is to be written, non-zero when the user cancelled. The default takes the
  // proposal.
  virtual void ask_output_file(std::string& path, std::string_view extension, int& status);
  // One line of text typed by the user; the text on entry is the proposal. The default keeps it.
  virtual void ask_text_line(std::string& text);
  // A value asked through the graphic value panel, logged under its field name; `value` holds
  // the proposal on entry and the answer on return. The panels belong to the dialog layer:
  // the default keeps the proposal and, when someone could answer (not unattended, no script),
  // says on the message line "Dialog layer: <prompt> [<field>]: <value> taken".
  virtual void ask_value_panel(std::string_view field, std::string_view prompt, double& value);
  // The name of the script file of the run; empty when there is none (the default).
  virtual std::string script_file_in_use();
  // One line (80 characters) for the protocol file of the model; the program's sink hands it to
  // the protocol writer, which adds the time of day. The default drops it.
  virtual void write_protocol_line(std::string_view text);
};

void write_mess(std::string_view text);
void write_mess_local(std::string_view text);
void write_mess_at(int row, int column, int attribute, std::string_view text);
void write_mess_row(std::string_view text);
void choice_dialog(std::string_view question, int set, int& answer);
bool unattended_run();
bool script_running();
void ask_output_file(std::string& path, std::string_view extension, int& status);
void ask_text_line(std::string& text);
void ask_value_panel(std::string_view field, std::string_view prompt, double& value);
std::string script_file_in_use();
void write_protocol_line(std::string_view text);

}  // namespace quelm
