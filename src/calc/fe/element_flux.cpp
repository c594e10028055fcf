/*
 * Derives the flux density of an element as the curl of its node potentials, by a closed formula
 * for types 1 and 2 and from shape-function derivatives at a local point for types 3 to 5. Polar
 * models take one of two routes: element_compute_coords rewrites the nodes as (r, phi), or the
 * field is found in x-y and its components are turned at the element's mean angle. Where a callee
 * reads the coordinate system from the control state, a CoordSystemScope sets it and restores it.
 * The Maxwell stress on a segment takes a flux density as input.
 */
#include "calc/fe/element_flux.h"

#include <cmath>
#include <initializer_list>
#include <span>
#include <utility>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "calc/fe/coord_scope.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/element_nodes.h"
#include "calc/fe/field_constants.h"
#include "calc/fe/shape_functions.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/geometry/edge_normal_tangent.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

// Below this magnitude a radius is taken as the axis.
constexpr float kAxisRadius = 1e-30f;

// (dA/dy, -dA/dx) / rel_len of the triangle (i, j, k); false when |D| < 1e-10.
bool triangle_gradient(const float* x, const float* y, const float* a, int i, int j, int k,
                       float rel_len, double& bx, double& by) {
  const double xj = x[j] - static_cast<double>(x[i]), xk = x[k] - static_cast<double>(x[i]);
  const double yj = y[j] - static_cast<double>(y[i]), yk = y[k] - static_cast<double>(y[i]);
  const double aj = a[j] - static_cast<double>(a[i]), ak = a[k] - static_cast<double>(a[i]);
  const double d = (xj * yk - xk * yj) * rel_len;
  // d is twice the signed area times rel_len: legs of 5e-6 at a right angle with rel_len 1 give
  // 2.5e-11 and count as degenerate. Clockwise corners pass, because the sign cancels in the
  // quotients below.
  if (std::fabs(d) < 1e-10) return false;
  bx = (xj * ak - xk * aj) / d;
  by = (yj * ak - yk * aj) / d;
  return true;
}

}  // namespace

void ele_induc_disp_m(int n, const float* x, const float* y, const float* a, int type,
                      const float* m, float xi, float eta, int coord_system, float& b1,
                      float& b2, float rel_len) {
  b1 = 0.0f;
  b2 = 0.0f;
  if (n > kEleDim) n = kEleDim;
  const GeoMapping g = geo_mapping(type, x, y, xi, eta);
  double as = 0.0, at = 0.0, av = 0.0;
  const ShapeSet field = field_shape_set(type);
  // Without a matrix the node values of a type-5 element serve directly as the coefficients of its
  // field functions; with one, coefficient j is the sum of m(j, h) a_h over the nodes h.
  if (type <= 4 || (type == 5 && m == nullptr)) {
    for (int h = 0; h < n; ++h) {
      as += a[h] * field.dxi(h + 1, xi, eta);
      at += a[h] * field.deta(h + 1, xi, eta);
      av += a[h] * field.val(h + 1, xi, eta);
    }
  } else if (type == 5) {
    for (int h = 0; h < n; ++h) {
      for (int j = 0; j < n; ++j) {
        const double c = static_cast<double>(a[h]) * m[ele_idx(j, h)];
        as += c * field.dxi(j + 1, xi, eta);
        at += c * field.deta(j + 1, xi, eta);
        av += c * field.val(j + 1, xi, eta);
      }
    }
  }
  const double det = g.det();
  if (det <= 0.0 || rel_len == 0.0f) return;
  // Chain rule through the inverse Jacobian. With x = 2 xi and y = 4 eta the determinant is 8, and
  // a slope of 6 along xi gives dA/dx = 4 * 6 / 8 = 3.
  const double dadx = (g.yt * as - g.ys * at) / det;
  const double dady = (g.xs * at - g.xt * as) / det;
  const double r = g.r;
  const double len = rel_len;
  switch (coord_system) {
    case kCoordCartesian:
      b1 = static_cast<float>(dady / len);
      b2 = static_cast<float>(-dadx / len);
      break;
    case kCoordPolar:
      // The node arrays hold (r, phi) here, so dady is the derivative by the angle and needs the
      // division by r; on the axis the component is set to zero.
      b1 = std::fabs(r) < kAxisRadius ? 0.0f : static_cast<float>(dady / r / len);
      b2 = static_cast<float>(-dadx / len);
      break;
    case kCoordRz:
      b1 = static_cast<float>(-dady / len);
      // Near the axis A goes to zero in proportion to r, so A / r tends to dA/dr and the sum to
      // twice that slope: A = 3 r gives 6 by either branch.
      b2 = static_cast<float>((std::fabs(r) < kAxisRadius ? 2.0 * dadx : av / r + dadx) / len);
      break;
    default: break;
  }
}

bool ele_induc_closed(int type, const float* x, const float* y, const float* a, float rel_len,
                      double& bx, double& by) {
  bx = 0.0;
  by = 0.0;
  if (type != 2) return triangle_gradient(x, y, a, 0, 1, 2, rel_len, bx, by);
  double bx1, by1, bx2, by2;
  if (!triangle_gradient(x, y, a, 2, 3, 0, rel_len, bx1, by1)) return false;
  // The quadrilateral is split along the diagonal from corner 0 to corner 2. If corner 1 has
  // collapsed onto corner 0, this half has no area and the field of the other half stands for the
  // element.
  if (!triangle_gradient(x, y, a, 0, 1, 2, rel_len, bx2, by2)) {
    bx = bx1;
    by = by1;
    return true;
  }
  bx = 0.5 * (bx1 + bx2);
  by = 0.5 * (by1 + by2);
  return true;
}

namespace {

// True when two of the listed node pairs have potentials within 1e-6 of each other.
bool close_pair(const float* a, std::initializer_list<std::pair<int, int>> pairs) {
  // A single pair that is close enough decides.
  for (const auto& [i, j] : pairs) {
    if (std::fabs(a[i] - a[j]) < 1e-6f) return true;
  }
  return false;
}

}  // namespace

void ele_induc_disp(int n, const float* x, const float* y, const float* a, int type, int key,
                    float xi, float eta, float& b1, float& b2, float rel_len) {
  float m[kEleDim * kEleDim] = {};
  if (type == 5) ele_hier_matrix(n, key, m);
  ele_induc_disp_m(n, x, y, a, type, type == 5 ? m : nullptr, xi, eta, control().coord_system,
                   b1, b2, rel_len);
}

void ele_induc(int key, float& b1, float& b2) {
  b1 = 0.0f;
  b2 = 0.0f;
  if (key <= 0) return;
  EleData e;
  // A key of 0 or below gives zeros silently; a positive key that is not found also prints the
  // error.
  if (!gather_element(key, e)) {
    std::printf(" F-ERROR  element not found: ELE_INDUC\n");
    std::fflush(stdout);
    return;
  }
  ele_induc(key, e.type, e.len, e.nodes, b1, b2);
}

// For callers that already hold the nodes. The key then matters only to type 5, for its
// coefficient matrix.
void ele_induc(int key, int type, float len, const EleNodeData& d, float& b1, float& b2) {
  ele_induc_in(control().coord_system, key, type, len, d, b1, b2);
}

namespace {

// The flux density at a local point of an element of type 3, 4 or 5 in the coordinate system
// `inner` (the model's, x-y for a polar model): type 5 reads its coefficient matrix with the
// model's system set to `inner`, as it reads it.
void induc_at_point(int inner, int n, const float* x, const float* y, const float* a, int type,
                    int key, float xi, float eta, float& b1, float& b2, float len) {
  if (type == 5) {
    // ele_induc_disp has no parameter for the coordinate system and reads the control state, so
    // `inner` has to be set there. The other types pass it directly and leave the state alone.
    CoordSystemScope scope(inner);
    ele_induc_disp(n, x, y, a, type, key, xi, eta, b1, b2, len);
    return;
  }
  ele_induc_disp_m(n, x, y, a, type, nullptr, xi, eta, inner, b1, b2, len);
}

// The mean angle of an element's nodes (cartesian coordinates), at which a polar model gives
// the components of its field.
float mean_node_angle(const EleNodeData& d) {
  if (d.n <= 0) return 0.0f;
  float mx = 0.0f, my = 0.0f;
  // Averages the positions, not the angles: nodes at 179 and -179 degrees would average to 0,
  // while their centroid lies at 180.
  for (int i = 0; i < d.n; ++i) {
    mx += d.x[i];
    my += d.y[i];
  }
  float r = 0.0f, phi = 0.0f;
  model::cart_to_pol(mx / static_cast<float>(d.n), my / static_cast<float>(d.n), r, phi);
  return phi;
}

// (Bx, By) turned into (Br, Bphi) at the angle phi.
void turn_to_polar(float phi, float& b1, float& b2) {
  const float c = std::cos(phi), s = std::sin(phi);
  const float bx = b1, by = b2;
  // At phi = 90 degrees a field (1, 0) becomes (0, -1). Both inputs were copied first because b1
  // is overwritten before b2 is formed.
  b1 = c * bx + s * by;
  b2 = c * by - s * bx;
}

}  // namespace

void ele_induc_in(int coord, int key, int type, float len, const EleNodeData& d, float& b1,
                  float& b2) {
  b1 = 0.0f;
  b2 = 0.0f;
  const int n = d.n;
  if (coord == kCoordRz) {
    for (int i = 0; i < n; ++i) {
      // One node on or left of the axis is enough to give the whole element a zero field.
      if (d.x[i] <= 0.0f) return;
    }
  }
  const float phic = coord == kCoordPolar ? mean_node_angle(d) : 0.0f;
  // The nodes stay cartesian in a polar model, so the field is worked out in x-y and turned at the
  // end.
  const int inner = coord == kCoordPolar ? kCoordCartesian : coord;
  // Type 6 is neither closed nor matched by a branch below, so its field stays zero.
  const bool closed = !(type >= 3 && type <= 6);
  if (closed) {
    double bx, by;
    ele_induc_closed(type, d.x.data(), d.y.data(), d.vp.data(), len, bx, by);
    b1 = static_cast<float>(bx);
    b2 = static_cast<float>(by);
    if (coord == kCoordRz) {
      // (-dA/dz, A/r + dA/dr) with the mean A/r of the corners, dropped when the field runs
      // mainly along z and two corners share their potential.
      const int nc = type == 2 ? 4 : 3;
      double sa = 0.0, sr = 0.0;
      for (int i = 0; i < nc; ++i) {
        sa += d.vp[i];
        sr += d.x[i];
      }
      // The sum of A over the sum of r, not the mean of the quotients: potentials 2, 4, 6 at radii
      // 1, 2, 3 give 12 / 6 = 2. Corners close to the axis therefore cause no division by a tiny
      // radius of their own.
      double mean = sr > 1e-6 ? sa / sr : 0.0;
      const bool pair = type == 2 ? close_pair(d.vp.data(), {{0, 1}, {2, 3}, {0, 3}})
                                  : close_pair(d.vp.data(), {{0, 1}, {0, 2}, {1, 2}});
      if (std::fabs(bx) > std::fabs(by) && pair) mean = 0.0;
      // The closed formula returned (dA/dz, -dA/dr), so both signs turn here: Br = -dA/dz and Bz =
      // A/r + dA/dr.
      b1 = static_cast<float>(-bx);
      b2 = static_cast<float>(mean - by);
    }
  } else if (type == 3 || type == 5) {
    // The centroid of the reference triangle; type 4 below uses the centre (0, 0) of the reference
    // quadrilateral.
    induc_at_point(inner, n, d.x.data(), d.y.data(), d.vp.data(), type, key, 1.0f / 3.0f,
                   1.0f / 3.0f, b1, b2, len);
  } else if (type == 4) {
    induc_at_point(inner, n, d.x.data(), d.y.data(), d.vp.data(), type, key, 0.0f, 0.0f, b1, b2,
                   len);
  }
  if (coord == kCoordPolar) turn_to_polar(phic, b1, b2);
}

// Returns the coordinate system in which the element is to be evaluated and changes d to suit it.
// The caller has to use both together and set the control state for callees that read it.
int element_compute_coords(EleNodeData& d) {
  const int coord = control().coord_system;
  if (coord != kCoordPolar || d.n == 0) return coord;
  float r[kEleDim], phi[kEleDim];
  polar_node_coords(d, r, phi);
  int touches = 0;
  ele_near_origin(r, phi, d.n, touches);
  // The angle has no meaning at the origin, so an element touching it keeps its cartesian nodes.
  if (touches != 0) return kCoordCartesian;
  for (int i = 0; i < d.n; ++i) {
    d.x[i] = r[i];
    d.y[i] = phi[i];
  }
  return kCoordPolar;
}

void ele_bxy_at(int key, float xi, float eta, float& b1, float& b2) {
  b1 = 0.0f;
  b2 = 0.0f;
  EleData e;
  if (!gather_element(key, e)) return;
  EleNodeData& d = e.nodes;
  // The argument is evaluated before the scope changes the state, so element_compute_coords still
  // sees the model's own system. b1 and b2 are components in the system it returns.
  CoordSystemScope scope(element_compute_coords(d));
  ele_induc_disp(d.n, d.x.data(), d.y.data(), d.vp.data(), e.type, key, xi, eta, b1, b2, e.len);
}

void ele_induc_at(int key, float xi, float eta, float& b1, float& b2) {
  if (control().coord_system != kCoordPolar) {
    ele_bxy_at(key, xi, eta, b1, b2);
    return;
  }
  b1 = 0.0f;
  b2 = 0.0f;
  EleData e;
  if (!gather_element(key, e)) return;
  const EleNodeData& d = e.nodes;
  // The magnetostatic solution of a polar model is linear in x and y over each element.
  induc_at_point(kCoordCartesian, d.n, d.x.data(), d.y.data(), d.vp.data(), e.type, key, xi, eta,
                 b1, b2, e.len);
  // The components refer to the mean angle of the nodes, not to the angle of the point (xi, eta),
  // so each point of an element is turned alike.
  turn_to_polar(mean_node_angle(d), b1, b2);
}

void ele_solution_bxy(int key, float xi, float eta, float& bx, float& by) {
  if (control().coord_system != kCoordPolar) {
    ele_bxy_at(key, xi, eta, bx, by);
    return;
  }
  // With x-y set here, element_compute_coords leaves the nodes cartesian and ele_bxy_at returns
  // (Bx, By). Its inner scope restores x-y, this one the polar system.
  const CoordSystemScope cartesian(kCoordCartesian);
  ele_bxy_at(key, xi, eta, bx, by);
}

void field_at_point(int key, float xi, float eta, float& a) {
  a = 0.0f;
  EleData e;
  if (!gather_element(key, e)) return;
  EleNodeData& d = e.nodes;
  CoordSystemScope scope(element_compute_coords(d));
  ele_interp_value(d.n, d.vp.data(), e.type, key, xi, eta, a);
}

void field_at_point(int key, float xi, float eta, float& a, float& a_im) {
  a = 0.0f;
  a_im = 0.0f;
  EleData e;
  if (!gather_element(key, e)) return;
  EleNodeData& d = e.nodes;
  CoordSystemScope scope(element_compute_coords(d));
  ele_interp_value(d.n, d.vp.data(), e.type, key, xi, eta, a);
  ele_interp_value(d.n, d.vp_im.data(), e.type, key, xi, eta, a_im);
}

void ele_node_potential(int key, int type, int i, int node, float& re, float& im) {
  // i counts from 0, so this covers the fourth to sixth node of a type-5 element. Their potential
  // is interpolated at the node's local position instead of being read from the table.
  if (type == 5 && i >= 3 && i < 6) {
    float xi[10] = {}, eta[10] = {};
    ele_type_tab(5, xi, eta);
    const auto u = static_cast<std::size_t>(i);
    field_at_point(key, xi[u], eta[u], re, im);
    return;
  }
  const model::NodTable& t = model::db().nod_table;
  const auto u = static_cast<std::size_t>(node);
  re = t.vp_re[u];
  im = t.vp_im[u];
}

void ele_induc_coords(int key, int type, float rel_len, int n, const float* x, const float* y,
                      const float* a, float& b1, float& b2) {
  ele_induc_coords_in(control().coord_system, key, type, rel_len, n, x, y, a, b1, b2);
}

void ele_induc_coords_in(int coord, int key, int type, float rel_len, int n, const float* x,
                         const float* y, const float* a, float& b1, float& b2) {
  b1 = 0.0f;
  b2 = 0.0f;
  // The node coordinates must be cartesian in a polar model, and the result stays (Bx, By): unlike
  // ele_induc_in, nothing is turned to polar components.
  coord = coord == kCoordPolar ? kCoordCartesian : coord;
  n = std::clamp(n, 0, kEleDim);
  if (type == 6) return;
  if (type == 3 || type == 5) {
    induc_at_point(coord, n, x, y, a, type, key, 1.0f / 3.0f, 1.0f / 3.0f, b1, b2, rel_len);
    return;
  }
  if (type == 4) {
    induc_at_point(coord, n, x, y, a, type, key, 0.0f, 0.0f, b1, b2, rel_len);
    return;
  }
  double bx, by;
  ele_induc_closed(type, x, y, a, rel_len, bx, by);
  b1 = static_cast<float>(bx);
  b2 = static_cast<float>(by);
  if (coord == kCoordRz) {
    const int nc = type == 2 ? 4 : 3;
    float sr = 0.0f, sa = 0.0f;
    for (int i = 0; i < nc; ++i) {
      sr += x[i];
      sa += a[i];
    }
    float mean = sr > 1e-6f ? sa / sr : 0.0f;
    const bool pair = type == 2 ? close_pair(a, {{1, 0}, {2, 1}, {3, 2}, {3, 0}})
                                : close_pair(a, {{1, 0}, {2, 0}, {2, 1}});
    if (std::fabs(b2) < std::fabs(b1) && pair) mean = 0.0f;
    const float br = -b1;
    b2 = mean - b2;
    b1 = br;
  }
}

// Maxwell stress on a segment:
//   x-y:   t the unit tangent, Bn = t1 B2 - t2 B1, Bt = t1 B1 + t2 B2,
//          Sn = (Bn^2 - Bt^2) / 2, St = -Bn Bt; mode != 0 (Sn, St) K,
//          mode 0 (t1 Sn - t2 St, -t2 Sn - t1 St) K;
//   r-z:   F = 2 pi p1 (dp (B1^2 - B2^2) / 2 + dq B1 B2) / (dp^2 + dq^2); mode != 0 (0, F K),
//          mode 0 the normal and tangential parts of (0, F) K;
//   polar: radial segments Sn = (B2^2 - B1^2) / 2, St = -B1 B2; other segments, k = dp / dq,
//          o = p1 B1 B2 + k (B1^2 - B2^2) / 2, h = p1 (B1^2 - B2^2) / 2 - k B1 B2.
void maxwell_stress_seg(const float* b, const float* p1, const float* p2, float* s, int mode,
                        int coord_system) {
  constexpr float k = kNu0;
  s[0] = 0.0f;
  s[1] = 0.0f;
  const float dp = p2[0] - p1[0];
  const float dq = p2[1] - p1[1];
  const float len2 = dp * dp + dq * dq;
  // A segment without length has no tangent; leaving here with zero stress avoids dividing by its
  // length below.
  if (len2 == 0.0f) return;
  const float b1 = b[0], b2 = b[1];
  switch (coord_system) {
    case kCoordCartesian: {
      const float len = std::sqrt(len2);
      const float t1 = dp / len, t2 = dq / len;
      // A segment along x has t = (1, 0), so Bn = B2 and Bt = B1; a field (0, 1) then gives Sn =
      // 0.5 and St = 0 before the factor k.
      const float bn = t1 * b2 - t2 * b1;
      const float bt = t1 * b1 + t2 * b2;
      const float sn = (bn * bn - bt * bt) / 2.0f;
      const float st = -bn * bt;
      if (mode != 0) {
        s[0] = sn * k;
        s[1] = st * k;
      } else {
        s[0] = (t1 * sn - t2 * st) * k;
        s[1] = (-t2 * sn - t1 * st) * k;
      }
      break;
    }
    case kCoordRz: {
      const float f =
          kTwoPi * p1[0] * (dp * (b1 * b1 - b2 * b2) / 2.0f + dq * b1 * b2) / len2;
      if (mode != 0) {
        // Around the full circle the radial pull cancels, so s[0] keeps its zero and only the
        // axial part is given.
        s[1] = f * k;
      } else {
        float normal, tangential;
        model::edge_normal_tangent(p1, p2, p1, 0.0f, f, normal, tangential, coord_system);
        s[0] = normal * k;
        s[1] = tangential * k;
      }
      break;
    }
    case kCoordPolar: {
      const float q1 = p1[1];
      const float d = q1 < 1e-5f ? 1.0f : q1;
      // Counts the segment as radial when its angle hardly changes: 4e-6 at an angle of 0.5 is
      // 8e-6 relative. Start angles below 1e-5 are compared absolutely. The test also keeps dq
      // away from zero for the division dp / dq in the other branch.
      if (std::fabs(dq / d) < 1e-5f) {
        const float sn = (b2 * b2 - b1 * b1) / 2.0f;
        const float st = -b1 * b2;
        if (mode == 0) {
          s[0] = sn * k;
          s[1] = st * k;
        } else {
          // Mode non-zero gives x-y components: St acts along the radius (cos, sin) and Sn across
          // it along (sin, -cos).
          s[0] = (st * std::cos(q1) + sn * std::sin(q1)) * k;
          s[1] = (st * std::sin(q1) - sn * std::cos(q1)) * k;
        }
      } else {
        // On an arc kk is 0, and o and h are the tangential and radial force per radian: radius
        // 0.1 with Br = 1 and Bphi = 0.2 gives o = 0.02 and h = 0.048, before the factor k.
        const float kk = dp / dq;
        const float o = p1[0] * b1 * b2 + kk * (b1 * b1 - b2 * b2) / 2.0f;
        const float h = p1[0] * (b1 * b1 - b2 * b2) / 2.0f - kk * b1 * b2;
        if (mode != 0) {
          // Turns the radial part h and the angular part o into x-y at the angle of the first
          // point; the other mode splits them at the middle of the segment.
          s[0] = (h * std::cos(q1) - o * std::sin(q1)) * k;
          s[1] = (o * std::cos(q1) + h * std::sin(q1)) * k;
        } else {
          const float mid[2] = {0.5f * (p1[0] + p2[0]), 0.5f * (p1[1] + p2[1])};
          float normal, tangential;
          model::edge_normal_tangent(p1, p2, mid, h, o, normal, tangential, coord_system);
          s[0] = normal * k;
          s[1] = tangential * k;
        }
      }
      break;
    }
    default: break;
  }
}

void maxwell_stress_seg(const float* b, const float* p1, const float* p2, float* s, int mode) {
  maxwell_stress_seg(b, p1, p2, s, mode, control().coord_system);
}

}  // namespace quelm::calc
