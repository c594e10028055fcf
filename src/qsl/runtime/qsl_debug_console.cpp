#include "qsl/runtime/qsl_debug_console.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "qsl/qcl/qcl_console.h"
#include "qsl/qcl/qcl_line_editor.h"
#include "qsl/runtime/qsl_debug.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

// Lines the command l shows before and after the current one.
constexpr int kListBefore = 5;
constexpr int kListAfter = 10;

enum class ParamType { kInt, kText };

struct Param {
  ParamType type = ParamType::kInt;
  const char* name = "";
};

using Args = std::vector<std::string>;

// One command of the loop: the short name, its help text (a leading "*" keeps it out of the
// help list), the parameters, whether it needs a waiting script (D) and whether it is refused
// after a script error (E), and what it does (returns the end code, 0 to go on).
struct DebugCommand {
  const char* name;
  const char* help;
  int param_count;
  Param params[2];
  bool debug_only;
  bool not_after_error;
  int (*run)(const Args& args);
};

void console_print(std::string_view text) {
  const auto& print = qsl_state().console.print;
  if (print) print(text);
}

// A whole number of digits only that fits an int (as the command line reads an int).
bool read_int(const std::string& token, int& value) {
  if (token.empty() || token.size() > 9) return false;
  value = 0;
  for (char ch : token) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
  }
  return true;
}

int arg_int(const std::string& token) {
  int value = 0;
  read_int(token, value);
  return value;
}

int current_line() { return qsl_state().context.hook_record.current_line; }

int cmd_terminate(const Args&) { return kLoopTerminate; }

int cmd_continue(const Args&) {
  qsl_debug_continue();
  return kLoopResume;
}

int cmd_step(const Args&) {
  qsl_debug_step(1);
  return kLoopResume;
}

int cmd_multistep(const Args& args) {
  const int steps = arg_int(args[0]);
  if (steps == 0) return 0;
  qsl_debug_step(steps);
  return kLoopResume;
}

int cmd_traceback(const Args&) {
  qsl_debug_traceback();
  return 0;
}

int cmd_breakpoint(const Args& args) {
  qsl_debug_set_breakpoint(arg_int(args[0]));
  return 0;
}

int cmd_display(const Args& args) {
  if (!qsl_debug_display(args[0]))
    console_print("Error: CommandInvalidArgumentsException: Variable name too long.\n");
  return 0;
}

void list_around(int before, int after) {
  const QslHookRecord& record = qsl_state().context.hook_record;
  // Both ends are shown: the listing's end line is exclusive.
  qsl_list_lines(record, record.current_line - before, record.current_line + after + 1);
}

int cmd_lines(const Args&) {
  list_around(kListBefore, kListAfter);
  return 0;
}

int cmd_lines_around(const Args& args) {
  list_around(arg_int(args[0]), arg_int(args[1]));
  return 0;
}

int cmd_help(const Args&);
int cmd_help_details(const Args& args);

constexpr DebugCommand kCommands[] = {
    {"t", "Terminate current QCL instance", 0, {}, false, false, cmd_terminate},
    {"c", "Continue qsl code execution", 0, {}, true, true, cmd_continue},
    {"s", "Next qsl code step", 0, {}, true, true, cmd_step},
    {"s", "*Next n qsl code step", 1, {{ParamType::kInt, "n"}}, true, true, cmd_multistep},
    {"T", "Traceback", 0, {}, true, false, cmd_traceback},
    {"b", "Sets a Breakpoint at line", 1, {{ParamType::kInt, "line"}}, true, true, cmd_breakpoint},
    {"d", "Displays a variable", 1, {{ParamType::kText, "var"}}, true, false, cmd_display},
    {"l", "*Show some code arround current line", 0, {}, true, false, cmd_lines},
    {"l", "Show some code arround current line", 2,
     {{ParamType::kInt, "before"}, {ParamType::kInt, "after"}}, true, false, cmd_lines_around},
    {"?", "Help, shows a list of all commands", 0, {}, false, false, cmd_help},
    {"?", "*Help, shows command informations", 1, {{ParamType::kText, "command"}}, false, false,
     cmd_help_details},
};

bool available(const DebugCommand& command) {
  const QslContext& c = qsl_state().context;
  if (command.debug_only && !c.in_debug_mode) return false;
  return !(command.not_after_error && c.debug_after_error);
}

int cmd_help(const Args&) {
  console_print("Help. Type \"? [command]\" to view more details about a command.\n\nCommands:\n\n");
  for (const DebugCommand& command : kCommands) {
    const std::string_view help = command.help;
    if (!available(command) || help.size() < 2 || help.front() == '*') continue;
    char line[256];
    std::snprintf(line, sizeof line, "  %-15s %s\n", command.name, command.help);
    console_print(line);
  }
  console_print("\n");
  return 0;
}

int cmd_help_details(const Args& args) {
  console_print("Help. Details of command \"" + args[0] + "\":\n\n");
  bool found = false;
  for (const DebugCommand& command : kCommands) {
    if (!available(command) || args[0] != command.name) continue;
    found = true;
    console_print(std::string(command.help) + "\n");
    // None of these parameters has a help text of its own: only the heading is shown.
    if (command.param_count > 0) console_print("\nArguments:\n\n");
    console_print("\n\n");
  }
  if (!found) console_print("Command not found\n");
  return 0;
}

bool arguments_fit(const DebugCommand& command, const Args& args) {
  if (static_cast<std::size_t>(command.param_count) != args.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    int value = 0;
    if (command.params[i].type == ParamType::kInt && !read_int(args[i], value)) return false;
  }
  return true;
}

// Runs one command (name and arguments separated by blanks); returns its end code.
int execute_command(std::string_view text) {
  Args words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  if (words.empty()) return 0;
  const std::string name = words.front();
  const Args args(words.begin() + 1, words.end());
  bool known = false;
  for (const DebugCommand& command : kCommands) {
    if (!available(command) || name != command.name) continue;
    known = true;
    if (arguments_fit(command, args)) return command.run(args);
  }
  console_print(known ? "Error: CommandInvalidArgumentsException: Invalid arguments.\n"
                      : "Error: CommandNotFoundException: This command doesn't exist.\n");
  return 0;
}

// Runs the commands of a line in order; the end code is the last one set.
int execute_line(std::string_view line) {
  const std::size_t comment = line.find('#');
  if (comment != std::string_view::npos) line = line.substr(0, comment);
  int end_code = 0;
  while (!line.empty()) {
    const std::size_t semicolon = line.find(';');
    const int code = execute_command(line.substr(0, semicolon));
    if (code != 0) end_code = code;
    if (semicolon == std::string_view::npos || qsl_exception_pending()) break;
    line = line.substr(semicolon + 1);
  }
  return end_code;
}

// Keeps the console output bit for the loop's time, unless an outer console has set it.
class ConsoleBit {
 public:
  ConsoleBit() : owner_((qsl_state().output_flags & kOutConsole) == 0) {
    qsl_state().output_flags |= kOutConsole;
  }
  ~ConsoleBit() {
    if (owner_) qsl_state().output_flags &= ~kOutConsole;
  }
  ConsoleBit(const ConsoleBit&) = delete;
  ConsoleBit& operator=(const ConsoleBit&) = delete;

 private:
  bool owner_;
};

}  // namespace

int qsl_debug_console_run() {
  ConsoleBit console_bit;
  QslState& s = qsl_state();
  int last_listed = -1;
  int end_code = 0;
  while (end_code == 0 && !qsl_exception_pending()) {
    std::string prompt = "QCL $ ";
    if (s.context.in_debug_mode) {
      const int line = current_line();
      if (line != last_listed) {
        qsl_list_lines(s.context.hook_record, line, line + 1);
        last_listed = line;
      }
      prompt = "Line " + std::to_string(std::max(last_listed, 0)) + " $ ";
    }
    if (!s.console.read_line) break;
    const std::optional<std::string> line = s.console.read_line(prompt);
    if (!line) break;
    end_code = execute_line(*line);
  }
  return end_code;
}

QslConsoleIo qsl_default_console_io() {
  return {qcl_console_read_line, qcl_print_text, qsl_debug_console_run};
}

}  // namespace quelm::qsl
