// The road of a script command: keyword readers (words in place of code numbers), length
// scaling by the script's unit of length, trace and hint switches, and the status-and-message
// hand-over between a command and its computational routine with the error text forms.
#pragma once

#include <string>
#include <string_view>

struct lua_State;

namespace quelm::qsl {

// Keyword readers: the argument's text (a number gives its text form) is tested against the
// reader's keywords in order, by containment unless said otherwise, case-sensitive; no match
// raises the reader's script error with the text.
int qsl_parse_colour(lua_State* L, int arg);          // colour code 1 to 16
int qsl_parse_magnetisation(lua_State* L, int arg);   // magnetisation kind 1 to 6
int qsl_parse_winding(lua_State* L, int arg);         // -1, 1 or 2
// 4 ("pos", "positiv perodic") or 3 ("neg", "negativ perodic"); the description for the trace.
int qsl_parse_boundary(lua_State* L, int arg, std::string& description);
int qsl_parse_refsys(lua_State* L, int arg);          // 0 cartesian, 1 cylindrical, 2 polar
double qsl_parse_unit(lua_State* L, int arg);         // metres per unit
int qsl_parse_point_type(lua_State* L, int arg);      // marker type 1 to 4

using KeywordReader = int (*)(lua_State* L, int arg);
// A number-or-keyword argument: a number (or numeric text) truncated to an integer, with the
// command's hint when the verbosity is above 2; otherwise the keyword reader's result.
int qsl_number_or_keyword(lua_State* L, int arg, KeywordReader reader, std::string_view hint);

// Trace lines are printed when the verbosity is above 1, hints when it is above 2.
bool qsl_trace_on(lua_State* L);
bool qsl_hints_on(lua_State* L);

// The coordinate system a displacement component belongs to: `required` is kCoordCartesian
// (x/y; else the script error "wrong coordinate system, not x/y"), kCoordPolar (r/phi; "wrong
// coordinate system, not r/phi") or kAnyCoordSystem (no test).
inline constexpr int kAnyCoordSystem = -1;
void qsl_require_coord_system(lua_State* L, int required);

// The factor from a field quantity per metre of axial length (a flux linkage in Wb/m, a loss in
// W/m, a bar's driving field in V/m) to the same per script unit of length: metres per unit in
// plane and polar models; 1 in an r-z model, whose ring's quantities are whole.
double qsl_per_length_factor();
// A length in script units, as metres: the product with the unit of length in double
// precision, the one conversion every script length goes through on its way into the model (a
// routine that keeps the length in a 4-byte table rounds it there, once).
double qsl_length(double value);
// A length argument in script units, as metres (qsl_length).
double qsl_length_arg(lua_State* L, int arg);
// A text argument, cut to at most `limit` characters.
std::string qsl_text_arg(lua_State* L, int arg, std::size_t limit);
// The name of a file the command writes, whole: a name longer than the program's longest
// file name (1023 characters) is refused, never cut ("save_metafile(), argument 1: the file
// name is longer than 1023 characters").
std::string qsl_file_name_arg(lua_State* L, int arg);
// The number of entries of the table at `index` (a full traversal).
int qsl_table_entries(lua_State* L, int index);
// A number truncated toward zero to a 32-bit integer.
int qsl_int_arg(lua_State* L, int arg);
// A value truncated toward zero to a 32-bit integer, saturated at its limits; NaN gives 0.
int qsl_trunc(double value);

// The name the running command was called by (the name it was registered with).
std::string qsl_command_name(lua_State* L);

// The counts, lengths and radii of the commands, refused where they have no meaning with the
// command's name and the argument's number, as the arguments that are not finite are:
// a count that must not be negative (0 asks for one from the reference node distance):
// "nc_circle(), argument 3 must not be negative (-5)";
int qsl_count_arg(lua_State* L, int arg);
// a count of one at least: "update_curr_pos(), argument 1 must be 1 at least (0)";
int qsl_positive_count_arg(lua_State* L, int arg);
// a length or radius above 0, as the number given: "text(), argument 5 must be above 0 (0)";
double qsl_positive_arg(lua_State* L, int arg);
// a length that must not be negative, as the number given.
double qsl_nonnegative_arg(lua_State* L, int arg);
// The largest length of a region in per cent of the machine length (an overhang of a rotor or
// a magnet is a few per cent, a region ten times as long as the machine none).
inline constexpr double kMaxLengthPercent = 1000.0;
// a region's length in per cent of the machine length, above 0 (or, `zero_taken`, not
// negative: 0 is a length not given) as qsl_positive_arg (qsl_nonnegative_arg) and at most
// kMaxLengthPercent: "def_mat_fm(), argument 5 is a length in per cent of the machine length:
// at most 1000 (1e+09)".
double qsl_length_percent_arg(lua_State* L, int arg, bool zero_taken = false);
// a key of a record (a winding, a group): a whole number, "def_curr_wdg(), argument 1 is a
// key: a whole number (1.5)".
int qsl_key_arg(lua_State* L, int arg);
// The same tests of a value the command has in hand already (a field of a table argument, an
// optional argument given): a script error naming the argument when the test fails.
void qsl_require_positive(lua_State* L, int arg, double value);
void qsl_require_nonnegative(lua_State* L, int arg, double value);

// The status and blank-padded message of N characters (60 or 200) that a command hands to its
// computational routine; a routine's longer text (a refusal that names its file and line) is
// kept whole (`blank_fill`), never cut to the field.
struct CallStatus {
  explicit CallStatus(std::size_t length) : message(length, ' ') {}
  int status = 0;
  std::string message;
  // The message without its trailing blanks.
  std::string trimmed() const;
};

// Error text forms: A "name(), message"; B "name(),\nmessage\n"; C the message alone.
enum class ErrorForm { A, B, C };
std::string qsl_error_text(std::string_view command, const CallStatus& call, ErrorForm form);
// Raises the script error of a non-zero status in the given form.
[[noreturn]] void qsl_raise_status(lua_State* L, std::string_view command, const CallStatus& call,
                                   ErrorForm form);
// The result of a direct function: the status; `buffer` receives the trimmed message on a
// non-zero status (followed by a newline when asked, for the 200-character messages), else it
// is emptied.
int qsl_direct_status(const CallStatus& call, std::string& buffer, bool newline);
// The same for a routine's message text: `message` receives the text without its trailing blanks
// on a non-zero status, else it is emptied.
int qsl_direct_text(int status, std::string_view text, std::string& message);
// Raises "command(), message" (the message whole) on a non-zero status.
void qsl_raise_on_status(lua_State* L, std::string_view command, int status,
                         std::string_view text);
// A computational routine's failure: its status code and message text.
void qsl_fail(int code, std::string_view text, int& status, std::string& message);

}  // namespace quelm::qsl
