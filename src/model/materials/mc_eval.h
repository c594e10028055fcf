// Evaluations on the curve store for the curve list and drawing, the remanence of a magnet
// element from its flux density, and the rounding of diagram axis limits.
#pragma once

namespace quelm::model {

// The two permeability columns of the curve list for point i (1..50) of curve `curve`:
// MUER = B/(µ0 H) (magnets: (B - Br)/(µ0 H)) and MUER(ap) = 1/nu of the curve's table or spline.
// Points that have no such value leave both outputs unchanged.
void mc_list_muer(int i, int curve, float& muer, float& muer_ap);
// Puts the points of every curve of the store in rising order of B, cuts each curve at H = 0
// (the flux density there, interpolated when needed, is the curve's remanence, 0 below
// 0.01 T) and keeps the last remanence found as the store's remanence.
void mc_normalise_curves();
// The magnetic energy density of curve `row` of the store at B² = v, from its table over B²
// (the step of that curve, the values of the curve `row` limited to the family size of the
// attached curve key `key`, or of the store itself for a key without curves). `flag` 1 and result 0 when the curve has no such table.
float mc_loss_lookup(int key, int row, float v, int& flag);

// Remanence (rx, ry) of a magnet element from its flux density (bx, by) and curve key `curve`.
// Mode 0: along B, magnitude min(rmax, (1 - k nu)|B|) below the knee induction bk, B cut to bk
// and min(rmax, (1 - k/c) bk) above it, |bk| for a negative bk. Mode 1: along the direction
// `angle_deg` (plus the polar angle of the element centre when `polar` is 2), by the component
// w of B along it. |B| up to 0.01 T gives no remanence.
struct RemanenceRule {
  float angle_deg = 0.0f;
  float k = 1.0f;
  int mode = 0;
  float bk = 0.0f;
  float c = 1.0f;
  float rmax = 0.0f;
  int polar = 0;
};
void pm_remanence_from_b(int element, int curve, const RemanenceRule& rule, float& bx, float& by,
                         float& rx, float& ry);

// Rounds a diagram step: value becomes sign * f * p with f the smallest of 1, 0.8, 0.6, 0.5,
// 0.4, 0.3, 0.25, 0.225, 0.2, 0.15 above |value|/p (1 from 0.8 p on); `divisions` follows f.
void plot_nice_step(float& value, float p, int& divisions);
// Rounds the limits of a diagram: on return `p` is the larger and `q` the smaller scaled
// value, the larger end rounded outward to a nice step; an end of the same sign is rounded
// too, an end within 0.01 of zero becomes 0, an end of the other sign becomes a whole number
// of steps (its magnitude, which the caller negates). `divisions` gets the step count.
void plot_axis_limits(float& p, float& q, float scale, int& divisions);

}  // namespace quelm::model
