// The non-interactive evaluation along a line (`eval_line_plot`), with which the multi-position
// runs and the script back ends take the force densities and the flux density along an air-gap
// line at every position: the line is traced through the mesh, the quantities are computed at
// the traced points and resampled onto equal steps (about one point per crossed element), in
// slot 1 of the plot store, which serves as the work area and is overwritten.
#pragma once

#include <span>
#include <vector>

namespace quelm::calc {

// `eval_line_plot`: the npts points xs, ys (m) of a polyline; out: the common equidistant
// abscissa x_out (degrees along an arc of a polar model, else metres), the force densities of
// codes 11 and 12 (radial nonzero: normal and tangential to the path; 0: the y and the x
// component, N/m2), the first radius entries r_out (m; 0 outside the polar system) and the
// flux-density components of the coordinate system b1_out, b2_out (T), n_out points each. The
// output arrays are the resampling's work buffers: the smallest of them is the capacity. Fewer
// than 2 points give n_out 0 and change nothing.
void eval_line_plot(int npts, std::span<const float> xs, std::span<const float> ys,
                    std::span<float> x_out, std::span<float> fn_out, std::span<float> ft_out,
                    std::span<float> r_out, std::span<float> b1_out, std::span<float> b2_out,
                    int& n_out, int radial);

// The outputs of one line evaluation as the callers keep them.
struct LineEval {
  std::vector<float> x;       // abscissa: degrees along an arc of a polar model, else metres
  std::vector<float> fn, ft;  // force densities of codes 11 and 12 (N/m2)
  std::vector<float> radius;  // m, the radius entries (0 outside the polar system)
  std::vector<float> bn, bt;  // T: the flux-density components of the coordinate system
  std::vector<float> along;   // m: the length along the line from its first point
};

// The same into `out`, at most `capacity` points; returns their count.
int eval_line_plot(std::span<const float> xs, std::span<const float> ys, int radial,
                   LineEval& out, int capacity);

}  // namespace quelm::calc
