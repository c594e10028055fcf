/*
 * Routes the program's messages and questions to whichever sink the program state holds. The free
 * functions only forward, and the base class supplies the behaviour for a run with nobody to
 * answer: texts go to standard error and questions return without waiting. A derived sink replaces
 * just the parts it handles itself.
 */
#include "base/messages.h"

#include <cstdio>
#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"

namespace quelm {

namespace {

void to_stderr(std::string_view text) {
  std::string_view t = trimmed(text);
  if (t.empty()) return;
  // The precision bounds the output because a string_view need not end in a null character.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(t.size()), t.data());
  std::fflush(stderr);
}

// Looked up on every call, so a sink swapped in by a LastMessageScope takes effect at once; the
// pointer must not be null here.
MessageSink& sink() { return *state().base.messages; }

}  // namespace

void MessageSink::write_mess(std::string_view text) { to_stderr(text); }
void MessageSink::write_mess_local(std::string_view text) { to_stderr(text); }
void MessageSink::write_mess_at(int row, int column, int attribute, std::string_view text) {
  if (attribute >= 0) to_stderr(text);
}
void MessageSink::write_mess_row(std::string_view text) { to_stderr(text); }
// `answer` is left untouched, so the value the caller set beforehand stands as the answer.
void MessageSink::choice_dialog(std::string_view question, int set, int& answer) {}
bool MessageSink::unattended_run() { return true; }
bool MessageSink::script_running() { return false; }
void MessageSink::ask_output_file(std::string&, std::string_view, int& status) { status = 0; }
void MessageSink::ask_text_line(std::string&) {}
void MessageSink::ask_value_panel(std::string_view field, std::string_view prompt, double& value) {
  // Both calls are virtual: the base answers end it here, and the notice below appears only for a
  // derived sink that reports an attended run without a script. `value` stays as given either way.
  if (unattended_run() || script_running()) return;
  char shown[32];
  // "%g" keeps six significant digits, which fits the buffer for any double; 0.25 for prompt "Gap"
  // and field "g" reads "Dialog layer: Gap [g]: 0.25 taken".
  std::snprintf(shown, sizeof shown, "%g", value);
  write_mess("Dialog layer: " + std::string(trimmed(prompt)) + " [" + std::string(field) +
             "]: " + shown + " taken");
}
std::string MessageSink::script_file_in_use() { return {}; }
void MessageSink::write_protocol_line(std::string_view) {}

void write_mess(std::string_view text) { sink().write_mess(text); }
void write_mess_local(std::string_view text) { sink().write_mess_local(text); }
void write_mess_at(int row, int column, int attribute, std::string_view text) {
  sink().write_mess_at(row, column, attribute, text);
}
void write_mess_row(std::string_view text) { sink().write_mess_row(text); }
void choice_dialog(std::string_view question, int set, int& answer) {
  sink().choice_dialog(question, set, answer);
}
bool unattended_run() { return sink().unattended_run(); }
bool script_running() { return sink().script_running(); }
void ask_output_file(std::string& path, std::string_view extension, int& status) {
  sink().ask_output_file(path, extension, status);
}
void ask_text_line(std::string& text) { sink().ask_text_line(text); }
void ask_value_panel(std::string_view field, std::string_view prompt, double& value) {
  sink().ask_value_panel(field, prompt, value);
}
std::string script_file_in_use() { return sink().script_file_in_use(); }
void write_protocol_line(std::string_view text) { sink().write_protocol_line(text); }

}  // namespace quelm
