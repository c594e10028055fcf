#include "calc/fieldplot/field_plot_state.h"

#include "base/program_state.h"

namespace quelm::calc {

FieldPlotState& field_plots() { return *state().calc.field_plots; }

}  // namespace quelm::calc
