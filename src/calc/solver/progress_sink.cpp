#include "calc/solver/progress_sink.h"

#include "base/program_state.h"

namespace quelm::calc {

ProgressSink& progress() { return *state().calc.progress; }

}  // namespace quelm::calc
