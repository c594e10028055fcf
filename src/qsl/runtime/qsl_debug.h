// Script debugging: the line hooks that stop a running script (breakpoint, every line, counted
// single steps), the entry into the debugger's command loop and the way back, leaving the
// script (the debugger's t, the script command `stop`), the script commands `set_break`,
// `sleep` and the entries of the table `debug`, and the traceback and line listing of the
// debugger's commands.
//
// A run without a keyboard (run modes -b and -g) never waits: breakpoints print their line and
// the script goes on, `debug.qsl()` and the console after a script error are passed over.
#pragma once

#include <cstdio>
#include <string_view>

#include "qsl/runtime/qsl_state.h"

struct lua_State;
struct lua_Debug;

namespace quelm::qsl {

// Leaving the running script without error. Raised again past the interpreter by the file job
// and caught by the run frame; not one of the program's exception types.
class QslBreak {};

// End codes of the command loop.
inline constexpr int kLoopEndInput = 0;  // the input ended
inline constexpr int kLoopTerminate = 1;  // t
inline constexpr int kLoopResume = 2;     // c, s, s n: the script goes on

// Run start: breakpoint none, breakpoint hook, no steps; the hooks installed on the state.
void qsl_debug_start_run(lua_State* L);
// Run end: the hooks removed, the leaving flag cleared.
void qsl_debug_end_run(lua_State* L);

// Leaves the running script: the run frame ends the run without error (a waiting exception of
// the program is kept instead). Does not return.
[[noreturn]] void qsl_break_target(lua_State* L);

// True when the debugger may wait for the user: a run with a keyboard.
bool qsl_debugger_can_wait();

// The line hooks (Lua hook functions; `qsl_line_hook` is the one installed and dispatches).
void qsl_line_hook(lua_State* L, lua_Debug* ar);
void qsl_hook_break(lua_State* L, lua_Debug* ar);
void qsl_debug_break(lua_State* L, lua_Debug* ar);
void qcl_step_hook(lua_State* L, lua_Debug* ar);

// The console after a script error (output bit 0x40 set, not in debug mode, a keyboard): runs
// the command loop at the script file's line until it ends with another code than "resume".
void qsl_debug_after_error(lua_State* L);

// What the debugger's commands do to a waiting script.
// c: the script runs on to the breakpoint.
void qsl_debug_continue();
// s, s n: the script stops again at the n-th line from here (n above 0).
void qsl_debug_step(int steps);
// b: the breakpoint line.
void qsl_debug_set_breakpoint(int line);
// d: prints "<name> = " and the value of the script expression; false (nothing run) when the
// statement would not fit its 256 characters.
bool qsl_debug_display(std::string_view name);
// T: the traceback of the waiting script.
void qsl_debug_traceback();

// The traceback (as the interpreter's debug.traceback: optional thread, message, level):
// prints one line per level and leaves the text on the stack. Returns 1.
int qsl_traceback(lua_State* L);
// Lists the lines from `first` to `end` (exclusive, counted from 1) of the running script file:
// "<n> <marker> " and the line, the marker ">" for the record's line, "B" for the breakpoint
// line, else "#". Returns the number of lines listed.
int qsl_list_lines(const QslHookRecord& record, int first, int end);
// Reads past n line ends; 0 when the file ends first, else 1.
int qsl_skip_lines(std::FILE* file, int n);
// Outputs the next line of the file in pieces of at most 255 characters; 0 at the end of the file.
int qsl_print_next_line(std::FILE* file);

// Script commands.
int qsl_set_break(lua_State* L);
int qsl_stop(lua_State* L);
int qsl_sleep(lua_State* L);
// debug.qsl(): the script stops at its next line.
int qsl_debug_enter(lua_State* L);
// The mask menu's request for debug mode: as `qsl_debug_enter` while a script file runs.
// Returns 0.
int qsl_debug_enter_mask();

}  // namespace quelm::qsl
