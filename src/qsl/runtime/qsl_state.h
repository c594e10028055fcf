// The records of the script runtime: the one script context (the Lua state and the run state
// around it), the runtime flags, the output routing, the error summary, the script's units and
// the file slots of the log and the journal. Held by the program state; destroying it closes
// the Lua state and every file slot.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/files/checked_file.h"
#include "qsl/airgap/agnp_coefficients.h"
#include "qsl/airgap/evaluation_records.h"
#include "qsl/backends/lua_poc_run.h"

struct lua_State;

namespace quelm::model {
struct ModelDb;
}  // namespace quelm::model

namespace quelm::qsl {

struct QclInterpreter;

// Bits of `QslState::output_flags`: where the runtime's texts go.
inline constexpr unsigned kOutLog = 0x01;          // script log and journal
inline constexpr unsigned kOutStdout = 0x02;       // the program's standard output
inline constexpr unsigned kOutInteractive = 0x08;  // the fatal-error exit may ask; key waits wait
inline constexpr unsigned kOutAnswerLog = 0x10;    // keep an answer log (batch input helpers)
inline constexpr unsigned kOutBatch = 0x20;        // batch: no key waits, answers from the batch file
inline constexpr unsigned kOutConsole = 0x40;      // the command-line console is open

// The line hook a running script has: stop at the breakpoint line, stop at every line, or
// count single steps down and stop when they run out.
enum class QslLineHook { kBreakpoint, kEveryLine, kSteps };

// Where a stopped script waits: the thread and its current line (-1 when unknown).
struct QslHookRecord {
  lua_State* L = nullptr;
  int current_line = -1;
};

// The one script context.
struct QslContext {
  bool created = false;
  lua_State* L = nullptr;  // owned; closed on destruction
  // The pick distance `max_dist` when the context was created.
  float saved_pick_distance = 0.0f;
  std::int64_t start_time = 0;
  std::int64_t stop_time = 0;
  bool in_debug_mode = false;
  bool debug_after_error = false;
  // Path of the script file being run; empty outside a file run.
  std::string running_script_path;
  int remaining_single_steps = 0;
  int breakpoint_line = -1;  // above 0 a line, 0 the next line, -1 none
  QslLineHook line_hook = QslLineHook::kBreakpoint;
  // The line where the script waits while the debugger runs.
  QslHookRecord hook_record;
  // Set when the running script is being left (the debugger's t, `stop`): from then on every
  // step of the script ends it, also past a `pcall` of the script.
  bool leaving = false;
};

// What the runtime needs of the command-line console, installed by the console when it exists.
// The defaults use the command-line console (qsl/qcl: its screen of the program's terminal,
// the line editor and the printing) and the runtime's own debugger loop (qsl_debug_console.h).
struct QslConsoleIo {
  // Shows the prompt and reads one line (without its line end); none at the end of the input.
  std::function<std::optional<std::string>(std::string_view prompt)> read_line;
  // Writes a text on the console (line ends as "\n"); every text of the runtime while the
  // console is open (output bit 0x40), and the debugger's own answers.
  std::function<void(std::string_view text)> print;
  // The command loop for a stopped script. Returns its end code: 2 when the script is to go on
  // (a continue or step command), anything else leaves the script.
  std::function<int()> command_loop;
};
QslConsoleIo qsl_default_console_io();
// Waits the milliseconds, waking early for a close request of the program.
void qsl_wait_ms(long long milliseconds);

// A file slot of the runtime: empty (null) or an open file.
using FileSlot = std::FILE*;

struct QslState {
  QslState() = default;
  ~QslState();
  QslState(const QslState&) = delete;
  QslState& operator=(const QslState&) = delete;

  QslContext context;

  // Runtime flags.
  unsigned char print_switch = 255;  // 255 prints, 0 keeps the runtime quiet
  int error_flag = 0;                // 1 after a failed run
  int exit_request = 0;              // 1 asks the program to end after the run
  int model_open = 0;                // set while a model file is open through the model commands
  // Set by `state_of_problem` with a type: the problem type the script chose outlives its run.
  int problem_type_chosen = 0;
  // The model-opened flags of the program: both set when a script command started or loaded a
  // model, both cleared when the script closes it and by the final save; not reset with the
  // context. The first lets the final save and the main routine's script end close a model
  // that has no file name (DXF capture); the second keeps the input file stage from drawing
  // such a model again.
  int script_model_flag = 0;
  int script_view_flag = 0;
  std::string build_date;            // "%s, %s" of the build date and time

  unsigned output_flags = 0;
  // The console of the debugger and of the command line (see QslConsoleIo).
  QslConsoleIo console = qsl_default_console_io();
  // The terminal screen of the command-line console; -1 until its first use.
  int console_screen = -1;
  // Waits the given milliseconds (the script command `sleep`).
  std::function<void(long long milliseconds)> wait_ms = qsl_wait_ms;
  // Summary of the last failed run, at most 254 characters, beginning "QSL-ERROR: ".
  std::string error_summary;
  // The error of the last failed run as its one-line report builds it: the reason (the
  // command's text or the interpreter's message) and the place (script and line) if known.
  std::string error_reason;
  std::string error_place;
  // The error value of the last script error a command reported (its message, as the log
  // shows it): the run end and the command line do not report such an error a second time.
  std::string reported_error;
  // The name of the script command that runs (the innermost one), empty between commands: the
  // errors raised while it runs name it.
  std::string running_command;
  // The texts of the message line that commands wrote and the log has not taken yet, and the
  // text it took last (see qsl_log_message).
  std::vector<std::string> held_messages;
  std::string last_logged_message;
  // Metres per script length unit.
  double unit_of_length = 0.001;
  // Reference node distance of the node-chain commands (script units).
  double node_distance = 1.0;
  // Key of the winding the winding commands use when given none; 0 = none.
  int current_winding_key = 0;

  // What the model-building commands remember for the whole run (a new context keeps them):
  // the end point of the last straight chain (script units, unscaled), the current subregion
  // and the turns of the last new branch.
  double last_chain_end_x = 0.0;
  double last_chain_end_y = 0.0;
  struct CurrentSubregion {
    int colour = 0;
    int selection_key = 0;  // 46 (the full stop) makes the selection do nothing
    int key = 0;            // 0 asks the selection for a new subregion
    std::string name;       // at most 16 characters
  } current_subregion;
  int current_branch_turns = 0;
  // The script-stepped multi-position run of `read_poc_file` and `update_curr_pos`.
  ScriptPositionRun script_run;

  // Log "QUELM-QSL.log", journal "QUELM-QSL.jrn", and the observation file of the
  // demagnetisation evaluation that the script start closes after every run.
  io::CheckedFile log;
  io::CheckedFile journal;
  // The name of the log this run writes (empty before it is opened): kLogName, or a log of its
  // own while another run in the folder holds that one.
  std::string log_name;
  io::CheckedFile demag_obs_file;
  // The batch answer file and the answer log of the batch input helpers (opened by no routine
  // of the program; a caller that wants batch answers opens them).
  FileSlot batch_file = nullptr;
  io::CheckedFile answer_log;

  // The script file chosen in the file selection menu (at most 1023 characters); empty when none.
  std::string script_file_name;

  // The directory that `set_dir` keeps for `load_model`; none until the first `set_dir`.
  std::optional<std::string> script_directory;

  // The database as the running chain command found it, put back when a table had no room for
  // its chains; made at the first chain command and kept, so that a copy costs what the model
  // holds.
  std::shared_ptr<model::ModelDb> chain_undo;

  // True when the last run failed (whatever `exit_on_error` made of the flags).
  bool last_run_failed = false;
  // Computations of the last run that kept a result although they stopped on a limit (a pass
  // or level limit) before their goal; a batch run with any ends with a non-zero status.
  int limit_stops = 0;
  // Calculations of the last run that `run_models` started and that failed (a warning to the
  // script, which tests the result); a batch run with any ends with a non-zero status.
  int failed_calcs = 0;

  // `se_curve_text`: per superelement key (1..4000; slot 0 unused) the 40-character text of the
  // magnetisation curve attached to it, as `QLM_Get_MCName` left it (zero bytes at the start).
  std::vector<std::array<char, 40>> se_curve_text = std::vector<std::array<char, 40>>(4001);

  // An exception of the program that a script command raised; the command turned it into a
  // script error, and the file job raises it again once the interpreter has unwound.
  std::exception_ptr pending_exception;

  // The command-line interpreter: the chain of running instances (loops and command files, the
  // outermost and the innermost), the debug level of the command `debug` (above 0 the help
  // shows hidden entries and prototypes, not 0 makes construction commands redraw), and the
  // subregion name that def_new_subreg remembers for def_subreg and def_new_wdg (at most 256
  // characters), and the command files being run, outermost first (their full paths).
  struct Qcl {
    QclInterpreter* first = nullptr;
    QclInterpreter* last = nullptr;
    int debug_level = 0;
    std::string name_buffer;
    std::vector<std::string> running_files;
  } qcl;

  // The air-gap coefficient set of the node-potential evaluation (`evalBNP_fourcoeff`); zero
  // until the first successful fit.
  AgnpCoefficients agnp_coefficients;
  // The result file, point and method of the stepwise air-gap evaluation.
  AgnpStepFile agnp_step;
  // The force along the air path and the demagnetisation observation over positions.
  CalcfrParam calcfr;
  DemagObservation demag;
};

// The runtime's records in the program state.
QslState& qsl_state();

}  // namespace quelm::qsl
