/*
 * Passes the scripts' plot calls on unchanged; the line count goes by reference, so corrections
 * reach the caller.
 */
#include "ui/field_plot_entry.h"

#include "calc/fieldplot/colour_plot.h"
#include "calc/fieldplot/flux_line_plot.h"

namespace quelm::ui {

void draw_flux_lines(int& number) { calc::draw_flux_lines(number); }

void plot_color_all(int mode, int quantity) { calc::plot_color_all(mode, quantity); }

}  // namespace quelm::ui
