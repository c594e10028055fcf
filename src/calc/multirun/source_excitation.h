// The excitation of a multi-position run per position: the current of every source of the
// excitation list from the run's shape (`shape_def` of `multi_wdg_tab`), those currents turned
// into the current densities of the model, the rescaling of the magnetisation of solid
// sources, the normalised shape value of the first source, and the skew of a result curve
// after the position loop.
//
// Positions are radians (rotation), metres (translation) or seconds (time axis). With the
// movement word of the control block set the shapes are functions of the position in degrees
// or millimetres; periods and phase angles are degrees (millimetres for a translation).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// `calc_wdg_currents_pos`: the current of sources 1..n at the position into `currents` of
// `multi_wdg_tab`, for the shape codes 0 to 10, 15 and 20 (others give 0). `rotation` 0 is a
// translation. `beta` is an extra current angle (degrees) of shapes 6 and 20; shape 6 sets
// `period` to the last abscissa of the sources' tables. Nothing changes for a code of 100 or
// more, for a step shape without steps and for a period that is not positive; `done` becomes
// 1 when the currents were evaluated.
void calc_wdg_currents_pos(float pos, int& done, int rotation, int n, float& period, float beta);

// `calc_shape_val`: the normalised shape value (without amplitude) of the first source at the
// position; `value` is left as it was for shapes it does not handle. `status` becomes 0.
void calc_shape_val(int& status, float pos, int rotation, float& value, float period);

// `set_wdg_currents`: sets current(i) x scale of sources 1..n into the model: a winding (kind 7)
// as the current density direction x turns x current / area of the superelements of each of
// its subregions (the turns each carries, `coil_side_turns`), or into the winding record only
// when its key is negative; a subregion (6) or a superelement (5) as current / area. With n = 0 the excitation list and the observed list are
// filled with every winding of the model (kind 7, the centre of its first element as the
// reference point), n is set to their number and no current is set. A negative n does nothing.
void set_wdg_currents(int& n, std::span<const float> currents, float scale);
// `set_wdg_currents_all`: the same on the caller's source columns (kind, key, current). With
// n = 0 the columns receive every winding of the model in table order (kind 7), `scale` becomes
// 0 and every winding gets zero current; no redraw, no observed list. A negative n does
// nothing.
void set_wdg_currents_all(int n, std::span<std::int32_t> kind, std::span<std::int32_t> key,
                          std::span<const float> cur, float& scale);

// `scale_wdg_ele_sources`: the magnetisation of the elements of the superelement (kind 5) and
// subregion (kind 6) sources 1..n times new/old (times new when old is 0); nothing when new is
// below 1e-10 in magnitude.
void scale_wdg_ele_sources(int n, float new_factor, float old_factor);

// `skew_curve_fourier`: the curve y(x) (n samples, period x(n)) with every harmonic k = 1..K of
// its coefficients a, b (changed in place) multiplied by sin(f)/f, f = k p skew pi/360, and
// synthesised at the samples; a copy for n <= 1 or skew 0. p is the periodicity of order 1:
// the pole pairs for a curve over one electrical period, in general 360 over the curve's span
// (`series_periodicity`).
void skew_curve_fourier(std::span<const float> y, std::span<const float> x, int n,
                        std::span<float> out, float skew, float a0, std::span<float> a,
                        std::span<float> b, int orders, float periodicity);

// `skew_curve_stepped`: the mean and the fundamental of the curve, the fundamental multiplied
// by the factor of a skew in `steps` steps over `skew` degrees (order 1 of periodicity p, as
// above); a copy for n < 2 or skew 0.
void skew_curve_stepped(int n, int steps, float periodicity, float skew,
                        std::span<const float> y, std::span<const float> x,
                        std::span<float> out);

// The continuous skew of one curve of a run over alpha (degrees, or millimetres for a linear
// movement): the curve y over its display coordinates d (n values), extended by its mirror about
// the last position when `extend` (odd: with the sign turned, y(n + j) = -y(n - j)), analysed,
// each order multiplied by the skew factor of the harmonic it is of the machine (the
// periodicity of the series' span, `series_periodicity`), the mean by `mean_factor`, and
// synthesised; the first n values replace y. So a harmonic of the machine gets the same factor
// over any number of periods, as the skew slices of the position loop give it.
void skew_curve_continuous(std::span<float> y, const std::vector<float>& d, bool extend,
                           bool odd, float alpha, float mean_factor);

}  // namespace quelm::calc
