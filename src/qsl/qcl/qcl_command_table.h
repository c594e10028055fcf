// The command table of the command line: exactly 100 entries in a fixed order (the entry
// search, the completion and the help follow it; at equal matching cost the earlier entry
// wins), each with its short name, the long name the prototype help shows, result type, help
// text, parameters, entry function and availability flags; and the help commands.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "qsl/qcl/qcl_types.h"

namespace quelm::qsl {

struct QclInterpreter;

// What an entry function answers: status 0 when its work went, else the status of the routine
// it called and that routine's message (trailing blanks and newlines are dropped).
struct QclStatus {
  int status = 0;
  std::string message;
};

// An entry function: receives the arguments converted to the parameters' types, writes the
// result (its type is set by the executor), may set the end code of the calling instance and
// answers its status.
using QclEntryFn = QclStatus (*)(QclValue& result, std::vector<QclValue>& args,
                                 QclInterpreter& rec);

struct QclCommand {
  const char* name;
  const char* long_name;
  std::int32_t result;
  const char* help;  // a leading "*" keeps the entry out of the help list below debug level 1
  std::span<const QclArgSpec> params;
  QclEntryFn run;
  const char* details;   // only clr has one
  bool debug_only;       // only while a script waits in debug mode
  bool not_after_error;  // not while the debug mode was entered after a script error
};

// The table.
std::span<const QclCommand> qcl_commands();
// Runs an entry on its converted arguments: the one road from the table to its entry functions.
// A status other than 0 raises CommandFailedException with "<name>(), <message>", which the
// loop and the command files report as "Error: CommandFailedException: ...", so that no entry
// can pass a failure over.
void qcl_run_entry(const QclCommand& command, QclValue& result, std::vector<QclValue>& args,
                   QclInterpreter& rec);
// Whether an entry may be used now (its flags against the script context's debug state).
bool qcl_available(const QclCommand& command);
// Calls the function for each available entry in table order while it returns true.
void qcl_for_each_command(const std::function<bool(const QclCommand&)>& function);
// Whether an available entry has this short name.
bool qcl_is_command_name(std::string_view name);

// The help list and the help details of the entries named `name`, as printed.
std::string qcl_help_text();
std::string qcl_help_details_text(std::string_view name);

}  // namespace quelm::qsl
