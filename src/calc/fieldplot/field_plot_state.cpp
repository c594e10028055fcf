/*
 * Builds the field plot records when the program state holds none, else returns those.
 */
#include "calc/fieldplot/field_plot_state.h"

#include <memory>

#include "base/program_state.h"

namespace quelm::calc {

FieldPlotState& field_plots() {
  auto& records = state().calc.field_plots;
  if (!records) records = std::make_unique<FieldPlotState>();
  return *records;
}

}  // namespace quelm::calc
