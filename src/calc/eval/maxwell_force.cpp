/*
 * Integrates the Maxwell stress along a path through air, from a single step up to a whole path. A
 * step's force comes from two stress terms at its ends; the element routine walks from entry to
 * centre to exit, adding step forces and their moments; the path sum repeats that with doubled
 * step counts and extrapolates. Values stay free of 1/mu0 until the path sum applies it. The
 * coordinate system in the shared control state selects the formulas for step force and torque, so
 * node coordinates, the torque centre and that setting have to change together.
 */
#include "calc/eval/maxwell_force.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "base/messages.h"
#include "base/control_state.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_energy.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/ele_local_coords.h"
#include "calc/fe/shape_functions.h"
#include "calc/fe/element_interp.h"
#include "calc/eval/element_path_points.h"
#include "calc/fe/field_constants.h"
#include "calc/eval/force_polyline.h"
#include "calc/eval/path_out_of_air.h"
#include "calc/fe/romberg.h"
#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"
#include "base/numbers.h"

namespace quelm::calc {

namespace {


// The stress integral of a step from I and L at its two ends (see mst_segment_force).
void step_integral(double i1, double l1, double i2, double l2, const float* p1, const float* p2,
                   double* f) {
  // In x-y the force is linear in dx and dy, so walking the same step backwards flips its sign:
  // the direction of the path decides the sign of the result.
  const double dx = static_cast<double>(p2[0]) - p1[0];
  const double dy = static_cast<double>(p2[1]) - p1[1];
  switch (control().coord_system) {
    case kCoordRz:
      // Radial pulls cancel round the circumference, so only the axial force remains. kPiD is 2 pi
      // r times the trapezoid's half: with r = 0.1 and the same G at both ends the result is 2 pi
      // 0.1 G = 0.628 G.
      f[0] = 0.0;
      f[1] = kPiD * (p1[0] * (l1 * dy + i1 * dx) + p2[0] * (l2 * dy + i2 * dx));
      return;
    case kCoordPolar: {
      const double phi1 = p1[1], phi2 = p2[1];
      // A start angle below 1e-5, negative ones included, makes the test absolute. A dy of 8e-6 is
      // radial at phi1 = 0 but not at phi1 = 0.5, where the quotient is 1.6e-5.
      const double d = phi1 < 1e-5 ? 1.0 : phi1;
      // Radial steps must leave before dx / dy is formed below, which has no value for dy = 0. The
      // angle counts as constant, so phi1 serves both ends.
      if (std::fabs(dy / d) < 1e-5) {
        const double c = std::cos(phi1), s = std::sin(phi1);
        f[0] = dx * (-(l1 + l2) * c - (i1 + i2) * s) / 2.0;
        f[1] = dx * (-(l1 + l2) * s + (i1 + i2) * c) / 2.0;
        return;
      }
      const double k = dx / dy;
      const double j1 = i1 * p1[0] - k * l1, k1 = k * i1 + l1 * p1[0];
      const double j2 = i2 * p2[0] - k * l2, k2 = k * i2 + l2 * p2[0];
      f[0] = dy * (std::cos(phi1) * j1 - std::sin(phi1) * k1 + std::cos(phi2) * j2 -
                   std::sin(phi2) * k2) / 2.0;
      f[1] = dy * (std::sin(phi1) * j1 + std::cos(phi1) * k1 + std::sin(phi2) * j2 +
                   std::cos(phi2) * k2) / 2.0;
      return;
    }
    default:
      f[0] = ((i1 * dy - l1 * dx) + (i2 * dy - l2 * dx)) / 2.0;
      f[1] = ((l1 * dy + i1 * dx) + (l2 * dy + i2 * dx)) / 2.0;
      return;
  }
}

}  // namespace

void mst_segment_force(const float* b1, const float* b2, const float* p1, const float* p2,
                       double* f) {
  // The products are formed in double because the difference of two nearly equal squares would
  // lose digits in float. For b = (1, 0) at both ends s is 0.5 and q is 0, and an x-y step with dx
  // = 0, dy = 0.01 gives f = (0.005, 0).
  const double s1 = (static_cast<double>(b1[0]) * b1[0] - static_cast<double>(b1[1]) * b1[1]) / 2.0;
  const double s2 = (static_cast<double>(b2[0]) * b2[0] - static_cast<double>(b2[1]) * b2[1]) / 2.0;
  const double q1 = static_cast<double>(b1[0]) * b1[1];
  const double q2 = static_cast<double>(b2[0]) * b2[1];
  step_integral(s1, q1, s2, q2, p1, p2, f);
}

void mst_seg_force_com(const float* b1_re, const float* b1_im, const float* b2_re,
                       const float* b2_im, const float* p1, const float* p2, double* f,
                       double* f2) {
  auto sq = [](float v) { return static_cast<double>(v) * v; };
  auto mul = [](float a, float b) { return static_cast<double>(a) * b; };
  const double i1 = (sq(b1_re[0]) + sq(b1_im[0]) - sq(b1_re[1]) - sq(b1_im[1])) / 2.0;
  const double i2 = (sq(b2_re[0]) + sq(b2_im[0]) - sq(b2_re[1]) - sq(b2_im[1])) / 2.0;
  const double l1 = mul(b1_re[0], b1_re[1]) + mul(b1_im[0], b1_im[1]);
  const double l2 = mul(b2_re[0], b2_re[1]) + mul(b2_im[0], b2_im[1]);
  step_integral(i1, l1, i2, l2, p1, p2, f);
  // These are the real parts of (Bx^2 - By^2) / 2 and Bx By for complex B, whereas the mean force
  // uses squared magnitudes. With By = 0, a real Bx = 1 gives i1 = j1 = 0.5; Bx = 1 + i gives i1 =
  // 1 and j1 = 0.
  const double j1 = (sq(b1_re[0]) - sq(b1_im[0]) - sq(b1_re[1]) + sq(b1_im[1])) / 2.0;
  const double j2 = (sq(b2_re[0]) - sq(b2_im[0]) - sq(b2_re[1]) + sq(b2_im[1])) / 2.0;
  const double m1 = mul(b1_re[0], b1_re[1]) - mul(b1_im[0], b1_im[1]);
  const double m2 = mul(b2_re[0], b2_re[1]) - mul(b2_im[0], b2_im[1]);
  step_integral(j1, m1, j2, m2, p1, p2, f2);
}

void mst_segment_torque(const float* c, const float* p1, const float* p2, const double* f,
                        double& t) {
  if (control().coord_system != kCoordPolar) {
    const double xm = (static_cast<double>(p1[0]) + p2[0]) / 2.0;
    const double ym = (static_cast<double>(p1[1]) + p2[1]) / 2.0;
    t = (xm - c[0]) * f[1] - (ym - c[1]) * f[0];
    return;
  }
  // f already holds x and y components in polar models, so the midpoint has to be turned into x
  // and y before the cross product.
  const double rm = (static_cast<double>(p1[0]) + p2[0]) / 2.0;
  const double pm = (static_cast<double>(p1[1]) + p2[1]) / 2.0;
  double x = rm * std::cos(pm), y = rm * std::sin(pm);
  if (c[0] >= 1e-5f) {
    x -= c[0] * std::cos(static_cast<double>(c[1]));
    y -= c[0] * std::sin(static_cast<double>(c[1]));
  }
  t = x * f[1] - y * f[0];
}

namespace {

// Local coordinates of the cartesian point p in the element whose nodes (model coordinates as
// the stress integral uses them) are x, y; false when the point lies outside the element.
bool path_point_local(int type, const float* x, const float* y, const float* p, float& u,
                      float& v) {
  float px = p[0], py = p[1];
  if (control().coord_system == kCoordPolar) {
    // With the first node at 3.2 rad, a converted angle of -3.08 lies 6.28 below it and becomes
    // 3.20, so point and nodes share one continuous range of angles.
    model::cart_to_pol(p[0], p[1], px, py);
    // The angle on the branch of the element's first node.
    while (py - y[0] > kPi) py -= 2.0f * kPi;
    while (py - y[0] < -kPi) py += 2.0f * kPi;
  }
  if (interp_ele_field(type, ele_geo_nodes(type), x, y, px, py, u, v) != 0) return false;
  // The slack keeps points that rounding puts just outside a side: u = 1.0005 passes, 1.002 does
  // not. Triangles run from 0 to 1 with u + v at most 1, the other types from -1 to 1.
  constexpr float kSlack = 1e-3f;
  const bool triangle = type == 1 || type == 3 || type == 5;
  if (triangle) return u >= -kSlack && v >= -kSlack && u + v <= 1.0f + kSlack;
  return std::fabs(u) <= 1.0f + kSlack && std::fabs(v) <= 1.0f + kSlack;
}

}  // namespace

void calc_force_path_mst(int key, int k_in, int k_out, int n, const float* ref, double* force,
                         double* force2, double& torque, double& torque2, int draw, int& error) {
  calc_force_path_mst_ends(key, k_in, k_out, nullptr, nullptr, n, ref, force, force2, torque,
                           torque2, draw, error);
}

void calc_force_path_mst_ends(int key, int k_in, int k_out, const float* p_in,
                              const float* p_out, int n, const float* ref, double* force,
                              double* force2, double& torque, double& torque2, int draw,
                              int& error) {
  const bool in_edge = k_in >= 1 && k_in <= 10, out_edge = k_out >= 1 && k_out <= 10;
  if ((p_in == nullptr && !in_edge) || (p_out == nullptr && !out_edge)) return;
  if (p_in == nullptr && p_out == nullptr && k_in == k_out) return;
  // Returns above leave the outputs as they were; those below leave zeros.
  force[0] = force[1] = force2[0] = force2[1] = 0.0;
  torque = torque2 = 0.0;
  CoordSystemScope scope;

  EleData e;
  gather_required_element(key, e);
  const int type = e.type;
  to_model_coords(e.nodes);
  auto& x = e.nodes.x;
  auto& y = e.nodes.y;
  const auto& a_re = e.nodes.vp;
  const auto& a_im = e.nodes.vp_im;
  const int nn = e.nodes.n;
  // A copy, since the centre may have to be turned into x-y while the caller's stays in model
  // coordinates.
  float c[2] = {ref[0], ref[1]};
  if (control().coord_system == kCoordPolar) {
    int touches = 0;
    ele_near_origin(x.data(), y.data(), nn, touches);
    if (touches != 0) {
      for (int i = 0; i < nn; ++i) model::pol_to_cart(x[i], y[i], x[i], y[i]);
      model::pol_to_cart(ref[0], ref[1], c[0], c[1]);
      // step_integral and mst_segment_torque read this setting on each call; left at polar, they
      // would take the converted x and y for r and phi.
      control().coord_system = kCoordCartesian;
    }
  }
  if (e.nu1 != 1.0f || e.m1 != 0.0f || e.m2 != 0.0f || e.curve != 0) {
    // Said once for the path: the first element out of the air says it (and the log has it),
    // the others are only filled.
    say_element_out_of_air(error);
    model::draw_ele_fill(model::kByKey, key, 2, 0);
    // Set after the message, which is written only while error is still 0.
    error = 1;
    return;
  }
  // The stored length as it stands: an element outside a superelement in use has none and
  // gives no flux density here.
  const auto& st = model::db().se_table;
  const float len = st.in_use(e.se) ? st.rlength[static_cast<std::size_t>(e.se)] : 0.0f;
  const bool ac = time_harmonic_field(control());
  const int coord = control().coord_system;

  float cx, cy, ex, ey, xx, xy;
  path_centre_local(type, cx, cy);
  // A path that begins or ends inside the element runs from its start point, or to its end
  // point, through the centre; a point outside the element gives way to the side's point.
  const bool from_point =
      p_in != nullptr && path_point_local(type, x.data(), y.data(), p_in, ex, ey);
  const bool to_point =
      p_out != nullptr && path_point_local(type, x.data(), y.data(), p_out, xx, xy);
  // Asked again because a given point may have been rejected as outside, which leaves the edge
  // number to supply that end.
  if ((!from_point && !in_edge) || (!to_point && !out_edge)) return;
  if (!from_point && !to_point && k_in == k_out) return;
  if (!from_point) edge_local_point(type, k_in, ex, ey);
  if (!to_point) edge_local_point(type, k_out, xx, xy);
  if (draw != 0) {
    grf::g_color(grf::colour_var(grf::kColourPaths));
    float px, py;
    local_to_model(type, x.data(), y.data(), ex, ey, px, py);
    model::draw_pnt_mark(coord, px, py);
  }
  // Flux densities of the last evaluation; a folded point gives zeros, never an earlier value.
  float br[2] = {}, bi[2] = {};
  auto flux_at = [&](float s, float t, float* b_re, float* b_im) {
    if (ac) {
      induc(nn, x.data(), y.data(), a_re.data(), a_im.data(), type, key, s, t, br[0], bi[0],
            br[1], bi[1], len);
    } else {
      ele_induc_disp(nn, x.data(), y.data(), a_re.data(), type, key, s, t, br[0], br[1], len);
      bi[0] = bi[1] = 0.0f;
    }
    b_re[0] = br[0];
    b_re[1] = br[1];
    b_im[0] = bi[0];
    b_im[1] = bi[1];
  };
  auto half = [&](float s0, float t0, float s1, float t1) {
    // A step starts at the point where the step before it ended (the same local coordinates,
    // bit for bit): of a static field, whose evaluation writes nothing, that point's position
    // and flux density are taken over instead of evaluated again.
    float p2[2], b2r[2], b2i[2];
    for (int j = 1; j <= n; ++j) {
      const float sa = s0 + static_cast<float>(j - 1) * (s1 - s0) / static_cast<float>(n);
      const float ta = t0 + static_cast<float>(j - 1) * (t1 - t0) / static_cast<float>(n);
      // With n = 4 from 0 to 1, step 2 runs from 0.25 to 0.5. The last step takes s1 itself, so
      // the first half ends exactly where the second begins.
      const float sb = j == n ? s1 : s0 + static_cast<float>(j) * (s1 - s0) / static_cast<float>(n);
      const float tb = j == n ? t1 : t0 + static_cast<float>(j) * (t1 - t0) / static_cast<float>(n);
      float p1[2], b1r[2], b1i[2];
      // For 512 steps a static field takes 513 evaluations a half, a time-harmonic one 1024.
      if (j > 1 && !ac) {
        std::copy_n(p2, 2, p1);
        std::copy_n(b2r, 2, b1r);
        std::copy_n(b2i, 2, b1i);
      } else {
        local_to_model(type, x.data(), y.data(), sa, ta, p1[0], p1[1]);
        flux_at(sa, ta, b1r, b1i);
      }
      local_to_model(type, x.data(), y.data(), sb, tb, p2[0], p2[1]);
      flux_at(sb, tb, b2r, b2i);
      double f[2], f2[2] = {0.0, 0.0}, t = 0.0;
      if (ac) {
        mst_seg_force_com(b1r, b1i, b2r, b2i, p1, p2, f, f2);
      } else {
        mst_segment_force(b1r, b2r, p1, p2, f);
      }
      force[0] += f[0];
      force[1] += f[1];
      mst_segment_torque(c, p1, p2, f, t);
      torque += t;
      if (ac) {
        force2[0] += f2[0];
        force2[1] += f2[1];
        mst_segment_torque(c, p1, p2, f2, t);
        torque2 += t;
      }
      if (draw != 0) model::draw_path_arc(coord, p2[0], p2[1]);
    }
  };
  half(ex, ey, cx, cy);
  half(cx, cy, xx, xy);
}

void force_path_romberg(const float* c, std::span<const std::array<std::int32_t, 2>> pairs,
                        std::span<const std::int32_t> keys, int n, int& ierr, int option,
                        RombergForce& out) {
  out = RombergForce{};
  constexpr double kNu0D = kNu0;
  if (n <= 0) {
    out.fx_min = out.fy_min = out.t_min = static_cast<float>(1e20 * kNu0D);
    return;
  }
  double sx = 0.0, sy = 0.0, st = 0.0, ex = 0.0, ey = 0.0;
  double fx_min = 1e20, fy_min = 1e20, t_min = 1e20, fx_max = 0.0, fy_max = 0.0, t_max = 0.0;
  // Whether this path has left the air: its elements say so once between them.
  int left = 0;
  for (int e = 0; e < n; ++e) {
    const auto& p = pairs[static_cast<std::size_t>(e)];
    if (p[0] == -1 || p[1] == -1) continue;
    const int key = keys[static_cast<std::size_t>(e)];
    // The force is extrapolated over the halvings until it settles; the torque is the one of
    // the last subdivision.
    RombergColumn<10> rx, ry;
    double torque = 0.0;
    for (int i = 0; i <= 9; ++i) {
      double f[2] = {0.0, 0.0}, f2[2] = {0.0, 0.0}, t2 = 0.0;
      // The call restarts its sums from zero, so a finer subdivision replaces the coarser result.
      // Passing left on lets only the first element outside the air write the message.
      calc_force_path_mst(key, p[0], p[1], 1 << i, c, f, f2, torque, t2, i == 0 ? option : 0,
                          left);
      rx.add(i, f[0]);
      ry.add(i, f[1]);
      if (i == 0) continue;
      auto rel = [](const RombergColumn<10>& r) {
        return std::fabs(r.best()) <= 1e-10 ? std::fabs(r.correction())
                                            : std::fabs(r.correction() / r.best());
      };
      // Both components must settle. An element outside the air gives zeros, stops at i = 1, and
      // brings the minima down to 0.
      if (std::max(rel(rx), rel(ry)) <= 1e-6) break;
    }
    sx += rx.best();
    sy += ry.best();
    st += torque;
    // Absolute corrections are summed, so errors of opposite sign in two elements do not cancel.
    ex += std::fabs(rx.correction());
    ey += std::fabs(ry.correction());
    fx_min = std::min(fx_min, std::fabs(rx.best()));
    fx_max = std::max(fx_max, std::fabs(rx.best()));
    fy_min = std::min(fy_min, std::fabs(ry.best()));
    fy_max = std::max(fy_max, std::fabs(ry.best()));
    t_min = std::min(t_min, std::fabs(torque));
    t_max = std::max(t_max, std::fabs(torque));
  }
  if (left != 0) ierr = left;
  out.fx = static_cast<float>(kNu0D * sx);
  out.fy = static_cast<float>(kNu0D * sy);
  out.tq = static_cast<float>(kNu0D * st);
  out.fx_min = static_cast<float>(kNu0D * fx_min);
  out.fx_max = static_cast<float>(kNu0D * fx_max);
  out.fy_min = static_cast<float>(kNu0D * fy_min);
  out.fy_max = static_cast<float>(kNu0D * fy_max);
  out.t_min = static_cast<float>(kNu0D * t_min);
  out.t_max = static_cast<float>(kNu0D * t_max);
  // kNu0D would cancel in the ratio and is left out: ex = 2e-6 on sx = 0.004 gives 0.05 percent.
  out.fx_err = static_cast<float>(std::fabs(sx) <= 1e-10 ? ex : 100.0 * ex / std::fabs(sx));
  out.fy_err = static_cast<float>(std::fabs(sy) <= 1e-10 ? ey : 100.0 * ey / std::fabs(sy));
  // This also clears the 1e20 start value, which stays in fx_min when every pair is skipped.
  if (control().coord_system == kCoordRz) {
    out.fx_min = out.fx_max = out.fx_err = 0.0f;
  }
  grf::g_flush();
}

int calc_force_torque_path(float xc, float yc, std::span<const float> x,
                           std::span<const float> y, PathForce& out,
                           std::vector<std::int32_t>& elements,
                           std::vector<std::array<std::int32_t, 2>>& edges, int& error) {
  elements.clear();
  edges.clear();
  sum_force_polyline(xc, yc, x, y, out, elements, edges, error);
  return static_cast<int>(elements.size());
}

}  // namespace quelm::calc
