/*
 * Passes the flux-line settings and plot calls on to the calculation layer, which takes the
 * settings as separate arguments instead of a structure.
 */
#include "ui/flux_line_plots.h"

#include "calc/fieldplot/flux_line_plot.h"

namespace quelm::ui {

void flines_param(int op, FlinesSettings& s) {
  calc::flines_param(op, s.mode5, s.colour, s.nlines, s.form3, s.width, s.time);
}

void draw_flines_norm(float step, float vmin, float vmax) { calc::draw_flines_norm(step, vmin, vmax); }

void draw_flines_cont(float& step, float& vmin, float& vmax) {
  calc::draw_flines_cont(step, vmin, vmax);
}

}  // namespace quelm::ui
