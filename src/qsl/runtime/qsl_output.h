// Output of the script runtime: routing of every text to the standard output, the script log
// and the journal by `QslState::output_flags`; script errors with traceback and error summary;
// warnings and hints; the fatal-error exit; colours; boxes; file slots; small text helpers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qsl/runtime/qsl_state.h"

struct lua_State;

namespace quelm::qsl {

// Routes the text by the output flags (standard output, the console, the log and journal);
// not subject to the print switch.
void qsl_output(std::string_view text);
// `qsl_output` while the print switch is on.
void qsl_print(std::string_view text);
// Formats into 1024 bytes (at most 1023 characters), then `qsl_print`.
void qsl_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reports a script error: "ERROR:" and the message with a traceback of the script levels,
// fills the error summary and ends the running script with the interpreter error whose value
// is the message, which `pcall` hands to the script. An error that the script catches does not
// fail the run; one that ends the script fails it (the error flag, or the exit request under
// `exit_on_error`, set by the run). Does not return.
[[noreturn]] void qsl_error(lua_State* L, std::string_view message);
// Whether an error value is that of the last script error a command reported (or the halt text
// of a command ended by a program exception), which was told already.
bool qsl_error_was_reported(std::string_view value);
// `qsl_error` for an error in the arguments of the running command (their count, a keyword,
// a point list): the text is named by the command, "<command>(), " and the text, unless it
// begins with a command's name and "(" already. Outside every command the text alone.
[[noreturn]] void qsl_arg_error(lua_State* L, std::string_view message);
// The call levels a traceback lists from `first` outward: all of them when they are at most
// 22, else the first 11, -1 for the gap, and the last 10.
std::vector<int> qsl_traceback_levels(lua_State* L, int first);
// The error of the last failed run in one line of at most `width` characters, the reason
// before the place so that a cut keeps it: "QSL-ERROR: <reason> (<script> line <n>)"; new lines
// of the reason become blanks.
std::string qsl_error_line(std::size_t width);
// For computational routines: `qsl_error` with the message (at most 254 characters).
[[noreturn]] void qsl_error_f(std::string_view message);
// "WARNING:" and the message through the routing.
void qsl_warning(lua_State* L, std::string_view message);
// For computational routines: `qsl_warning` with the message (at most 254 characters).
void qsl_warning_f(std::string_view message);
// "WARNING:" / "HINT:" and the message on the standard output and into the log and journal.
void qsl_warning_print(std::string_view message);
void qsl_hint(std::string_view message);
// "ERROR:" and the message, then ends the program with a non-zero status; returns only when
// the interactive prompt is enabled and the user chooses to continue.
void qsl_error_exit(std::string_view message);
// `qsl_error_exit` while printing is on; otherwise closes the log and journal and ends the
// program with a non-zero status.
void qsl_fatal(std::string_view message);

// Colour styles (1, 4 to 10; any other returns to normal).
void qsl_set_color(int style);
// Parts of a drawn box: 1 top, 2 left edge, 3 right edge with line end, 4 bottom, 5 separator;
// on every destination of the output flags (on the command-line console in its line-drawing
// characters). Nothing while printing is off or no destination is on.
void qsl_box_line(int part, int width);
// The same part on the command-line console, whether its output bit is set or not, and in the
// log and the journal.
void qcl_box_line(int part, int width);
// Waits for keys when the interactive bit asks for it (modes 0, 1, 2).
void qsl_wait_key(int mode);

// Fills the text with blanks from its end (or its first NUL) to `length`; returns `length`.
int qsl_str_pad(std::string& text, int length);
// Cuts trailing blanks of the first `length` characters; returns the index of the last
// non-blank character (-1 when all are blanks).
int qsl_str_trim(std::string& field, int length);
// Cuts the text at its last dot, when it has one.
void qsl_strip_extension(std::string& text);
// Modes 1 and 2: `destination` becomes at most n characters of `source`; other modes nothing.
void qsl_str_copy_n(std::string& destination, std::string_view source, int mode, int n);
// The elapsed time text of at most 15 characters ("     0s", "%2im %2is", ...).
std::string qsl_elapsed_text(long long seconds);

// Opens a file into an empty slot; -1 on success. A slot in use or a file that cannot be opened
// is reported as a fatal error; 0 when the user chose to continue.
int fopen2(io::CheckedFile& slot, const std::string& path, io::CheckedFile::Mode mode,
           io::CheckedFile::Failures failures = io::CheckedFile::Failures::Noted);
// Closes the slot's file; -1 on success, a slot not open as `fopen2`. A write of the file that
// failed is the file's failure (io/files/checked_file.h), not the slot's.
int fclose2(io::CheckedFile& slot);
// The text, whole, into the log and the journal (each when open). A file that cannot be written
// is said once on standard error, and the run ends with a non-zero status.
void qsl_write_log_files(std::string_view text);
// Closes the log and the journal, each when open.
void qsl_close_log_files();
// A text of the message line, whole, for the log and the journal (the log holds what the user
// was told). While a script command runs it waits for the command's end, and an error of the
// command that holds it already leaves it out: the log holds a reason once. Otherwise it goes
// in at once. A blank text, and the text the log took last, are not logged.
void qsl_log_message(std::string_view text);
// The texts the commands held, into the log; those that `error` holds are left out.
void qsl_log_held_messages(std::string_view error = {});

// The further helpers of the output library.
// The first 255 characters of the text into the log and the journal while printing is on.
void qsl_log_write(std::string_view text);
// Prints "Press enter key...", waits for one character; returns 0.
int qsl_press_enter();
// Seconds from the first time of day "%d:%d:%d" to the second, plus 86400 when negative.
int qsl_time_diff(std::string_view from, std::string_view to);
// The n-th field (from 1) of a line (fields separated by blanks, tabs or semicolons; the line
// ends at NUL, CR or LF) converted; -1 when the field exists and is not empty, else 0.
int qsl_field_int(int& result, std::string_view line, int n);
int qsl_field_long(long& result, std::string_view line, int n);
int qsl_field_float(float& result, std::string_view line, int n);
int qsl_field_double(double& result, std::string_view line, int n);
// From the n-th blank-separated word up to the delimiter or the line end, blanks included;
// -1 when that text is not empty, else 0.
int qsl_field_text(std::string& destination, std::string_view line, int n, char delimiter);

}  // namespace quelm::qsl
