#include "model/draw/dxf_entities.h"

#include <cmath>

#include "base/numbers.h"
#include "base/program_state.h"

namespace quelm::model {

DxfCaptureState& dxf_capture() { return *state().model.dxf_capture; }

void dxfconv_end_points(const DxfEntity& e, DxfPoint& p, DxfPoint& q) {
  if (e.kind == 'A') {
    const float a1 = e.v[3] * (kPi / 180.0f), a2 = e.v[4] * (kPi / 180.0f);
    p = {e.v[0] + e.v[2] * std::cos(a1), e.v[1] + e.v[2] * std::sin(a1)};
    q = {e.v[0] + e.v[2] * std::cos(a2), e.v[1] + e.v[2] * std::sin(a2)};
    return;
  }
  p = {e.v[0], e.v[1]};
  q = {e.v[2], e.v[3]};
}

int dxfconv_find_node(const DxfPoint& p) {
  const std::vector<DxfPoint>& nodes = dxf_capture().nodes;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    if (std::fabs(nodes[k].x - p.x) < kDxfNodeTolerance &&
        std::fabs(nodes[k].y - p.y) < kDxfNodeTolerance)
      return static_cast<int>(k) + 1;
  }
  return 0;
}

namespace {

int node_of(const DxfPoint& p) {
  const int found = dxfconv_find_node(p);
  if (found != 0) return found;
  std::vector<DxfPoint>& nodes = dxf_capture().nodes;
  nodes.push_back(p);
  return static_cast<int>(nodes.size());
}

}  // namespace

void dxfconv_register_nodes(DxfEntity& e) {
  DxfPoint p, q;
  dxfconv_end_points(e, p, q);
  e.nodes[0] = node_of(p);
  e.nodes[1] = node_of(q);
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
  dxfconv_append({'L', {x1, y1, x2, y2, 0.0f}, {}});
}

void dxfconv_add_arc(float r1, float phi1, float r2, float phi2, float xc, float yc, float,
                     float angle) {
  if (std::fabs(r1 - r2) < 1e-6f && std::fabs(phi1 - phi2) < 1e-6f) return;
  const double a = angle;
  const double p1x = r1 * std::cos(phi1 + a), p1y = r1 * std::sin(phi1 + a);
  const double p2x = r2 * std::cos(phi2 + a), p2y = r2 * std::sin(phi2 + a);
  const double rc = std::hypot(static_cast<double>(xc), static_cast<double>(yc));
  const double pc = std::atan2(static_cast<double>(yc), static_cast<double>(xc)) + a;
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
  const auto f = [](double v) { return static_cast<float>(v); };
  if (sagitta < 1e-8 || det == 0.0) {
    dxfconv_append({'L', {f(p1x), f(p1y), f(p2x), f(p2y), 0.0f}, {}});
    return;
  }
  const double b2 = bx * bx + by * by, e2 = ex * ex + ey * ey;
  const double ux = (ey * b2 - by * e2) / det, uy = (bx * e2 - ex * b2) / det;
  const double ox = p1x + ux, oy = p1y + uy;
  const double start = std::atan2(p1y - oy, p1x - ox) * kRadToDeg;
  const double end = std::atan2(p2y - oy, p2x - ox) * kRadToDeg;
  // The arc runs counter-clockwise from P1 to P2 when M lies to the right of P1 -> P2.
  const bool ccw = bx * ey - by * ex > 0.0;
  const float radius = f(std::hypot(ux, uy));
  if (ccw) {
    dxfconv_append({'A', {f(ox), f(oy), radius, f(start), f(end)}, {}});
  } else {
    dxfconv_append({'A', {f(ox), f(oy), radius, f(end), f(start)}, {}});
  }
}

}  // namespace quelm::model
