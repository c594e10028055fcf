#include "ui/flux_line_plots.h"

namespace quelm::ui {

void flines_param(int op, FlinesSettings& settings) {
  if (op == 1) settings = FlinesSettings{};
}

void draw_flines_norm(float, float, float) {}

void draw_flines_cont(float&, float&, float&) {}

}  // namespace quelm::ui
