// The graphics parameters of the model picture.
#pragma once

namespace quelm::ui {

// `fem_graf_param`: the graphics menu of mask MFPARA (the main menu's GRAFIC and the locator's
// key 9): redraw, draw the parts of the model, recolour a region, colours, hardcopy, and the
// view and flux-line parameters. Graphics are on while it runs and as before afterwards.
void fem_graf_param();
// The boxes of MFPARA by mode: 0 (and above 6) the view on the model's extent, 1 co-system,
// element factor and pick distance, 2 the window actions, 3 the input device and coordinate
// correction, 4 hardcopy, 5 the inset view, 6 nothing.
void fem_window_param(int& mode);
// The flux-line box (MFPARA for the magnetostatic problem, C_MFPARA otherwise): the number of
// lines or the step between them (at most 100 lines), width, form and colour; the lines are
// drawn at its end. Without a solution nothing is asked.
void fem_flines_param();
// The number of flux lines for the step between them over the potentials vmin .. vmax: the
// number given when the step is the one it gives (within a relative 1e-6), else the whole
// number of steps in the range (the largest int for a step of 0).
int flux_line_number(float vmin, float vmax, int number, float step);

}  // namespace quelm::ui
