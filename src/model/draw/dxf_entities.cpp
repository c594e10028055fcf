#include "model/draw/dxf_entities.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/program_state.h"

namespace quelm::model {

namespace {

// Two radii of 4-byte reals closer than this, relatively, are one (a few units of the last place).
constexpr double kSameRadius = 1e-6;

}  // namespace

DxfCaptureState& dxf_capture() { return *state().model.dxf_capture; }

void dxfconv_end_points(const DxfEntity& e, DxfPoint& p, DxfPoint& q) {
  if (e.kind == 'A') {
    const double a1 = e.v[3] * kDegToRad, a2 = e.v[4] * kDegToRad;
    p = {e.v[0] + e.v[2] * std::cos(a1), e.v[1] + e.v[2] * std::sin(a1)};
    q = {e.v[0] + e.v[2] * std::cos(a2), e.v[1] + e.v[2] * std::sin(a2)};
    return;
  }
  p = {e.v[0], e.v[1]};
  q = {e.v[2], e.v[3]};
}

int dxfconv_find_node(const DxfPoint& p) {
  const std::vector<DxfNode>& nodes = dxf_capture().nodes;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    if (std::fabs(nodes[k].p.x - p.x) < kDxfNodeTolerance && std::fabs(nodes[k].p.y - p.y) < kDxfNodeTolerance)
      return static_cast<int>(k) + 1;
  }
  return 0;
}

namespace {

int node_of(const DxfPoint& p, bool on_arc) {
  std::vector<DxfNode>& nodes = dxf_capture().nodes;
  const int found = dxfconv_find_node(p);
  if (found != 0) {
    DxfNode& n = nodes[static_cast<std::size_t>(found - 1)];
    if (on_arc && !n.on_arc) n = {p, true};
    return found;
  }
  nodes.push_back({p, on_arc});
  return static_cast<int>(nodes.size());
}

DxfPoint node_point(int node) { return dxf_capture().nodes[static_cast<std::size_t>(node - 1)].p; }

}  // namespace

void dxfconv_register_nodes(DxfEntity& e) {
  DxfPoint p, q;
  dxfconv_end_points(e, p, q);
  e.nodes[0] = node_of(p, e.kind == 'A');
  e.nodes[1] = node_of(q, e.kind == 'A');
}

DxfEntity dxfconv_written(const DxfEntity& e) {
  if (e.nodes[0] <= 0 || e.nodes[1] <= 0) return e;
  DxfEntity w = e;
  const DxfPoint p = node_point(e.nodes[0]), q = node_point(e.nodes[1]);
  if (e.kind == 'A') {
    w.v[3] = std::atan2(p.y - e.v[1], p.x - e.v[0]) * kRadToDeg;
    w.v[4] = std::atan2(q.y - e.v[1], q.x - e.v[0]) * kRadToDeg;
  } else {
    w.v = {p.x, p.y, q.x, q.y, 0.0};
  }
  return w;
}

void dxfconv_append(DxfEntity e) {
  DxfCaptureState& c = dxf_capture();
  if (static_cast<int>(c.entities.size()) >= c.capacity) {
    if (c.unit != 0) ++c.dropped;
    return;
  }
  dxfconv_register_nodes(e);
  c.entities.push_back(e);
}

void dxfconv_add_line(float x1, float y1, float x2, float y2) {
  dxfconv_append({'L', {decimal_double(x1), decimal_double(y1), decimal_double(x2), decimal_double(y2), 0.0}, {}});
}

void dxfconv_add_arc(float r1_f, float phi1_f, float r2_f, float phi2_f, float xc_f, float yc_f, float,
                     float angle) {
  if (std::fabs(r1_f - r2_f) < 1e-6f && std::fabs(phi1_f - phi2_f) < 1e-6f) return;
  // Radii and the centre as the decimals they stand for, angles as they are.
  const double r1 = decimal_double(r1_f), r2 = decimal_double(r2_f);
  const double xc = decimal_double(xc_f), yc = decimal_double(yc_f);
  const double phi1 = phi1_f, phi2 = phi2_f;
  const double a = angle;
  const double p1x = r1 * std::cos(phi1 + a), p1y = r1 * std::sin(phi1 + a);
  const double p2x = r2 * std::cos(phi2 + a), p2y = r2 * std::sin(phi2 + a);
  const double rc = std::hypot(xc, yc);
  const double pc = std::atan2(yc, xc) + a;
  const double cx = rc * std::cos(pc), cy = rc * std::sin(pc);
  const double d1 = std::hypot(p1x - cx, p1y - cy), d2 = std::hypot(p2x - cx, p2y - cy);
  const double a1 = std::atan2(p1y - cy, p1x - cx);
  double sweep = std::atan2(p2y - cy, p2x - cx) - a1;
  if (sweep <= 0.0) sweep += kTwoPiD;
  const double am = a1 + 0.5 * sweep, dm = 0.5 * (d1 + d2);
  const double mx = cx + dm * std::cos(am), my = cy + dm * std::sin(am);
  // Circle through P1, M, P2.
  const double bx = mx - p1x, by = my - p1y, ex = p2x - p1x, ey = p2y - p1y;
  const double det = 2.0 * (bx * ey - by * ex);
  const double chord = std::hypot(ex, ey);
  const double sagitta = chord > 0.0 ? std::fabs(bx * ey - by * ex) / chord : std::hypot(bx, by);
  if (sagitta < 1e-8 || det == 0.0) {
    dxfconv_append({'L', {p1x, p1y, p2x, p2y, 0.0}, {}});
    return;
  }
  // An arc about the origin between points at one distance from it (the bores, yokes and air
  // gaps of a machine), the two radii equal but for the roundings of 4-byte arithmetic, is the
  // circle of that radius: the radius as drawn, not as fitted.
  if (xc == 0.0 && yc == 0.0 && std::fabs(r1 - r2) <= kSameRadius * std::max(r1, r2)) {
    const double r = decimal_double(static_cast<float>(0.5 * (r1 + r2)));
    dxfconv_append({'A', {0.0, 0.0, r, std::atan2(p1y, p1x) * kRadToDeg, std::atan2(p2y, p2x) * kRadToDeg}, {}});
    return;
  }
  const double b2 = bx * bx + by * by, e2 = ex * ex + ey * ey;
  const double ux = (ey * b2 - by * e2) / det, uy = (bx * e2 - ex * b2) / det;
  const double ox = p1x + ux, oy = p1y + uy;
  const double start = std::atan2(p1y - oy, p1x - ox) * kRadToDeg;
  const double end = std::atan2(p2y - oy, p2x - ox) * kRadToDeg;
  // The arc runs counter-clockwise from P1 to P2 when M lies to the right of P1 -> P2.
  const bool ccw = bx * ey - by * ex > 0.0;
  const double radius = std::hypot(ux, uy);
  if (ccw) {
    dxfconv_append({'A', {ox, oy, radius, start, end}, {}});
  } else {
    dxfconv_append({'A', {ox, oy, radius, end, start}, {}});
  }
}

}  // namespace quelm::model
