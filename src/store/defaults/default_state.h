// The default state: every model, control, machine, material, solver, result, drawing and
// template variable receives its start value. The main routine runs `init_defaults` once at
// start, and the start of a new model runs it again, so that a new model starts from the same
// defaults as the program.
#pragma once

#include <memory>

#include "base/program_state.h"

namespace quelm::store {

void init_defaults();

// A program state as the program starts with it (`init_defaults` applied), built aside: the
// state of the run stays as it is, and is the one `state()` reaches again on return.
std::unique_ptr<ProgramState> started_state();

// The parts of `init_defaults` for the results, the multi-position runs, the drawing and the
// templates; `init_defaults` runs them in its own order.
void init_multi_position_defaults();
void init_drawing_defaults();
void init_template_defaults();
void init_rzv_data();
void clear_template_history();
void clear_result_blocks();
void init_plot_names();

}  // namespace quelm::store
