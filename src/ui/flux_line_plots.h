// The flux-line plots of a field solution: their settings and the two forms of drawing
// ("normal": a given number of levels at a given step; "continuous": levels spread over the
// range of the potential), as the flux-line mask sees them; the plots themselves are
// calc/fieldplot/flux_line_plot.h.
#pragma once

namespace quelm::ui {

// The flux-line settings as the flux-line mask shows them: the evaluation mode plus 5, the
// colour, the number of lines, the form as its choice number (kFlinesNormal or
// kFlinesContinuous), the line width, the plot time of a time-dependent solution (s).
struct FlinesSettings {
  bool operator==(const FlinesSettings&) const = default;
  int mode5 = 7;
  int colour = 1;
  int nlines = 20;
  int form3 = 5;
  int width = 1;
  float time = 0.0f;
};
inline constexpr int kFlinesNormal = 4;
inline constexpr int kFlinesContinuous = 5;

// Operation 1 copies the settings into `settings`, any other stores them.
void flines_param(int op, FlinesSettings& settings);
// The "normal" form: the levels vmin + j step, j = 1 .. number of lines, capped at vmax.
void draw_flines_norm(float step, float vmin, float vmax);
// The "continuous" form between vmin and vmax; the step used is handed back.
void draw_flines_cont(float& step, float& vmin, float& vmax);

}  // namespace quelm::ui
