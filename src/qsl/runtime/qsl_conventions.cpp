/*
 * Turns script arguments into the values the commands work with, and failures into script errors
 * of one common form. The readers fetch an argument, test it and raise an error naming the command
 * and the argument's position, so a command calling them goes on only with an accepted value. The
 * keyword readers share one matcher that takes the first hit in a table; the numeric ones end in
 * one clamping truncation. Lengths are scaled by the unit of length in the script state, so the
 * result depends on the unit set when the command runs. The status helpers at the end either raise
 * a message or hand it back to a caller outside the interpreter's error path.
 */
#include "qsl/runtime/qsl_conventions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <lua.hpp>
#include <span>

#include "base/control_state.h"
#include "base/file_names.h"
#include "base/text_helpers.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace {

[[noreturn]] void refuse_argument(lua_State* L, int arg, std::string_view what, double value);

// Without `exact`, a word hits anywhere in the argument's text, case sensitive: "mradial" is found
// by "radial".
struct Keyword {
  const char* word;
  int code;
  bool exact = false;  // the whole text must equal the word
};

// The argument's text; a value without a text form is refused with the reader's subject.
std::string argument_text(lua_State* L, int arg, std::string_view subject) {
  // Numbers pass this test too, since Lua converts them to text; nil, booleans and tables without
  // a text form are refused.
  if (!lua_isstring(L, arg)) {
    qsl_arg_error(L, "invalid " + std::string(subject) + " specification: a text expected, got " +
                         luaL_typename(L, arg) + "\n");
  }
  lua_pushvalue(L, arg);  // converting a copy leaves the argument as it was
  std::size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  // Copied with its length before the pop, because the pointer is only valid while the string is
  // on the stack.
  std::string text(s, len);
  lua_pop(L, 1);
  return text;
}

int match(lua_State* L, int arg, std::string_view subject, std::span<const Keyword> keywords) {
  std::string text = argument_text(L, arg, subject);
  // The first hit wins, so a word contained in another must stand after it in the table.
  for (const Keyword& k : keywords) {
    bool hit = k.exact ? text == k.word : text.find(k.word) != std::string::npos;
    if (hit) return k.code;
  }
  qsl_arg_error(L, "invalid " + std::string(subject) + " specification string \"" + text + "\"\n");
}

}  // namespace

int qsl_parse_colour(lua_State* L, int arg) {
  // The compound names come first: with "red" ahead of "darkred", the text "darkred" would give 1
  // instead of 10. The codes equal those of the predefined colour constants and have to change
  // together with them.
  static constexpr Keyword kColours[] = {
      {"darkblue", 9}, {"darkred", 10},  {"darkgreen", 11}, {"darkyellow", 12},
      {"mediumblue", 13}, {"skyblue", 15}, {"red", 1},       {"green", 2},
      {"yellow", 3},   {"blue", 4},      {"magenta", 5},    {"cyan", 6},
      {"white", 7},    {"black", 8},     {"violet", 14},    {"lightgrey", 16}};
  return match(L, arg, "color", kColours);
}

int qsl_parse_magnetisation(lua_State* L, int arg) {
  static constexpr Keyword kKinds[] = {{"parallel", 1}, {"radial", 2},    {"halbach", 3},
                                       {"cartiso", 5},  {"poliso", 6},    {"cartaniso", 3},
                                       {"polaniso", 4}};
  return match(L, arg, "magnetization", kKinds);
}

int qsl_parse_winding(lua_State* L, int arg) {
  static constexpr Keyword kConnections[] = {
      {"wi", -1}, {"wo", 1}, {"wser", 2}, {"wpar", 1}, {"wsamekey", -1}};
  return match(L, arg, "winding", kConnections);
}

int qsl_parse_boundary(lua_State* L, int arg, std::string& description) {
  static constexpr Keyword kKinds[] = {{"pos", 4}, {"neg", 3}};
  int code = match(L, arg, "boundary", kKinds);
  description = code == 4 ? "positiv perodic" : "negativ perodic";
  return code;
}

int qsl_parse_refsys(lua_State* L, int arg) {
  static constexpr Keyword kSystems[] = {{"car", 0}, {"cyl", 1}, {"pol", 2}};
  return match(L, arg, "reference system", kSystems);
}

double qsl_parse_unit(lua_State* L, int arg) {
  // "m" must stay last, as it also occurs in "mm" and "cm"; put first, it would make "mm" a unit
  // of 1.0 instead of 0.001.
  static constexpr Keyword kUnits[] = {{"mm", 1}, {"cm", 2}, {"m", 3}};
  switch (match(L, arg, "unit", kUnits)) {
    case 1: return 0.001;
    case 2: return 0.01;
    default: return 1.0;
  }
}

int qsl_parse_point_type(lua_State* L, int arg) {
  // The one-character signs must match the whole text; otherwise "box" would be taken for "x" and
  // give 2 instead of being refused.
  static constexpr Keyword kTypes[] = {{"dot", 1},       {".", 1, true},   {"cro", 2},
                                       {"x", 2, true},   {"star", 3},      {"*", 3, true},
                                       {"circ", 4},      {"o", 4, true}};
  return match(L, arg, "point type", kTypes);
}

int qsl_number_or_keyword(lua_State* L, int arg, KeywordReader reader, std::string_view hint) {
  // A numeric text such as "2" counts as a number here and never reaches the keyword reader. The
  // number is truncated but not compared with the reader's codes.
  if (lua_isnumber(L, arg)) {
    int value = qsl_int_arg(L, arg);
    if (qsl_hints_on(L)) qsl_hint(hint);
    return value;
  }
  return reader(L, arg);
}

bool qsl_trace_on(lua_State* L) { return qsl_get_verbosity(L) > 1; }
bool qsl_hints_on(lua_State* L) { return qsl_get_verbosity(L) > 2; }

double qsl_per_length_factor() {
  // In the Rz system the factor stays 1.0 whatever unit is set.
  return control().coord_system == kCoordRz ? 1.0 : qsl_state().unit_of_length;
}

double qsl_length(double value) { return value * qsl_state().unit_of_length; }

double qsl_length_arg(lua_State* L, int arg) { return qsl_length(luaL_checknumber(L, arg)); }

std::string qsl_text_arg(lua_State* L, int arg, std::size_t limit) {
  std::size_t len = 0;
  const char* s = luaL_checklstring(L, arg, &len);
  return std::string(s, std::min(len, limit));
}

// Too long a name is refused rather than cut as in qsl_text_arg, since a cut name would denote
// another file.
std::string qsl_file_name_arg(lua_State* L, int arg) {
  std::size_t len = 0;
  const char* s = luaL_checklstring(L, arg, &len);
  if (len > kMaxFileName)
    qsl_error(L, qsl_command_name(L) + "(), argument " + std::to_string(arg) +
                     ": the file name is longer than " + std::to_string(kMaxFileName) + " characters");
  return std::string(s, len);
}

// Counts every key, not only the list part: {10, 20, x = 5} gives 3.
int qsl_table_entries(lua_State* L, int index) {
  // The pushes below would shift a negative index, so it is made absolute first.
  const int table = lua_absindex(L, index);
  int entries = 0;
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    ++entries;
    // Drops the value only; the key must remain for the next lua_next, which removes it itself at
    // the end.
    lua_pop(L, 1);
  }
  return entries;
}

int qsl_int_arg(lua_State* L, int arg) { return qsl_trunc(luaL_checknumber(L, arg)); }

std::string qsl_command_name(lua_State* L) {
  // The first upvalue holds the name given at registration; a function pushed without one falls
  // back on the name the interpreter derives from the call.
  if (const char* name = lua_tostring(L, lua_upvalueindex(1))) return name;
  lua_Debug ar;
  if (lua_getstack(L, 0, &ar) != 0 && lua_getinfo(L, "n", &ar) != 0 && ar.name != nullptr)
    return ar.name;
  return "?";
}

namespace {

[[noreturn]] void refuse_argument(lua_State* L, int arg, std::string_view what, double value) {
  qsl_error(L, qsl_command_name(L) + "(), argument " + std::to_string(arg) + " " +
                   std::string(what) + " (" + number_text(value) + ")");
}

}  // namespace

void qsl_require_positive(lua_State* L, int arg, double value) {
  // Written as a negation so that NaN, for which every comparison is false, is refused as well.
  if (!(value > 0.0)) refuse_argument(L, arg, "must be above 0", value);
}

void qsl_require_nonnegative(lua_State* L, int arg, double value) {
  if (!(value >= 0.0)) refuse_argument(L, arg, "must not be negative", value);
}

int qsl_count_arg(lua_State* L, int arg) {
  const double value = luaL_checknumber(L, arg);
  // Tested before truncation: -0.5 is refused, although it would truncate to 0, while 2.9 gives 2.
  qsl_require_nonnegative(L, arg, value);
  return qsl_trunc(value);
}

int qsl_positive_count_arg(lua_State* L, int arg) {
  const double value = luaL_checknumber(L, arg);
  // Compared with 1 and not 0, because 0.5 would pass as positive and then truncate to 0.
  if (!(value >= 1.0)) refuse_argument(L, arg, "must be 1 at least", value);
  return qsl_trunc(value);
}

double qsl_positive_arg(lua_State* L, int arg) {
  const double value = luaL_checknumber(L, arg);
  qsl_require_positive(L, arg, value);
  return value;
}

double qsl_nonnegative_arg(lua_State* L, int arg) {
  const double value = luaL_checknumber(L, arg);
  qsl_require_nonnegative(L, arg, value);
  return value;
}

double qsl_length_percent_arg(lua_State* L, int arg, bool zero_taken) {
  const double value = luaL_checknumber(L, arg);
  if (zero_taken) qsl_require_nonnegative(L, arg, value);
  else qsl_require_positive(L, arg, value);
  if (!(value <= kMaxLengthPercent))
    refuse_argument(L, arg,
                    "is a length in per cent of the machine length: at most " +
                        number_text(kMaxLengthPercent),
                    value);
  return value;
}

int qsl_key_arg(lua_State* L, int arg) {
  const double value = luaL_checknumber(L, arg);
  if (value != std::trunc(value)) refuse_argument(L, arg, "is a key: a whole number", value);
  return qsl_trunc(value);
}

// Truncates toward zero (-2.7 gives -2). Values outside the int range are clamped and NaN becomes
// 0, because converting them directly is undefined behaviour in C++.
int qsl_trunc(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string CallStatus::trimmed() const { return std::string(quelm::trimmed(message)); }

std::string qsl_error_text(std::string_view command, const CallStatus& call, ErrorForm form) {
  std::string name(command);
  switch (form) {
    case ErrorForm::A: return name + "(), " + call.trimmed();
    case ErrorForm::B: return name + "(),\n" + call.trimmed() + "\n";
    case ErrorForm::C: return call.trimmed();
  }
  return call.trimmed();
}

void qsl_raise_status(lua_State* L, std::string_view command, const CallStatus& call,
                      ErrorForm form) {
  qsl_error(L, qsl_error_text(command, call, form));
}

int qsl_direct_status(const CallStatus& call, std::string& buffer, bool newline) {
  // Cleared first, so that a successful call leaves no message of an earlier one behind.
  buffer.clear();
  if (call.status != 0) {
    buffer = call.trimmed();
    if (newline) buffer += '\n';
  }
  return call.status;
}

int qsl_direct_text(int status, std::string_view text, std::string& message) {
  message.clear();
  if (status != 0) message = std::string(quelm::trimmed(text));
  return status;
}

// Only records the failure; control returns to the caller, which has to leave by itself.
void qsl_fail(int code, std::string_view text, int& status, std::string& message) {
  status = code;
  message = std::string(text);
}

void qsl_raise_on_status(lua_State* L, std::string_view command, int status,
                         std::string_view text) {
  if (status == 0) return;
  constexpr std::size_t kMessageLength = 60;
  CallStatus call(kMessageLength);
  call.status = status;
  // The text is blank filled like the other messages of this type; form A trims it again.
  call.message = blank_fill(text, kMessageLength);
  qsl_raise_status(L, command, call, ErrorForm::A);
}

void qsl_require_coord_system(lua_State* L, int required) {
  const int system = control().coord_system;
  // Only x/y and r/phi are enforced; any other `required` value raises nothing.
  if (required == kCoordCartesian && system != kCoordCartesian)
    qsl_error(L, "wrong coordinate system, not x/y");
  if (required == kCoordPolar && system != kCoordPolar)
    qsl_error(L, "wrong coordinate system, not r/phi");
}

}  // namespace quelm::qsl
