// Flux lines drawn in the form chosen in the flux-line mask.
#pragma once

#include "ui/flux_line_plots.h"

namespace quelm::ui {

// Reads the flux-line settings into `settings` and draws the lines between the lower and the
// upper level: the "normal" form at the levels lower + i step (i = 1 .. number of lines,
// capped at the upper level), any other form as the continuous flux-line plot, which may
// change the step and the levels.
void draw_flines_form(float& step, float& lower, float& upper, FlinesSettings& settings);

}  // namespace quelm::ui
