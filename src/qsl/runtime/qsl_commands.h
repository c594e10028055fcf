// Registration of the program's script commands as global functions of the interpreter, and
// the guard around every command: the arguments are checked before the command reads them, a
// waiting close request ends the script before the command starts, and an exception of the
// program that leaves a command becomes a script error at once and is raised again, past the
// interpreter, by the script run.
#pragma once

#include <exception>
#include <lua.hpp>
#include <new>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/work_control.h"

namespace quelm::qsl {

// Registers every script command as a global of the state: those this build has, and the
// others of the command set as functions that stop the script with "<name> is not available
// in this version".
void qsl_register_commands(lua_State* L);
// Pushes such a function for `name` (the name is copied).
void qsl_push_not_available(lua_State* L, const char* name);
// The names of the command set that this build does not have yet.
std::vector<std::string> qsl_unavailable_commands();
// The names of the registered commands, in the order of their table (a function listed under
// two names gives both).
std::vector<std::string> qsl_command_names();

// Keeps the exception for the script run and ends the running script with a script error.
[[noreturn]] void qsl_defer_exception(lua_State* L, std::exception_ptr exception);
// True while an exception waits for the script run; every further command then ends at once.
bool qsl_exception_pending();
// Raises the waiting exception (and forgets it); nothing when none waits.
void qsl_raise_pending_exception();
// Forgets a waiting exception (a new run starts).
void qsl_clear_pending_exception();

// The checks every command's arguments pass before the command reads them: a number that is
// not finite (NaN or an infinity, also as a numeric text or as a field of a table argument)
// raises "<command>(), argument N is not a finite number"; a finite one beyond the largest
// 4-byte real, in which the model keeps its values (it would be kept as an infinity),
// "<command>(), argument N (1e+39) lies beyond the largest 4-byte real (3.40282e+38)".
void qsl_check_arguments(lua_State* L);
// The same checks for the numbers of the table that the field `key` of the table argument
// `arg` holds (a level deeper than qsl_check_arguments looks): "plot(), argument 1, field x
// is not a finite number". Nothing for a field that holds no table.
void qsl_check_field_numbers(lua_State* L, int arg, const char* key);
// Before every command: a close request that is waiting ends the script at once.
void qsl_check_close_request(lua_State* L);
// After a command: every computation that stopped on a limit since the last call is told in a
// warning line ("WARNING: <command>(), <text>", also on standard error in a run without a
// console) and counted for the run. Returns the status of the first, 0 when there was none.
int qsl_report_limit_stops(lua_State* L);
// After a command: the failures its work noted (base/work_control.h: a file it could not write,
// a run its input refused) end it as its error, "<command>(), cannot write pm.BCH: No space left
// on device"; what it said on the message line goes into the log (qsl_log_message).
void qsl_report_failures(lua_State* L);
// A command that the memory it asked for ended: its error, "<command>(), out of memory in the
// field solution, pass 2, solution of the equations" (the stages the work had reached), which a
// script catches like every other. Returns when the exception is of another kind.
void qsl_raise_out_of_memory(lua_State* L, const std::exception_ptr& caught);

// Runs the body. An exception of the program that leaves it is returned (a standard exception
// as a RuntimeException, the memory not had as itself); the interpreter's own errors pass.
template <class Body>
std::exception_ptr qsl_catch_program_exception(Body&& body) {
  try {
    body();
  } catch (const ProgramExit&) {
    return std::current_exception();
  } catch (const CloseRequest&) {
    return std::current_exception();
  } catch (const Exception&) {
    return std::current_exception();
  } catch (const std::bad_alloc&) {
    return std::current_exception();
  } catch (const std::exception& e) {
    return std::make_exception_ptr(RuntimeException(e.what(), __FILE__, __LINE__, "qsl_guarded"));
  }
  return nullptr;
}

// While a command runs, its name (the one it was registered with) is the running command of
// the script state, so that every error raised in it names it; the one before comes back when
// the command ends, also by an error.
class QslCommandScope {
 public:
  explicit QslCommandScope(lua_State* L);
  ~QslCommandScope();
  QslCommandScope(const QslCommandScope&) = delete;
  QslCommandScope& operator=(const QslCommandScope&) = delete;

 private:
  std::string outer_;
};

// A script command function inside the guard.
template <lua_CFunction Command>
int qsl_guarded(lua_State* L) {
  const QslCommandScope scope(L);
  std::exception_ptr caught;
  qsl_check_close_request(L);
  qsl_check_arguments(L);
  if (!qsl_exception_pending()) {
    int results = 0;
    caught = qsl_catch_program_exception([&] {
      results = Command(L);
      qsl_report_limit_stops(L);
      qsl_report_failures(L);
    });
    if (!caught) return results;
    qsl_raise_out_of_memory(L, caught);
  }
  qsl_defer_exception(L, caught);
}

}  // namespace quelm::qsl
