// The flux-line plot: contour lines of the nodal solution over the whole mesh (lines of
// constant A, of r A in an r-z model, of a time value, modulus, real or imaginary part of an
// AC solution, isotherms of a thermal one). The levels are equidistant over the range of the
// plotted value; at a time instant of an AC solution they lie on a grid anchored next to zero.
// Positive and non-positive levels get different colours.
//
// The settings are `flines_state` (grf::FluxLineParam): the number of lines, the width, the
// evaluation mode and time, and the form, the colour and the colour last used, which live in
// its words (flines_form, flines_colour, flines_colour_used).
#pragma once

#include <cstdint>
#include <span>

#include "calc/fieldplot/field_plot_state.h"

namespace quelm::calc {

// Evaluation modes of the flux lines.
inline constexpr int kFlinesTime = 1, kFlinesModulus = 2, kFlinesReal = 3, kFlinesImag = 4;
// Forms.
inline constexpr int kFlinesFormNormal = 1, kFlinesFormContinuous = 2;

std::int32_t& flines_form();
std::int32_t& flines_colour();
std::int32_t& flines_colour_used();

// `flines_param`: op 1 reads mode + 5, colour, number of lines, form + 3, width and time of the
// settings; any other op stores them (mode5 - 5, form3 - 3).
void flines_param(int op, int& mode5, int& colour, int& nlines, int& form3, int& width,
                  float& time);

// The colour of a level: `continuous` chooses the column of the continuous form, L the level.
[[nodiscard]] int flines_level_colour(int colour, bool continuous, float level);

// The most flux lines a picture draws.
inline constexpr int kMaxFluxLines = 10000;

// `draw_flux_lines`: the entry after a field solution. Returns at once while graphics are off;
// a number of lines above 10000 (or negative) becomes 20 in the caller's variable. Chooses the
// evaluation mode by problem type (an AC solution at time 0, or at a quarter period when that
// has no range), stores mode, time and number, and draws the continuous form.
void draw_flux_lines(int& nlines);

// The continuous form between vmin and vmax: every level's segments collected, chained and
// drawn as lines; the step used is handed back, and in mode 1 the range of the grid.
void draw_flines_cont(float& step, float& vmin, float& vmax);

// The normal form: the number of lines of the settings (at most 100) at vmin + j step, capped
// at vmax, drawn element by element.
void draw_flines_norm(float step, float vmin, float vmax);

// Every level of the list drawn element by element, each segment on its own.
void draw_flines_ele(std::span<const float> levels);

// Orders the first `count` segments into chains in place: each chain starts at a segment with
// a free edge where there is one, and follows the shared edges.
void chain_flines_segments(int count, std::span<FlinesSegment> segments);

}  // namespace quelm::calc
