/*
 * Cuts a path into straight stretches, each within one element, and evaluates the field of a
 * single element at cartesian points. The key of a stretch, and its `other` when not 0, can be
 * handed to PieceField::load, which has to succeed before `at`: it stores the node data, the
 * coordinate system and the type 5 matrix that `at` reads. `at` converts the point to model
 * coordinates, inverts the element mapping with element_local_point and turns a polar result back
 * into x and y.
 */
#include "calc/eval/path_piece_field.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "calc/eval/element_path_points.h"
#include "calc/eval/mesh_walk.h"
#include "calc/fe/coord_scope.h"
#include "calc/fe/element_flux.h"
#include "calc/fe/element_interp.h"
#include "calc/fe/shape_functions.h"
#include "calc/multi/multi_results.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

// Relative to the side: on a side 10 mm long a point may lie 0.1 micrometres off the line.
constexpr double kOnSide = 1e-5;

// Both ends must lie on the same side; a stretch from one side to another runs through the
// interior and gives 0.
int across_side(int key, const PathPoint& p, const PathPoint& q) {
  EleOutline o;
  if (!load_outline(key, o)) return 0;
  for (int j = 0; j < o.nc; ++j) {
    const int k = (j + 1) % o.nc;
    const double ex = o.x[k] - o.x[j], ey = o.y[k] - o.y[j];
    const double len2 = ex * ex + ey * ey;
    if (len2 <= 0.0) continue;
    auto on_side = [&](const PathPoint& r) {
      // The cross product is the distance from the side times its length, hence the comparison
      // with len2; t runs from 0 to 1 along the side.
      const double rx = r[0] - o.x[j], ry = r[1] - o.y[j];
      const double t = (rx * ex + ry * ey) / len2;
      return std::fabs(ex * ry - ey * rx) <= kOnSide * len2 && t >= -kOnSide &&
             t <= 1.0 + kOnSide;
    };
    if (on_side(p) && on_side(q)) return model::get_ele_nbr(key, o.node[j], o.node[k]);
  }
  return 0;
}

}  // namespace

std::vector<PathStretch> path_stretches(std::span<const double> x, std::span<const double> y) {
  std::vector<PathStretch> out;
  const std::size_t n = std::min(x.size(), y.size());
  if (n > static_cast<std::size_t>(kMaxPathPoints)) {
    write_mess(" Number of points too large !!");
    return out;
  }
  if (n < 2 || model::get_numnc() <= 0) return out;
  std::vector<WalkVisit> visits;
  {
    CoordSystemScope scope(kCoordCartesian);
    walk_polyline(x.first(n), y.first(n), visits);
  }
  std::vector<PathPoint> piece;
  for (const WalkVisit& v : visits) {
    // The path's own points inside the passage become cuts: with first_point 2 and end_point 4,
    // points 2 and 3 lie between the ends and up to three stretches result.
    piece.assign(1, {v.from_x, v.from_y});
    for (int i = v.first_point; i < v.end_point && i < static_cast<int>(n); ++i) {
      piece.push_back({x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]});
    }
    piece.push_back({v.to_x, v.to_y});
    bool first = true;
    for (std::size_t i = 0; i + 1 < piece.size(); ++i) {
      if (piece[i] == piece[i + 1]) continue;
      PathStretch s{v.key, 0, {piece[i], piece[i + 1]}, first};
      s.other = across_side(v.key, s.p[0], s.p[1]);
      out.push_back(s);
      // Cleared only after a stretch was stored, so a skipped piece of no length does not use up
      // the flag.
      first = false;
    }
  }
  return out;
}

bool element_local_point(int type, const float* x, const float* y, double px, double py,
                         double& xi, double& eta) {
  const ShapeSet geo = geo_shape_set(type);
  const int ng = ele_geo_nodes(type);
  if (ng == 0) return false;
  float cs = 0.0f, ct = 0.0f;
  path_centre_local(type, cs, ct);
  xi = cs;
  eta = ct;
  for (int it = 0; it < 20; ++it) {
    // The residual: the mapped position at (xi, eta) minus the wanted point.
    double fx = -px, fy = -py;
    for (int k = 0; k < ng; ++k) {
      const double nk = geo.val(k + 1, xi, eta);
      fx += nk * x[k];
      fy += nk * y[k];
    }
    const GeoMapping g = geo_mapping(type, x, y, xi, eta);
    const double det = g.det();
    // Written as a negation so that a NaN determinant is refused too.
    if (!(std::fabs(det) > 1e-300)) return false;
    const double dxi = (g.yt * fx - g.xt * fy) / det;
    const double deta = (g.xs * fy - g.ys * fx) / det;
    xi -= dxi;
    eta -= deta;
    if (std::fabs(dxi) + std::fabs(deta) <= 1e-12) break;
  }
  return std::isfinite(xi) && std::isfinite(eta);
}

bool PieceField::load(int key) {
  if (key <= 0 || !model::db().ele_table.in_use(key)) return false;
  gather_required_element(key, e_);
  // Overwrites the divisor, so a caller's own value has to be set after `load`.
  len = e_.len;
  coord_ = element_compute_coords(e_.nodes);
  complex_ = time_harmonic_field(control());
  if (e_.type == 5) {
    CoordSystemScope scope(coord_);
    ele_hier_matrix(e_.nodes.n, key, m_.data());
  }
  return true;
}

void PieceField::at(double px, double py, double* b_re, double* b_im) const {
  // Zeroed first: a point without local coordinates leaves a zero field.
  b_re[0] = b_re[1] = b_im[0] = b_im[1] = 0.0;
  const EleNodeData& d = e_.nodes;
  const bool polar = coord_ == kCoordPolar;
  double u = px, v = py, phi = 0.0;
  if (polar) {
    // The first node's angle fixes the branch: with the node at 170 degrees, a point at -175
    // becomes 185 and so stays beside its element.
    const double branch = d.n > 0 ? d.y[0] : 0.0;
    phi = std::atan2(py, px);
    while (phi - branch > kPiDouble) phi -= kTwoPiDouble;
    while (phi - branch < -kPiDouble) phi += kTwoPiDouble;
    u = std::hypot(px, py);
    v = phi;
  }
  double xi = 0.0, eta = 0.0;
  if (!element_local_point(e_.type, d.x.data(), d.y.data(), u, v, xi, eta)) return;
  const float* m = e_.type == 5 ? m_.data() : nullptr;
  const auto s = static_cast<float>(xi), t = static_cast<float>(eta);
  float b1 = 0.0f, b2 = 0.0f;
  ele_induc_disp_m(d.n, d.x.data(), d.y.data(), d.vp.data(), e_.type, m, s, t, coord_, b1, b2,
                   len);
  b_re[0] = b1;
  b_re[1] = b2;
  if (complex_) {
    ele_induc_disp_m(d.n, d.x.data(), d.y.data(), d.vp_im.data(), e_.type, m, s, t, coord_, b1,
                     b2, len);
    b_im[0] = b1;
    b_im[1] = b2;
  }
  if (polar) {
    // At 90 degrees a purely radial field of 1 becomes (0, 1).
    const double c = std::cos(phi), sn = std::sin(phi);
    for (double* b : {b_re, b_im}) {
      const double br = b[0], bp = b[1];
      b[0] = br * c - bp * sn;
      b[1] = br * sn + bp * c;
    }
  }
}

}  // namespace quelm::calc
