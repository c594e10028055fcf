// What long work asks of, and tells to, the layers that started it.
//
// Close requests: a terminating signal is only recorded by its handler; the program acts on it
// on its main thread. Long loops (the passes of a field solution, the element loops of the
// assembly, meshing) call `safe_point()`, which unwinds the work in hand with `CloseRequest`
// when a close request waits, so that the program can save the model and end within moments
// instead of after the whole calculation. The query is installed by the program's entry.
//
// Stages: long work names what it is doing (`WorkStage`), so that an exception that ends it (the
// memory not had) is told with the stage it left: "out of memory in the field solution, pass 3,
// solution of the equations".
//
// Failures: work that fails where its caller cannot see it (a file that could not be written, a
// run that its input refused after it began) notes the failure here; the layer that started the
// work tells it. A script command ends with the failures of its work as its error (a script may
// catch it); the menus show them on the message line; a run that kept a failure it did not hand
// to a script ends with a non-zero status.
//
// Ctrl-C: while a model is open, Ctrl-C only raises `break_flag`, which long loops poll and
// clear. The interrupt handler only leaves a note; the reader installed with the handler
// takes it (in the program's own course, never in the handler) when the flag is read.
//
// Limit stops: a computation that ends on a limit before it reached its goal (the pass limit of
// a nonlinear solution, the level limit of a refinement) keeps its result and notes the stop
// here; the layer that started it tells the user and reports the status.
#pragma once

#include <array>
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

namespace quelm {

// Thrown at a safe point when a close request waits. It is not one of the program's exception
// types, so that no handler of those keeps it on its way to the program's close road.
class CloseRequest {};

// One computation that stopped on a limit: its status code and the text that says so.
struct LimitStop {
  int status = 0;
  std::string text;
};

// A failure of work for the layer that started it; `told` when the work said it on the message
// line itself.
struct WorkFailure {
  std::string text;
  bool told = false;
};

struct WorkControl {
  bool (*close_pending)() = nullptr;  // installed by the entry; none: no close request ever
  std::vector<LimitStop> limit_stops;  // noted and not yet taken
  // What a close request interrupted and put back before the save ("the field solution"),
  // for the close road's report; empty when nothing was.
  std::string interrupted;
  // The new file a save is writing beside its target, read by the signal handler that ends
  // the run at once (`saving` 1 while `saving_file` holds a whole name).
  std::array<char, 4096> saving_file{};
  volatile std::sig_atomic_t saving = 0;
  // The stages of the work in hand, outermost first, and those an exception left (empty when
  // none did since the last `take_failed_stage`).
  std::vector<std::string> stages;
  std::string failed_stage;
  std::vector<WorkFailure> failures;  // noted and not yet taken
  int failures_kept = 0;              // failures the run kept: its status is not 0
  int break_flag = 0;  // 1 after Ctrl-C, taken from the interrupt's note (never the handler)
  // Takes a noted interrupt, which raises `break_flag` (installed with the interrupt handler).
  bool (*take_interrupt)() = nullptr;
};

// A stage of long work for the life of the scope. An exception that leaves the innermost stage
// notes the stages it leaves, outermost first, separated by ", ".
class WorkStage {
 public:
  explicit WorkStage(std::string name);
  ~WorkStage();
  WorkStage(const WorkStage&) = delete;
  WorkStage& operator=(const WorkStage&) = delete;

 private:
  int uncaught_;
};

// The stages the last exception left, and forgets them.
std::string take_failed_stage();

// Installs the query that tells whether a close request waits.
void install_close_query(bool (*query)());
// Whether a close request waits.
bool close_pending();
// At a safe point of a long loop: throws CloseRequest when a close request waits.
void safe_point();

// Work that a close request unwound at a safe point and that put the model back as it was
// before it notes so here, for the close road: `what` names it ("the field solution").
void note_interrupted(std::string_view what);
// The note, and forgets it.
std::string take_interrupted();

// A save notes the new file it writes beside its target while the file exists (empty: none),
// so that a run ended at once in the middle of the save leaves no such file behind.
void note_saving_file(std::string_view path);
// Removes the noted file. Async-signal-safe: for the signal handler that ends the run at once.
void remove_saving_file();

// Notes a failure to be told by the layer that started the work (a text noted and not yet taken
// is not noted twice), or one that the work has said already on the message line.
void note_failure(std::string text);
void note_told_failure(std::string text);
// The failures noted since the last call (and forgets them): the caller tells or hands them on.
std::vector<WorkFailure> take_failures();
// A failure the run keeps (told on the message line or standard error, not handed to a script):
// the run ends with a non-zero status.
void keep_failure();
bool run_kept_failure();
// At the end of the run, where no message line is left: the failures not yet taken, those not
// told on standard error, each kept. Whether the run kept a failure.
bool keep_failures_at_end();

// Installs the reader of the interrupt's note.
void install_interrupt_taker(bool (*take)());
// The Ctrl-C flag. Reading it first takes a Ctrl-C the handler has noted.
int get_break_flag();
void set_break_flag(int value);

// Notes a computation that stopped on a limit.
void note_limit_stop(int status, std::string text);
// The stops noted since the last call (and forgets them).
std::vector<LimitStop> take_limit_stops();

}  // namespace quelm
