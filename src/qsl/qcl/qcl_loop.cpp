#include "qsl/qcl/qcl_loop.h"

#include "qsl/qcl/qcl_line_editor.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/text_helpers.h"
#include "base/version.h"
#include "io/files/file_units.h"
#include "io/files/text_lines.h"
#include "qsl/qcl/qcl_line_editor.h"
#include "qsl/qcl/qcl_parser.h"
#include "qsl/qcl/qcl_types.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_debug.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

// Appends an instance to the chain of running instances and removes it again on the way
// out (also when an exception passes); the outermost loop owns the console output bit.
class ChainLink {
 public:
  ChainLink(QclInterpreter& rec, bool console_loop) : rec_(rec), console_loop_(console_loop) {
    auto& chain = qsl_state().qcl;
    rec.outer = chain.last;
    if (chain.last) chain.last->inner = &rec;
    if (!chain.first) chain.first = &rec;
    chain.last = &rec;
    if (console_loop) {
      owns_bit_ = (qsl_state().output_flags & kOutConsole) == 0;
      qsl_state().output_flags |= kOutConsole;
    }
  }
  ~ChainLink() {
    auto& chain = qsl_state().qcl;
    if (rec_.outer) rec_.outer->inner = nullptr;
    chain.last = rec_.outer;
    if (chain.first == &rec_) chain.first = nullptr;
    if (console_loop_ && owns_bit_) qsl_state().output_flags &= ~kOutConsole;
  }
  ChainLink(const ChainLink&) = delete;
  ChainLink& operator=(const ChainLink&) = delete;

 private:
  QclInterpreter& rec_;
  bool console_loop_;
  bool owns_bit_ = false;
};

// Executes the parsed items; a command failure is reported and the caller goes on. False after
// a failure.
bool execute_reporting(QclInterpreter& rec) {
  bool done = true;
  try {
    qcl_execute_all(rec);
  } catch (const CommandException& e) {
    char text[1200];
    std::snprintf(text, sizeof text, "Error: %s: %s\n", e.type().c_str(), e.message().c_str());
    qcl_out(text);
    done = false;
  }
  qcl_clear_items(rec);
  return done;
}

// The tab key of the line editor completes a command name against the running instance.
void bind_completion() {
  for (const QclKeyBinding& b : qcl_line_editor().key_handlers)
    if (b.key == kQclKeyTab) return;
  qcl_add_key_handler(kQclKeyTab, [](QclEditLine& line, void*) {
    QclInterpreter* rec = qsl_state().qcl.last;
    return rec != nullptr && qcl_complete(line.text, line.pos, *rec);
  });
}

bool blank(const std::string& line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f') return false;
  return true;
}

}  // namespace

int qcl_run() {
  QslState& s = qsl_state();
  bind_completion();
  QclInterpreter rec;
  ChainLink link(rec, true);
  int last_listed = -1;
  bool complete = true;
  while (rec.end_code == kQclGoOn && !qsl_exception_pending()) {
    std::string prompt = rec.mode == 2 ? "QSL $ " : "QCL $ ";
    if (complete && s.context.in_debug_mode) {
      const int line = s.context.hook_record.current_line;
      if (line != last_listed) {
        qsl_list_lines(s.context.hook_record, line, line + 1);
        last_listed = line;
      }
      char text[64];
      std::snprintf(text, sizeof text, "Line %d $ ", last_listed < 0 ? 0 : last_listed);
      prompt = text;
    }
    if (!s.console.read_line) break;
    const std::optional<std::string> line = s.console.read_line(prompt);
    if (!line) break;
    // Every line goes into the history, an empty one and a repeated one too.
    qcl_history_add(*line);
    complete = qcl_parse_line(rec, *line);
    if (rec.dropped_length != 0) qcl_out("Error: " + qcl_dropped_text(rec, "the line") + "\n");
    if (complete) execute_reporting(rec);
  }
  return rec.end_code;
}

int exec_qcl_file(const std::string& path, std::string& message) {
  message.clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) QUELM_THROW(qsl::FileNotFoundException, path);
  // A file that runs itself, directly or through another, would not end (two such lines
  // double the work at every level).
  std::error_code ec;
  std::string full = std::filesystem::weakly_canonical(path, ec).string();
  if (ec) full = path;
  std::vector<std::string>& running = qsl_state().qcl.running_files;
  if (std::find(running.begin(), running.end(), full) != running.end())
    QUELM_THROW(qsl::FileInUseException,
                path + " is running already: a command file does not run itself");
  running.push_back(full);
  struct Running {
    std::vector<std::string>& files;
    ~Running() { files.pop_back(); }
  } running_guard{running};
  QclInterpreter rec;
  ChainLink link(rec, false);
  bool complete = true;
  // The lines go through the bound of every text read: a line of endless bytes (a link to
  // /dev/zero) or a file beyond the largest is refused, and so is a line holding a NUL byte
  // (the names and messages the commands pass on would end at it). A refused line ends the
  // file as a failure at that line.
  io::TextLines lines(file, path);
  std::string line, refused;
  // The commands that failed and the line of the first.
  int failed = 0, first_failed = 0;
  while (true) {
    if (!lines.next(line)) {
      refused = lines.fault();
      if (!refused.empty() && failed++ == 0) first_failed = static_cast<int>(lines.number()) + 1;
      break;
    }
    if (line.find('\0') != std::string::npos) {
      refused = io::file_line_text(path, lines.number()) + " holds a NUL byte: not a text file";
      if (failed++ == 0) first_failed = static_cast<int>(lines.number());
      break;
    }
    if (complete && blank(line)) continue;
    qcl_out("+ " + line + "\n");
    complete = qcl_parse_line(rec, line);
    if (rec.dropped_length != 0) {
      qcl_out("Error: " + qcl_dropped_text(rec, io::file_line_text(path, lines.number())) + "\n");
      if (failed++ == 0) first_failed = static_cast<int>(lines.number());
    }
    if (complete && !execute_reporting(rec) && failed++ == 0)
      first_failed = static_cast<int>(lines.number());
    if (rec.end_code != kQclGoOn) break;
  }
  if (!refused.empty()) qcl_out("Error: " + refused + "\n");
  if (failed > 0)
    message = std::to_string(failed) + (failed == 1 ? " command" : " commands") + " of " + path +
              " failed, the first at line " + std::to_string(first_failed);
  return failed;
}

void qcl_banner() {
  const std::string version(trimmed(get_version_string(60)));
  qcl_box_line(1, 68);
  qcl_box_line(2, 68);
  char line[128];
  std::snprintf(line, sizeof line, " **** QCL ****                  QUELM %27s ", version.c_str());
  qsl_print(line);
  qcl_box_line(3, 68);
  qcl_box_line(2, 68);
  qsl_print(" Command Line Interpreter                                         ");
  qcl_box_line(3, 68);
  qcl_box_line(4, 68);
  qcl_out("Type 't' to terminate command line mode and '?' for help.\n\n");
}

int qcl_enter() {
  // A run without a keyboard never waits at a command line.
  if (!qsl_debugger_can_wait()) return 0;
  qcl_out("\033[2J\033[H");
  // The banner's box goes through the runtime output, which reaches the console while the
  // console bit is set.
  const bool had_bit = (qsl_state().output_flags & kOutConsole) != 0;
  qsl_state().output_flags |= kOutConsole;
  qcl_banner();
  if (!had_bit) qsl_state().output_flags &= ~kOutConsole;
  qcl_run();
  qcl_out("# terminate command line mode\n");
  return 0;
}

void qcl_notices() {
  qcl_out("\033[2J\033[H");
  qcl_out(
      "Notices of the libraries used by this program\n\n"
      "\033[1mEigen\033[0m, the linear algebra library, is used under the Mozilla Public License\n"
      "Version 2.0. A copy of the licence is at https://mozilla.org/MPL/2.0/ and the library's\n"
      "source at https://eigen.tuxfamily.org.\n\n"
      "\033[1mLua\033[0m, the language interpreter, is used under the MIT license.\n"
      "Copyright (C) 1994-2020 Lua.org, PUC-Rio.\n\n"
      "<RET> \n");
  const auto& read_line = qsl_state().console.read_line;
  if (read_line) read_line("");
}

}  // namespace quelm::qsl
