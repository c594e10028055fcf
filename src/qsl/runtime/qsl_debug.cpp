#include "qsl/runtime/qsl_debug.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <lua.hpp>
#include <string>
#include <thread>

#include "base/errors.h"
#include "base/work_control.h"
#include "msk/mask_library.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"

namespace quelm::qsl {

namespace {

// Interpreter steps between two looks at a close request of the program.
constexpr int kCloseCheckSteps = 10000;
// The statement of the command d, as a character buffer of this size holds it.
constexpr std::size_t kDisplayStatementSize = 256;
// Slice of a wait between two looks at a close request.
constexpr long long kWaitSliceMs = 100;

QslContext& ctx() { return qsl_state().context; }
bool printing() { return qsl_state().print_switch != 0; }

// A script number as a whole number toward zero, kept within the range of an int.
int whole_number(lua_Number value) {
  const lua_Number t = std::trunc(value);
  if (!(t > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(t < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(t);
}

// Installs `qsl_line_hook` on the thread and on the main state with the events the context
// needs: always the step count (close requests); the lines when a hook may stop at one; every
// step while the script is being left.
void apply_hooks(lua_State* L) {
  QslContext& c = ctx();
  int mask = LUA_MASKCOUNT;
  int count = kCloseCheckSteps;
  if (c.leaving) {
    mask |= LUA_MASKLINE;
    count = 1;
  } else if (c.line_hook != QslLineHook::kBreakpoint || c.breakpoint_line >= 0) {
    mask |= LUA_MASKLINE;
  }
  for (lua_State* thread : {c.L, L})
    if (thread != nullptr) lua_sethook(thread, qsl_line_hook, mask, count);
}

lua_State* waiting_thread() {
  const QslContext& c = ctx();
  return c.hook_record.L != nullptr ? c.hook_record.L : c.L;
}

// Runs the installed command loop. An exception of the program that leaves it is kept for the
// script run (it cannot pass the interpreter) and ends the script.
int run_command_loop(lua_State* L) {
  int end = kLoopEndInput;
  const std::exception_ptr caught = qsl_catch_program_exception([&] {
    const auto& loop = qsl_state().console.command_loop;
    if (loop) end = loop();
  });
  if (!caught) return end;
  ctx().in_debug_mode = false;
  ctx().debug_after_error = false;
  qsl_defer_exception(L, qsl_exception_pending() ? nullptr : caught);
}

// The script waits at the line while the command loop runs; it goes on when the loop ends
// with "resume", else it is left.
void enter_debugger(lua_State* L, int line) {
  if (!qsl_debugger_can_wait()) return;
  QslContext& c = ctx();
  c.in_debug_mode = true;
  c.hook_record = {L, line};
  const int end = run_command_loop(L);
  c.in_debug_mode = false;
  if (end == kLoopResume && !qsl_exception_pending()) return;
  qsl_break_target(L);
}

}  // namespace

void qsl_debug_start_run(lua_State* L) {
  QslContext& c = ctx();
  c.breakpoint_line = -1;
  c.line_hook = QslLineHook::kBreakpoint;
  c.remaining_single_steps = 0;
  c.leaving = false;
  c.hook_record = {};
  apply_hooks(L);
}

void qsl_debug_end_run(lua_State* L) {
  QslContext& c = ctx();
  for (lua_State* thread : {c.L, L})
    if (thread != nullptr) lua_sethook(thread, nullptr, 0, 0);
  c.leaving = false;
  c.line_hook = QslLineHook::kBreakpoint;
  c.breakpoint_line = -1;
  c.hook_record = {};
}

void qsl_break_target(lua_State* L) {
  ctx().leaving = true;
  apply_hooks(L);
  qsl_defer_exception(L, qsl_exception_pending() ? nullptr : std::make_exception_ptr(QslBreak{}));
}

bool qsl_debugger_can_wait() { return msk::msk_get_mode() == msk::kRunInteractive; }

void qsl_line_hook(lua_State* L, lua_Debug* ar) {
  QslContext& c = ctx();
  if (c.leaving) qsl_defer_exception(L, nullptr);
  if (ar->event == LUA_HOOKCOUNT) {
    qsl_check_close_request(L);
    return;
  }
  if (ar->event != LUA_HOOKLINE) return;
  switch (c.line_hook) {
    case QslLineHook::kBreakpoint: qsl_hook_break(L, ar); break;
    case QslLineHook::kEveryLine: qsl_debug_break(L, ar); break;
    case QslLineHook::kSteps: qcl_step_hook(L, ar); break;
  }
}

void qsl_hook_break(lua_State* L, lua_Debug* ar) {
  QslContext& c = ctx();
  const int b = c.breakpoint_line;
  if (b < 0 || (b > 0 && ar->currentline < b)) return;
  qsl_printf("*** Break at line %d\n", ar->currentline);
  c.breakpoint_line = -1;
  // Without a keyboard the script goes on under the breakpoint hook, which has nothing left to
  // stop at.
  if (qsl_debugger_can_wait()) c.line_hook = QslLineHook::kEveryLine;
  apply_hooks(L);
  if (c.in_debug_mode) return;
  enter_debugger(L, ar->currentline);
}

void qsl_debug_break(lua_State* L, lua_Debug* ar) {
  if (ctx().in_debug_mode) return;
  enter_debugger(L, ar->currentline);
}

void qcl_step_hook(lua_State* L, lua_Debug* ar) {
  QslContext& c = ctx();
  if (c.remaining_single_steps-- != 1) return;
  c.line_hook = QslLineHook::kEveryLine;
  apply_hooks(L);
  qsl_debug_break(L, ar);
}

void qsl_debug_after_error(lua_State* L) {
  QslState& s = qsl_state();
  QslContext& c = s.context;
  if ((s.output_flags & kOutConsole) == 0 || c.in_debug_mode || !qsl_debugger_can_wait()) return;
  // The script waits at the line of the outermost level, the one in the script file.
  int line = -1;
  const std::vector<int> levels = qsl_traceback_levels(L, 1);
  lua_Debug ar;
  if (!levels.empty() && lua_getstack(L, levels.back(), &ar) != 0 && lua_getinfo(L, "l", &ar) != 0)
    line = ar.currentline;
  c.in_debug_mode = true;
  c.debug_after_error = true;
  c.hook_record = {L, line};
  while (run_command_loop(L) == kLoopResume && !qsl_exception_pending()) {
    if (printing())
      qsl_output("Can't continue qsl execution after error. Use t to leave debugging mode\n");
  }
  c.in_debug_mode = false;
  c.debug_after_error = false;
}

void qsl_debug_continue() {
  ctx().line_hook = QslLineHook::kBreakpoint;
  apply_hooks(waiting_thread());
}

void qsl_debug_step(int steps) {
  if (steps <= 0) return;
  QslContext& c = ctx();
  c.remaining_single_steps = steps;
  c.line_hook = QslLineHook::kSteps;
  apply_hooks(waiting_thread());
}

void qsl_debug_set_breakpoint(int line) {
  ctx().breakpoint_line = line;
  apply_hooks(waiting_thread());
}

bool qsl_debug_display(std::string_view name) {
  char statement[kDisplayStatementSize];
  const int n = std::snprintf(statement, sizeof statement, "print('%.*s = ',%.*s)",
                              static_cast<int>(name.size()), name.data(),
                              static_cast<int>(name.size()), name.data());
  if (n < 0 || static_cast<std::size_t>(n) >= sizeof statement) return false;
  qsl_do_string(waiting_thread(), statement);
  return true;
}

void qsl_debug_traceback() {
  lua_State* L = waiting_thread();
  if (L == nullptr) return;
  // Called through the interpreter so that level 1 is the waiting script's function.
  lua_pushcfunction(L, qsl_traceback);
  if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
    const char* message = lua_tostring(L, -1);
    qsl_printf("%s\n", message != nullptr ? message : "?");
  }
  lua_pop(L, 1);
}

int qsl_traceback(lua_State* L) {
  int arg = 0;
  lua_State* L1 = L;
  if (lua_type(L, 1) == LUA_TTHREAD) {
    arg = 1;
    L1 = lua_tothread(L, 1);
  }
  int level = L1 == L ? 1 : 0;
  if (lua_isnumber(L, arg + 2)) {
    level = whole_number(lua_tonumber(L, arg + 2));
    lua_remove(L, arg + 2);
  }
  const char* message = lua_tostring(L, arg + 1);
  if (message == nullptr && !lua_isnoneornil(L, arg + 1)) {
    lua_pushvalue(L, arg + 1);
    return 1;
  }
  std::string text = message != nullptr ? std::string(message) + "\n" : std::string();
  text += "stack traceback:";
  for (int l : qsl_traceback_levels(L1, level)) {
    if (l < 0) {
      // The gap is marked in the text only: the lines shown are the levels themselves.
      text += "\n\t...";
      continue;
    }
    lua_Debug ar;
    if (lua_getstack(L1, l, &ar) == 0 || lua_getinfo(L1, "Slnt", &ar) == 0) continue;
    std::string line = std::string(ar.short_src) + ":";
    if (ar.currentline > 0) line += std::to_string(ar.currentline) + ":";
    const std::string_view what = ar.what != nullptr ? ar.what : "";
    if (ar.namewhat != nullptr && *ar.namewhat != '\0' && ar.name != nullptr)
      line += std::string(" in function ") + ar.name;
    else if (what == "main")
      line += " in main chunk";
    else if (what == "C" || ar.istailcall)
      line += " ?";
    else
      line += std::string(" in function <") + ar.short_src + ":" + std::to_string(ar.linedefined) + ">";
    qsl_printf("%s", line.c_str());
    if (printing()) qsl_output("\n");
    text += "\n\t" + line;
  }
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int qsl_skip_lines(std::FILE* file, int n) {
  for (int i = 0; i < n; ++i) {
    int ch = 0;
    while ((ch = std::fgetc(file)) != EOF && ch != '\n') {
    }
    if (ch == EOF) return 0;
  }
  return 1;
}

int qsl_print_next_line(std::FILE* file) {
  char piece[256];
  if (std::fgets(piece, sizeof piece, file) == nullptr) return 0;
  for (;;) {
    const std::size_t length = std::strlen(piece);
    if (printing()) qsl_output(std::string_view(piece, length));
    if (length > 0 && piece[length - 1] == '\n') return 1;
    if (std::fgets(piece, sizeof piece, file) == nullptr) break;
  }
  // The last line of a file without a line end still ends its listing line.
  if (printing()) qsl_output("\n");
  return 1;
}

int qsl_list_lines(const QslHookRecord& record, int first, int end) {
  first = std::max(first, 1);
  if (first == end) return 0;
  std::FILE* file = std::fopen(ctx().running_script_path.c_str(), "r");
  if (file == nullptr) return 0;
  int listed = 0;
  if (qsl_skip_lines(file, first - 1) != 0) {
    for (int i = first; i < end; ++i) {
      const int ch = std::fgetc(file);
      if (ch == EOF) break;
      std::ungetc(ch, file);
      const char marker = i == record.current_line ? '>' : i == ctx().breakpoint_line ? 'B' : '#';
      qsl_printf("%d %c ", i, marker);
      qsl_print_next_line(file);
      ++listed;
    }
  }
  std::fclose(file);
  return listed;
}

int qsl_set_break(lua_State* L) {
  int line = -1;
  if (lua_isnumber(L, 1)) {
    line = whole_number(lua_tonumber(L, 1));
  } else if (lua_type(L, 1) == LUA_TSTRING) {
    const std::string text = lua_tostring(L, 1);
    if (text == "here") line = 0;
    else if (text == "none") line = -1;
    else qsl_arg_error(L, "invalid breakpoint specification string \"" + text + "\"\n");
  } else {
    qsl_arg_error(L, "invalid breakpoint specification string");
  }
  ctx().breakpoint_line = line;
  apply_hooks(L);
  return 0;
}

int qsl_stop(lua_State* L) {
  if (printing()) qsl_output("*** Terminating script execution\n");
  qsl_do_string(L, "save_model(cont)");
  qsl_break_target(L);
}

int qsl_sleep(lua_State* L) {
  const double given = luaL_checknumber(L, 1);
  // A time below 0 is no time to wait.
  qsl_require_nonnegative(L, 1, given);
  const int seconds = whole_number(given);
  if (qsl_get_verbosity(L) > 1) qsl_printf("Sleeping %d seconds...\n", seconds);
  const auto& wait = qsl_state().wait_ms;
  if (wait) wait(seconds * 1000LL);
  return 0;
}

int qsl_debug_enter(lua_State* L) {
  if (!qsl_debugger_can_wait()) return 0;
  if (printing()) qsl_output("*** Entering debug mode (type ? for help)\n");
  ctx().line_hook = QslLineHook::kEveryLine;
  apply_hooks(L);
  return 0;
}

int qsl_debug_enter_mask() {
  const QslContext& c = ctx();
  // Only a script file that runs now is stopped: a hook left on the state would stop whatever
  // script code the program runs next, unattended or not.
  if (c.created && c.L != nullptr && !c.running_script_path.empty()) qsl_debug_enter(c.L);
  return 0;
}

void qsl_wait_ms(long long milliseconds) {
  while (milliseconds > 0 && !close_pending()) {
    const long long slice = std::min(milliseconds, kWaitSliceMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(slice));
    milliseconds -= slice;
  }
}

}  // namespace quelm::qsl
