#include "model/draw/dxf_entities.h"

#include <cmath>

#include "base/program_state.h"
#include "base/numbers.h"

namespace quelm::model {

namespace {

bool list_full() { return static_cast<int>(dxf_capture().entities.size()) >= kMaxDxfEntities; }
}  // namespace

DxfCaptureState& dxf_capture() { return *state().model.dxf_capture; }

void dxfconv_add_line(float x1, float y1, float x2, float y2) {
  if (list_full()) return;
  dxf_capture().entities.push_back({'L', {x1, y1, x2, y2, 0.0}});
}

void dxfconv_add_arc(float r1, float phi1, float r2, float phi2, float xc, float yc, float,
                     float angle) {
  if (std::fabs(r1 - r2) < 1e-6f && std::fabs(phi1 - phi2) < 1e-6f) return;
  if (list_full()) return;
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
  if (sagitta < 1e-8 || det == 0.0) {
    dxf_capture().entities.push_back({'L', {p1x, p1y, p2x, p2y, 0.0}});
    return;
  }
  const double b2 = bx * bx + by * by, e2 = ex * ex + ey * ey;
  const double ux = (ey * b2 - by * e2) / det, uy = (bx * e2 - ex * b2) / det;
  const double ox = p1x + ux, oy = p1y + uy;
  const double start = std::atan2(p1y - oy, p1x - ox) * kRadToDeg;
  const double end = std::atan2(p2y - oy, p2x - ox) * kRadToDeg;
  // The arc runs counter-clockwise from P1 to P2 when M lies to the right of P1 -> P2.
  const bool ccw = bx * ey - by * ex > 0.0;
  if (ccw) {
    dxf_capture().entities.push_back({'A', {ox, oy, std::hypot(ux, uy), start, end}});
  } else {
    dxf_capture().entities.push_back({'A', {ox, oy, std::hypot(ux, uy), end, start}});
  }
}

}  // namespace quelm::model
