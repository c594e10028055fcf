// What the benchmarks of the motor menu's dialogues share: the lines of an input log as the
// program records them, and the dialogue's run: the solved bench/models/spm12_sized.qsl saved,
// the log played by the program in batch (-b) on it, timed.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <string>
#include <vector>

#include "app/program_entry.h"
#include "base/program_state.h"
#include "model/db/db_nodes.h"
#include "qsl/runtime/qsl_run.h"
#include "script_steps.h"

namespace quelm::bench {

// One recorded line.
inline std::string log_line(const std::string& text) { return text + "\n"; }

// A real field of a mask as a log records its value.
inline std::string log_field(const char* name, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "  %-6s%12.4E <RETURN>    0\n", name, value);
  return std::string(text);
}

// The file box with the working folder and the name `name`.
inline std::string log_file(const char* name) {
  return "  INPDIR ./                                       <RETURN>    0\n"
         "  OUTDIR ./                                       <RETURN>    0\n"
         "  FILNAM " + std::string(name) + std::string(256 - std::strlen(name), ' ') +
         "<RETURN>    0\n";
}

// No to a question of MFYESNO.
inline std::string log_no() {
  return "MFYESNO 21 22  1 80\n  . YN            1 <RETURN>    0\n";
}

// The start of a dialogue's log: the saved model spm12_sized opened from the main menu, the
// field stage, its motor menu and there item `item`.
inline std::string log_motor_menu_item(int item) {
  char chosen[40];
  std::snprintf(chosen, sizeof chosen, "  . MENUE: %2d <RETURN> ", item);
  return log_line("MFMENU  1 22  1 80") + log_line("  MENUE:  1 <RETURN> ") +
         log_line("  MENUE:  5 <RETURN> ") + log_file("spm12_sized") +
         log_line("  MENUE: 14 <RETURN> ") + log_line("  MENUE:  3 <RETURN> ") +
         log_line("MF_MOTOR  2 19 20 57") + log_line(chosen);
}

// The current-shape file bench.poc chosen in the file box, Yes to its question.
inline std::string log_current_file() {
  return log_line("  MENUE:  5 <RETURN> ") + log_file("bench") +
         log_line("MFYESNO 21 22  1 80") + log_line("  . YN            2 <RETURN>    0");
}

// The operating-data mask of the identifications: its fifteen values VAL_1 .. VAL_15 and the
// speed, then No to the next `questions` questions.
inline std::string log_operating_data(const double (&values)[15], int questions) {
  std::string log;
  for (int k = 0; k < 15; ++k)
    log += log_field(("VAL_" + std::to_string(k + 1)).c_str(), values[k]);
  log += log_field("GENNUT", 1000.0);
  for (int k = 0; k < questions; ++k) log += log_no();
  return log;
}

// The end of a dialogue's log: back in the motor menu, RETURN, the field stage's EXIT and the
// main menu's EXIT without saving.
inline std::string log_leave_motor_menu() {
  return log_line("MF_MOTOR  2 19 20 57") + log_line("  . MENUE: 15 <RETURN> ") +
         log_line("  MENUE:  7 <RETURN> ") + log_line("  MENUE: 17 <RETURN> ") +
         log_line("MFYESNO 21 22  1 80") + log_line("  . YNCANC        1 <RETURN>    1");
}

// The spm12 machine at `spacing_micro`, `settings` run, saved as spm12_sized and closed; then
// `log` written to bench.MLO and played by the program in batch from a fresh state, the wall
// time of that run in `seconds`, the node count in `nodes`. False, with the benchmark skipped,
// when a step fails or the dialogue's result file spm12_sized_001.BCH is missing; call it with
// the timing paused (it resumes it only for the program's run).
inline bool replay_spm12_dialog(benchmark::State& st, long spacing_micro, const char* settings,
                                const std::string& log, double& seconds, int& nodes) {
  for (const char* old : {"spm12_sized_001.BCH", "bench.MLO"}) std::filesystem::remove(old);
  lua_State* L = solved_spm12(st, spacing_micro, settings);
  if (L == nullptr) return false;
  nodes = model::get_numnd();
  if (luaL_dostring(L, "save_model('close')") != LUA_OK) {
    st.SkipWithError(lua_tostring(L, -1));
    return false;
  }
  qsl::qsl_log_close();
  std::ofstream("bench.MLO") << log;
  reset_state();
  std::vector<std::string> args = {"quelm", "-b", "bench.MLO"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  st.ResumeTiming();
  const auto t0 = std::chrono::steady_clock::now();
  const int status = wqmain(static_cast<int>(args.size()), argv.data());
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  st.PauseTiming();
  if (status != 0 || !std::filesystem::exists("spm12_sized_001.BCH")) {
    st.SkipWithError("the dialogue failed; see the temporary folder");
    return false;
  }
  return true;
}

}  // namespace quelm::bench
