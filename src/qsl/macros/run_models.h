// The back end of the script command `run_models("<name>")`: one machine calculation started
// by name. The call prepares the shared calculation state (FE control values, the macro
// tables, the batch flag), checks the name against the macro names, runs the calculation's
// reader and keeps the model's basic machine values (coordinate system, pole pairs, slots,
// iron length, force-path radius, skew, parallel windings) across the run.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quelm::qsl {

// The argument frame that `lua_run_models` hands to a calculation: the place of the name in
// the macro tables, the status and the 60-character message.
struct RunCall {
  std::string_view name;  // 15 characters, blank-padded
  int& group;
  int& entry;
  int& status;
  std::string& message;
};

// How a name runs, or nothing in this build (`run` null: "<name> is not available in this
// version").
using CalcRun = void (*)(RunCall& call);

struct RunModelsEntry {
  std::string_view name;
  CalcRun run = nullptr;
};

// The calculation names in the order they are compared.
std::span<const RunModelsEntry> run_models_table();

// `lua_run_models`: status 0 and `result` the most nonlinear passes of one level of the run
// (`max_nlit`), or a non-zero status with the message (60 characters, blank-padded). The name
// counts with its first 15 characters, compared with trailing blanks ignored and case kept.
// A name missing from the macro names gives "Name does not exist ", one that is there but
// names no calculation (`connect_models` too) " Name not found or not correct " with result 0.
void lua_run_models(std::string_view name, int& status, int& result, std::string& message);

// True when the name (its first 15 characters) runs a calculation of this build.
bool run_models_runs(std::string_view name);

}  // namespace quelm::qsl
