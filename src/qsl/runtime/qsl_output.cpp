#include "qsl/runtime/qsl_output.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <lua.hpp>
#include <vector>

#include "base/errors.h"
#include "base/text_helpers.h"
#include "base/work_control.h"
#include "qsl/runtime/qsl_debug.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace {

constexpr std::size_t kLineLimit = 255;    // characters of a text that reach a file or stdout
constexpr std::size_t kOutputSummaryLimit = 254;  // characters of the error summary
constexpr std::size_t kMessageLimit = 254;  // characters of a message from a routine
const char* const kOutputHaltMarker = "QSL...halt";

QslState& q() { return qsl_state(); }
bool output_printing() { return q().print_switch != 0; }

void write_stdout(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void write_log_files(std::string_view text) { qsl_write_log_files(text); }

// The console sequence of a colour style.
const char* colour_sequence(int style) {
  switch (style) {
    case 1: return "\033[22;36m";
    case 4: return "\033[4m";
    case 5: return "\033[01;33;44m";
    case 6: return "\033[0m";
    case 7: return "\033[1m";
    case 8: return "\033[4m";
    case 9: return "\033[33m\033[1m";
    case 10: return "\033[41m\033[1m";
    default: return "\033[0m";
  }
}

// Colour on the standard output: the terminal's sequences, only when it is a terminal.
void stdout_colour(int style) {
  if (::isatty(STDOUT_FILENO)) write_stdout(colour_sequence(style));
}

void append_summary(std::string_view text) {
  std::string& s = q().error_summary;
  if (s.size() >= kOutputSummaryLimit) return;
  s.append(text.substr(0, kOutputSummaryLimit - s.size()));
}

// A log or journal that cannot be written: said on standard error, and the run ends with a
// non-zero status. The texts the log did not take go to standard error from then on.
void tell_log_failure(const io::CheckedFile& f) {
  const bool log = &f == &q().log;
  std::fprintf(stderr, "%s%s\n", f.failure().c_str(),
               log ? "; the run's texts from here on are on standard error" : "");
  std::fflush(stderr);
  keep_failure();
}

[[noreturn]] void end_program() {
  qsl_close_log_files();
  throw ProgramExit(kExitAbnormal);
}

// A message (an error, a warning) routed as `qsl_output` routes texts, but whole: the log holds
// every message as it was given, a long file name and the reason after it included.
void output_message(std::string_view text) {
  unsigned flags = q().output_flags;
  if (flags & kOutStdout) write_stdout(text);
  if ((flags & kOutConsole) && q().console.print) q().console.print(text);
  if (flags & kOutLog) write_log_files(text);
}

// The direct message of warnings and hints: stdout always, the files with bit 0x01.
void direct_message(const char* label, int style, std::string_view message) {
  if (!output_printing()) return;
  std::string text(message);
  write_stdout("\n");
  stdout_colour(style);
  write_stdout(label);
  stdout_colour(3);
  write_stdout(" " + text + "\n");
  if (q().output_flags & kOutLog) {
    std::string line = "\n";
    line.append(label).append(" ").append(text).append("\n");
    write_log_files(line);
  }
}

// The kind of a traceback level: " in function `%s'", " in main chunk", " ?" or
// " in function <%s:%d>".
std::string level_kind(const lua_Debug& ar) {
  std::string_view namewhat = ar.namewhat ? ar.namewhat : "";
  if (ar.name != nullptr &&
      (namewhat == "global" || namewhat == "local" || namewhat == "method" || namewhat == "field"))
    return std::string(" in function `") + ar.name + "'";
  std::string_view what = ar.what ? ar.what : "";
  if (what == "main") return " in main chunk";
  if (what == "C" || ar.istailcall) return " ?";
  return std::string(" in function <") + ar.short_src + ":" + std::to_string(ar.linedefined) + ">";
}

void traceback_level(lua_State* L, int level) {
  lua_Debug ar;
  if (!lua_getstack(L, level, &ar)) return;
  lua_getinfo(L, "Slnt", &ar);
  qsl_printf("\n       ");
  std::string src = std::string(ar.short_src) + " ";
  if (output_printing()) qsl_output(src);
  append_summary(src);
  if (ar.currentline > 0) {
    std::string line = "line " + std::to_string(ar.currentline);
    if (output_printing()) qsl_output(line);
    append_summary(line);
  }
  qsl_printf("%s", level_kind(ar).c_str());
}

void traceback(lua_State* L) {
  for (int level : qsl_traceback_levels(L, 1)) {
    if (level >= 0) {
      traceback_level(L, level);
      continue;
    }
    qsl_printf("\n       ");
    if (output_printing()) qsl_output("...");
  }
}

// The deepest call level of the state: found by doubling and halving, as looking a level up
// walks the levels above it.
int last_level(lua_State* L) {
  lua_Debug ar;
  int low = 0, high = 1;
  while (lua_getstack(L, high, &ar) != 0) {
    low = high;
    high *= 2;
  }
  while (low + 1 < high) {
    const int middle = low + (high - low) / 2;
    if (lua_getstack(L, middle, &ar) != 0) low = middle;
    else high = middle;
  }
  return lua_getstack(L, low, &ar) != 0 ? low : -1;
}

// Parts of a box for the standard output (box-drawing characters) and for the files.
struct BoxChars {
  const char* left;
  const char* fill;
  const char* right;
};

// Where a box part goes.
struct BoxDestinations {
  bool console = false;  // the command-line console (its line-drawing set)
  bool stdout_ = false;
  bool files = false;    // the log and the journal
};

void draw_box_part(int part, int width, const BoxDestinations& to) {
  static constexpr BoxChars kStdout[] = {
      {"\u250c", "\u2500", "\u2510\n"}, {"\u2502", "", ""}, {"", "", "\u2502\n"},
      {"\u2514", "\u2500", "\u2518\n"}, {"\u251c", "\u2500", "\u2524\n"}};
  static constexpr BoxChars kFile[] = {
      {"+", "-", "+\n"}, {"|", "", ""}, {"", "", "|\n"}, {"+", "-", "+\n"}, {"+", "-", "+\n"}};
  // The console draws the box in the terminal's line-drawing set: "\033(0" switches it on,
  // "\033(B" back to the letters.
  static constexpr BoxChars kConsole[] = {{"\033(0\033[0ml", "q", "k\033(B\n"},
                                          {"\033(0\033[0mx\033(B", "", ""},
                                          {"\033(0\033[0m", "", "x\033(B\n"},
                                          {"\033(0\033[0mm", "q", "j\033(B\n"},
                                          {"\033(0\033[0mt", "q", "u\033(B\n"}};
  if (part < 1 || part > 5) return;
  auto build = [&](const BoxChars& c) {
    std::string s = c.left;
    if (part == 1 || part == 4 || part == 5)
      for (int i = 0; i < width - 2; ++i) s += c.fill;
    s += c.right;
    return s;
  };
  if (to.console && q().console.print) q().console.print(build(kConsole[part - 1]));
  if (to.stdout_) write_stdout(build(kStdout[part - 1]));
  if (to.files) write_log_files(build(kFile[part - 1]));
}

// Splits a line into its fields (blanks, tabs or semicolons; ends at NUL, CR or LF).
std::string field_of(std::string_view line, int n) {
  std::size_t end = line.find_first_of(std::string_view("\0\r\n", 3));
  if (end != std::string_view::npos) line = line.substr(0, end);
  int index = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ';')) ++i;
    if (i >= line.size()) break;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ';') ++i;
    if (++index == n) return std::string(line.substr(start, i - start));
  }
  return {};
}

}  // namespace

std::vector<int> qsl_traceback_levels(lua_State* L, int first) {
  std::vector<int> levels;
  const int last = last_level(L);
  if (first < 0 || last < first) return levels;
  if (last - first + 1 <= 22) {
    for (int level = first; level <= last; ++level) levels.push_back(level);
    return levels;
  }
  for (int level = first; level <= first + 10; ++level) levels.push_back(level);
  levels.push_back(-1);
  for (int level = last - 9; level <= last; ++level) levels.push_back(level);
  return levels;
}

void qsl_output(std::string_view text) {
  unsigned flags = q().output_flags;
  if (flags & kOutStdout) write_stdout(first_chars(text, kLineLimit));
  if ((flags & kOutConsole) && q().console.print) q().console.print(text);
  if (flags & kOutLog) write_log_files(first_chars(text, kLineLimit));
}

void qsl_print(std::string_view text) {
  if (output_printing()) qsl_output(text);
}

void qsl_printf(const char* format, ...) {
  if (!output_printing()) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  qsl_output(buffer);
}

namespace {

// The text of an argument error raised while a command runs, naming the command:
// "<command>(), " before a text that names no command yet (one that begins with a name and "(",
// or with the command's own name, names one).
std::string named_by_command(std::string_view message) {
  const std::string& command = q().running_command;
  if (command.empty()) return std::string(message);
  std::size_t at = 0;
  while (at < message.size() && std::isspace(static_cast<unsigned char>(message[at])) != 0) ++at;
  std::size_t end = at;
  while (end < message.size() &&
         (std::isalnum(static_cast<unsigned char>(message[end])) != 0 || message[end] == '_'))
    ++end;
  const std::string_view word = message.substr(at, end - at);
  if (!word.empty() && ((end < message.size() && message[end] == '(') || word == command))
    return std::string(message);
  return command + "(), " + std::string(message);
}

}  // namespace

void qsl_error(lua_State* L, std::string_view given) {
  QslState& s = q();
  // The failures the work noted and nobody told are part of its error (once: a failure the
  // error names already is not added again); one the message line showed is not repeated.
  std::string message(given);
  for (const WorkFailure& failure : take_failures())
    if (!failure.told && message.find(failure.text) == std::string::npos) message += "; " + failure.text;
  // What the command said on the message line comes before its error, unless the error says it.
  qsl_log_held_messages(message);
  s.error_summary = "QSL-ERROR: ";
  if (output_printing()) {
    qsl_output("\n");
    qsl_set_color(10);
    qsl_output("ERROR:");
    qsl_set_color(3);
  }
  if (output_printing()) output_message(" " + message);
  s.error_reason = std::string(message);
  s.error_place.clear();
  lua_Debug ar;
  if (lua_getstack(L, 1, &ar) != 0 && lua_getinfo(L, "Sl", &ar) != 0) {
    s.error_place = ar.short_src;
    if (ar.currentline > 0) s.error_place += " line " + std::to_string(ar.currentline);
  }
  traceback(L);
  if (output_printing()) qsl_output("\n");
  qsl_debug_after_error(L);
  append_summary(", ");
  append_summary(message);
  // The error value is the message itself: a script that catches the error reads what failed.
  s.reported_error = std::string(message);
  lua_pushlstring(L, message.data(), message.size());
  lua_error(L);
  std::abort();  // lua_error does not return
}

bool qsl_error_was_reported(std::string_view value) {
  if (value.find(kOutputHaltMarker) != std::string_view::npos) return true;
  const std::string& reported = q().reported_error;
  return !reported.empty() && value == reported;
}

void qsl_arg_error(lua_State* L, std::string_view message) {
  qsl_error(L, named_by_command(message));
}

std::string qsl_error_line(std::size_t width) {
  const QslState& s = q();
  if (s.error_reason.empty() && s.error_place.empty()) {
    std::string summary(trimmed(s.error_summary));
    return summary.substr(0, std::min(summary.size(), width));
  }
  // The reason on one line: every run of white space (new lines too) becomes one blank.
  std::string line = "QSL-ERROR: ";
  bool blank = false;
  for (char c : s.error_reason) {
    const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (space) {
      blank = true;
      continue;
    }
    if (blank && line.back() != ' ') line += ' ';
    blank = false;
    line += c;
  }
  if (!s.error_place.empty()) line += " (" + s.error_place + ")";
  return line.substr(0, std::min(line.size(), width));
}

void qsl_error_f(std::string_view message) {
  lua_State* L = q().context.L;
  if (message.size() > kMessageLimit) qsl_error(L, "L_ERROR: Maximum error message length exceeded.");
  qsl_error(L, message);
}

void qsl_warning(lua_State* L, std::string_view message) {
  // What the command said on the message line before, unless the warning says it.
  qsl_log_held_messages(message);
  if (output_printing()) {
    qsl_output("\n");
    qsl_set_color(9);
    qsl_output("WARNING:");
    qsl_set_color(3);
  }
  if (output_printing()) output_message(" " + std::string(message) + "\n");
}

void qsl_warning_f(std::string_view message) {
  lua_State* L = q().context.L;
  if (message.size() > kMessageLimit)
    qsl_error(L, "L_WARNING: Maximum error message length exceeded.");
  qsl_warning(L, message);
}

void qsl_warning_print(std::string_view message) { direct_message("WARNING:", 9, message); }

void qsl_hint(std::string_view message) { direct_message("HINT:", 7, message); }

void qsl_error_exit(std::string_view message) {
  std::string text(message);
  write_stdout("\n");
  stdout_colour(10);
  write_stdout("ERROR:");
  stdout_colour(3);
  write_stdout(" " + text);
  if (q().output_flags & kOutLog) write_log_files("\nERROR: " + text + "\n");
  unsigned flags = q().output_flags;
  if ((flags & kOutStdout) && (flags & kOutInteractive)) {
    write_stdout("\n(c: Continue, e: End)? ");
    std::string answer;
    // The end of the input counts as the answer "e": the prompt never waits forever.
    if (std::getline(std::cin, answer) && answer.substr(0, 254).find('e') == std::string::npos)
      return;
    write_stdout("\n");
    end_program();
  }
  write_stdout("\n");
  end_program();
}

void qsl_fatal(std::string_view message) {
  if (output_printing()) {
    qsl_error_exit(message);
    return;
  }
  end_program();
}

void qsl_set_color(int style) {
  if (output_printing() && (q().output_flags & kOutConsole) && q().console.print)
    q().console.print(colour_sequence(style));
  if (output_printing() && (q().output_flags & kOutStdout)) stdout_colour(style);
}

void qsl_box_line(int part, int width) {
  unsigned flags = q().output_flags;
  if (!output_printing() || (flags & (kOutLog | kOutStdout | kOutConsole)) == 0) return;
  draw_box_part(part, width,
                {(flags & kOutConsole) != 0, (flags & kOutStdout) != 0, (flags & kOutLog) != 0});
}

void qcl_box_line(int part, int width) {
  unsigned flags = q().output_flags;
  if (!output_printing() || (flags & (kOutLog | kOutStdout | kOutConsole)) == 0) return;
  draw_box_part(part, width, {true, false, (flags & kOutLog) != 0});
}

void qsl_wait_key(int mode) {
  unsigned flags = q().output_flags;
  if (!(flags & kOutInteractive) || mode < 0 || mode > 2) return;
  if (mode != 2) write_stdout("Press enter key...");
  if (flags & kOutBatch) {
    write_stdout("\n");
    return;
  }
  int reads = mode == 0 ? 1 : 2;
  for (int i = 0; i < reads; ++i)
    if (std::getchar() == EOF) break;
}

int qsl_str_pad(std::string& text, int length) {
  std::size_t n = static_cast<std::size_t>(std::max(length, 0));
  std::size_t end = text.find('\0');
  if (end != std::string::npos && end < n) text.resize(end);
  if (text.size() < n) text.resize(n, ' ');
  return length;
}

int qsl_str_trim(std::string& field, int length) {
  std::size_t n = std::min(field.size(), static_cast<std::size_t>(std::max(length, 0)));
  field.resize(n);
  while (!field.empty() && field.back() == ' ') field.pop_back();
  return static_cast<int>(field.size()) - 1;
}

void qsl_strip_extension(std::string& text) {
  std::size_t dot = text.rfind('.');
  if (dot != std::string::npos) text.resize(dot);
}

void qsl_str_copy_n(std::string& destination, std::string_view source, int mode, int n) {
  if (mode != 1 && mode != 2) return;
  destination.assign(source.substr(0, static_cast<std::size_t>(std::max(n, 0))));
}

std::string qsl_elapsed_text(long long s) {
  char text[16];
  if (s < 0) std::snprintf(text, sizeof text, "      ?");
  else if (s == 0) std::snprintf(text, sizeof text, "     0s");
  else if (s < 60) std::snprintf(text, sizeof text, "    %2is", static_cast<int>(s));
  else if (s < 3600) std::snprintf(text, sizeof text, "%2im %2is", static_cast<int>(s / 60), static_cast<int>(s % 60));
  else if (s < 86400)
    std::snprintf(text, sizeof text, "%2ih %2im", static_cast<int>(s / 3600), static_cast<int>(s % 3600 / 60));
  else
    std::snprintf(text, sizeof text, "%2id %2ih", static_cast<int>(std::min(s / 86400, 99999LL)),
                  static_cast<int>(s % 86400 / 3600));
  return text;
}

int fopen2(io::CheckedFile& slot, const std::string& path, io::CheckedFile::Mode mode,
           io::CheckedFile::Failures failures) {
  std::string message;
  if (slot.is_open()) {
    message = "fopen2: File is already opened.";
  } else {
    if (slot.open(path, mode, failures)) return -1;
    message = "fopen2: File \"" + path + "\" cannot be opened (error " + std::to_string(slot.error()) + ").";
  }
  if (!output_printing()) end_program();
  qsl_error_exit(message);
  return 0;
}

int fclose2(io::CheckedFile& slot) {
  if (slot.is_open()) {
    // A write that failed is the failure of the file (noted, or told by its owner), not of the
    // slot.
    slot.close();
    return -1;
  }
  if (!output_printing()) end_program();
  qsl_error_exit("fclose2: File is not opened.");
  return 0;
}

void qsl_write_log_files(std::string_view text) {
  QslState& s = q();
  for (io::CheckedFile* f : {&s.log, &s.journal}) {
    if (!f->is_open()) continue;
    if (!f->failed() && !f->write(text)) tell_log_failure(*f);
    if (f == &s.log && f->failed()) {
      std::fwrite(text.data(), 1, text.size(), stderr);
      std::fflush(stderr);
    }
  }
}

void qsl_close_log_files() {
  QslState& s = q();
  for (io::CheckedFile* f : {&s.log, &s.journal}) {
    if (!f->is_open()) continue;
    const bool had_failed = f->failed();
    if (!f->close() && !had_failed) tell_log_failure(*f);
  }
}

namespace {

void log_message_now(const std::string& text) {
  QslState& s = q();
  if (text == s.last_logged_message) return;
  s.last_logged_message = text;
  qsl_write_log_files(text + "\n");
}

}  // namespace

void qsl_log_message(std::string_view text) {
  QslState& s = q();
  const std::string_view shown = trimmed(text);
  if (shown.empty() || !(s.output_flags & kOutLog)) return;
  if (!s.running_command.empty()) {
    s.held_messages.emplace_back(shown);
    return;
  }
  log_message_now(std::string(shown));
}

void qsl_log_held_messages(std::string_view error) {
  std::vector<std::string> held;
  held.swap(q().held_messages);
  for (const std::string& text : held)
    if (error.empty() || error.find(text) == std::string_view::npos) log_message_now(text);
}

void qsl_log_write(std::string_view text) {
  if (output_printing()) write_log_files(first_chars(text, kLineLimit));
}

int qsl_press_enter() {
  write_stdout("Press enter key...");
  std::getchar();
  return 0;
}

int qsl_time_diff(std::string_view from, std::string_view to) {
  auto seconds = [](std::string_view t) {
    int h = 0, m = 0, s = 0;
    std::sscanf(std::string(t).c_str(), "%d:%d:%d", &h, &m, &s);
    return h * 3600 + m * 60 + s;
  };
  int d = seconds(to) - seconds(from);
  return d < 0 ? d + 86400 : d;
}

int qsl_field_int(int& result, std::string_view line, int n) {
  std::string f = field_of(line, n);
  if (f.empty()) return 0;
  result = static_cast<int>(std::strtol(f.c_str(), nullptr, 10));
  return -1;
}

int qsl_field_long(long& result, std::string_view line, int n) {
  std::string f = field_of(line, n);
  if (f.empty()) return 0;
  result = std::strtol(f.c_str(), nullptr, 10);
  return -1;
}

int qsl_field_float(float& result, std::string_view line, int n) {
  std::string f = field_of(line, n);
  if (f.empty()) return 0;
  result = std::strtof(f.c_str(), nullptr);
  return -1;
}

int qsl_field_double(double& result, std::string_view line, int n) {
  std::string f = field_of(line, n);
  if (f.empty()) return 0;
  result = std::strtod(f.c_str(), nullptr);
  return -1;
}

int qsl_field_text(std::string& destination, std::string_view line, int n, char delimiter) {
  std::size_t end = line.find_first_of(std::string_view("\0\r\n", 3));
  if (end != std::string_view::npos) line = line.substr(0, end);
  std::size_t i = 0;
  int index = 0;
  destination.clear();
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    if (++index == n) {
      std::size_t stop = line.find(delimiter, i);
      destination = std::string(line.substr(i, stop == std::string_view::npos ? std::string_view::npos : stop - i));
      break;
    }
    while (i < line.size() && line[i] != ' ') ++i;
  }
  return destination.empty() ? 0 : -1;
}

}  // namespace quelm::qsl
