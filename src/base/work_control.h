// What long work asks of, and tells to, the layers that started it.
//
// Close requests: a terminating signal is only recorded by its handler; the program acts on it
// on its main thread. Long loops (the passes of a field solution, the element loops of the
// assembly, meshing) call `safe_point()`, which unwinds the work in hand with `CloseRequest`
// when a close request waits, so that the program can save the model and end within moments
// instead of after the whole calculation. The query is installed by the program's entry.
//
// Limit stops: a computation that ends on a limit before it reached its goal (the pass limit of
// a nonlinear solution, the level limit of a refinement) keeps its result and notes the stop
// here; the layer that started it tells the user and reports the status.
#pragma once

#include <string>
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

struct WorkControl {
  bool (*close_pending)() = nullptr;  // installed by the entry; none: no close request ever
  std::vector<LimitStop> limit_stops;  // noted and not yet taken
};

// Installs the query that tells whether a close request waits.
void install_close_query(bool (*query)());
// Whether a close request waits.
bool close_pending();
// At a safe point of a long loop: throws CloseRequest when a close request waits.
void safe_point();

// Notes a computation that stopped on a limit.
void note_limit_stop(int status, std::string text);
// The stops noted since the last call (and forgets them).
std::vector<LimitStop> take_limit_stops();

}  // namespace quelm
