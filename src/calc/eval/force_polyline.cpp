#include "calc/eval/force_polyline.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "calc/fe/field_constants.h"
#include "base/messages.h"
#include "calc/eval/path_out_of_air.h"
#include "calc/eval/path_piece_field.h"
#include "calc/eval/path_trace.h"
#include "calc/fe/coord_scope.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "calc/fe/romberg.h"
#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::calc {

namespace {

// The sums (fx, fy, t and the pulsating fx, fy, t) times 1/mu0 into `out`; AC solutions: mean
// values halved, extremes mean -/+ pulsating part.
void finish_sums(const double* sum, bool ac, PathForce& out) {
  auto scaled = [](double v) { return static_cast<float>(v) * kNu0; };
  float fx = scaled(sum[0]), fy = scaled(sum[1]), t = scaled(sum[2]);
  if (ac) {
    fx *= 0.5f;
    fy *= 0.5f;
    t *= 0.5f;
    const float px = 0.5f * scaled(sum[3]), py = 0.5f * scaled(sum[4]), pt = 0.5f * scaled(sum[5]);
    std::array<float, 2> plus{fx + px, fy + py}, minus{fx - px, fy - py};
    const float mp = std::hypot(plus[0], plus[1]), mm = std::hypot(minus[0], minus[1]);
    if (mp >= mm) {
      out.force_max = plus;
      out.magnitude_max = mp;
      out.force_min = minus;
      out.magnitude_min = mm;
    } else {
      out.force_max = minus;
      out.magnitude_max = mm;
      out.force_min = plus;
      out.magnitude_min = mp;
    }
    out.torque_max = std::max(t + pt, t - pt);
    out.torque_min = std::min(t + pt, t - pt);
  }
  out.force = {fx, fy};
  out.magnitude = std::hypot(fx, fy);
  out.torque = t;
  grf::g_flush();
}

// Romberg columns of the six sums over 1, 2, 4 ... 512 steps until the largest last correction
// of the force components is at most 1e-6 of the force's magnitude (absolute below 1e-10; AC
// solutions with the pulsating pair); `step` gives the six values of 2^k steps.
template <class Step>
void romberg_six(bool ac, double* sum, Step step) {
  RombergColumn<10> col[6];
  for (int k = 0; k <= 9; ++k) {
    double v[6] = {};
    step(1 << k, v);
    for (int q = 0; q < 6; ++q) col[q].add(k, v[q]);
    if (k == 0) continue;
    double err = std::max(std::fabs(col[0].correction()), std::fabs(col[1].correction()));
    double mag = std::hypot(col[0].best(), col[1].best());
    if (ac) {
      err = std::max({err, std::fabs(col[3].correction()), std::fabs(col[4].correction())});
      mag = std::max(mag, std::hypot(col[3].best(), col[4].best()));
    }
    if (mag > 1e-10) err /= mag;
    if (err <= 1e-6) break;
  }
  for (int q = 0; q < 6; ++q) sum[q] += col[q].best();
}

// The stress integral of one straight stretch in `steps` steps (trapezoidal rule), in x-y (r-z
// in r-z models) about the cartesian point c; the six values as romberg_six takes them.
void stretch_force(const PieceField& field, const PathStretch& s, int steps, const float* c,
                   bool ac, double* v) {
  const double dx = (s.p[1][0] - s.p[0][0]) / steps, dy = (s.p[1][1] - s.p[0][1]) / steps;
  double b_re[2], b_im[2];
  float p1[2] = {static_cast<float>(s.p[0][0]), static_cast<float>(s.p[0][1])}, p2[2];
  field.at(s.p[0][0], s.p[0][1], b_re, b_im);
  float r1[2] = {static_cast<float>(b_re[0]), static_cast<float>(b_re[1])};
  float i1[2] = {static_cast<float>(b_im[0]), static_cast<float>(b_im[1])};
  for (int j = 1; j <= steps; ++j) {
    const double qx = j == steps ? s.p[1][0] : s.p[0][0] + j * dx;
    const double qy = j == steps ? s.p[1][1] : s.p[0][1] + j * dy;
    p2[0] = static_cast<float>(qx);
    p2[1] = static_cast<float>(qy);
    field.at(qx, qy, b_re, b_im);
    const float r2[2] = {static_cast<float>(b_re[0]), static_cast<float>(b_re[1])};
    const float i2[2] = {static_cast<float>(b_im[0]), static_cast<float>(b_im[1])};
    double f[2] = {0.0, 0.0}, f2[2] = {0.0, 0.0}, t = 0.0;
    if (ac) {
      mst_seg_force_com(r1, i1, r2, i2, p1, p2, f, f2);
    } else {
      mst_segment_force(r1, r2, p1, p2, f);
    }
    v[0] += f[0];
    v[1] += f[1];
    mst_segment_torque(c, p1, p2, f, t);
    v[2] += t;
    if (ac) {
      v[3] += f2[0];
      v[4] += f2[1];
      mst_segment_torque(c, p1, p2, f2, t);
      v[5] += t;
    }
    std::copy(p2, p2 + 2, p1);
    std::copy(r2, r2 + 2, r1);
    std::copy(i2, i2 + 2, i1);
  }
}

// The field of an element for the stress integral: an element that is not air (relative
// reluctivity not exactly 1, a remanence, or a magnetisation curve on its superelement) is
// filled in colour 2 and sets `error`, and while `error` is still 0 writes
// " The polyline for force calculation goes out of air space!" on the message line; false then.
bool air_field(int key, PieceField& field, int& error) {
  if (!field.load(key)) return false;
  const EleData& e = field.element();
  if (e.nu1 != 1.0f || e.m1 != 0.0f || e.m2 != 0.0f || e.curve != 0) {
    // Said once for the path (`error` still 0), on the message line and in the log.
    say_element_out_of_air(error);
    model::draw_ele_fill(model::kByKey, key, 2, 0);
    error = 1;
    return false;
  }
  // The stored length as it stands: an element outside a superelement in use has none and
  // gives no flux density here.
  const auto& st = model::db().se_table;
  field.len = st.in_use(e.se) ? st.rlength[static_cast<std::size_t>(e.se)] : 0.0f;
  return true;
}

}  // namespace

void sum_force_elements(float xc, float yc, std::span<const std::int32_t> elements,
                        std::span<const std::array<std::int32_t, 2>> edges, PathForce& out,
                        int& status, const PathEnds* ends) {
  out = PathForce{};
  float c[2] = {xc, yc};
  if (control().coord_system == kCoordPolar) model::cart_to_pol(xc, yc, c[0], c[1]);
  const bool ac = time_harmonic_field(control());
  double sum[6] = {};  // fx, fy, t and the pulsating fx, fy, t
  const std::size_t count = std::min(elements.size(), edges.size());
  // Whether this path has left the air: its elements say so once between them.
  int left = 0;
  for (std::size_t e = 0; e < count; ++e) {
    // The first and the last element of an open path hold its end points: the path begins and
    // ends there, not on the sides through which the trace enters and leaves them.
    const float* p_in = ends != nullptr && e == 0 ? ends->start.data() : nullptr;
    const float* p_out = ends != nullptr && e + 1 == count ? ends->end.data() : nullptr;
    if ((edges[e][0] == -1 && p_in == nullptr) || (edges[e][1] == -1 && p_out == nullptr))
      continue;
    romberg_six(ac, sum, [&](int steps, double* v) {
      double f[2] = {0.0, 0.0}, f2[2] = {0.0, 0.0}, t = 0.0, t2 = 0.0;
      calc_force_path_mst_ends(elements[e], edges[e][0], edges[e][1], p_in, p_out, steps, c, f,
                               f2, t, t2, 1, left);
      v[0] = f[0];
      v[1] = f[1];
      v[2] = t;
      v[3] = f2[0];
      v[4] = f2[1];
      v[5] = t2;
    });
  }
  if (left != 0) status = left;
  finish_sums(sum, ac, out);
}

void sum_force_polyline(float xc, float yc, std::span<const float> x, std::span<const float> y,
                        PathForce& out, std::vector<std::int32_t>& elements,
                        std::vector<std::array<std::int32_t, 2>>& edges, int& status) {
  elements.clear();
  edges.clear();
  int air = 0;
  trace_polyline_mesh(air, x, y, edges, elements);
  const std::size_t n = std::min(x.size(), y.size());
  const bool closed = n > 2 && x[0] == x[n - 1] && y[0] == y[n - 1];
  join_path_at_nodes(elements, edges, closed);
  if (closed || n < 2) {
    sum_force_elements(xc, yc, elements, edges, out, status);
    return;
  }
  const PathEnds ends{{x[0], y[0]}, {x[n - 1], y[n - 1]}};
  sum_force_elements(xc, yc, elements, edges, out, status, &ends);
}

void sum_force_path_pieces(float xc, float yc, std::span<const float> x,
                           std::span<const float> y, PathForce& out,
                           std::vector<std::int32_t>& elements, int& status) {
  out = PathForce{};
  elements.clear();
  const std::size_t n = std::min(x.size(), y.size());
  const std::vector<double> px(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n)),
      py(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  const std::vector<PathStretch> stretches = path_stretches(px, py);
  const bool ac = time_harmonic_field(control());
  // The stress is taken in x-y (r-z in r-z models): the stretches are straight there.
  CoordSystemScope scope;
  if (scope.saved() == kCoordPolar) control().coord_system = kCoordCartesian;
  const float c[2] = {xc, yc};
  double sum[6] = {};
  PieceField field, across;
  int left = 0;  // whether this path has left the air (said once)
  for (const PathStretch& s : stretches) {
    if (s.first_of_element) elements.push_back(s.key);
    if (!air_field(s.key, field, left)) continue;
    const bool both = s.other > 0 && air_field(s.other, across, left);
    double one[6] = {}, other[6] = {};
    romberg_six(ac, one, [&](int steps, double* v) {
      stretch_force(field, s, steps, c, ac, v);
    });
    if (both) {
      romberg_six(ac, other, [&](int steps, double* v) {
        stretch_force(across, s, steps, c, ac, v);
      });
    }
    for (int q = 0; q < 6; ++q) sum[q] += both ? 0.5 * (one[q] + other[q]) : one[q];
  }
  if (left != 0) status = left;
  finish_sums(sum, ac, out);
}

}  // namespace quelm::calc
