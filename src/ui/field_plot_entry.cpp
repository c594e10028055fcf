#include "ui/field_plot_entry.h"

namespace quelm::ui {

void draw_flux_lines(int) {}

void plot_color_all(int, int) {}

}  // namespace quelm::ui
