#include "model/turbo/sm_stator_yoke.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_arc.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_rotor_body.h"

namespace quelm::model {

namespace sm_stator_yoke_detail {
namespace {

constexpr double kZero = 1e-7;
constexpr int kMaxPolyline = 500;

int yoke_nodes(double length) {
  const SmModelCommon& r = sm();
  const double ref = r.reference_length > kZero ? r.reference_length : 1.0;
  int n = static_cast<int>(60.0 * r.KKS * length / ref + 0.85) + 1;
  if (n <= 1 && length > kZero) n = 2;
  return n;
}

int polyline_node(double radius, double angle, bool look_up) {
  float x = 0.0f, y = 0.0f;
  pol_to_cart(static_cast<float>(radius), static_cast<float>(angle), x, y);
  if (look_up) {
    int key = 0, found = 1;
    find_nod_near(x, y, 0.1f, key, found);
    if (found == 0 && key > 0) return key;
  }
  int key = 0;
  nxt_nkey(key);
  writ_nod(key, 2, 0, 0, 0, static_cast<float>(radius), static_cast<float>(angle), 0.0f, 0.0f);
  return key;
}

// One row of tie-bolt holes.
struct HoleRow {
  bool enabled = false;
  int count = 0;          // AZB
  double diameter = 0.0;  // DZB, mm
  double radius = 0.0;    // RZB, mm
  double first = 0.0;     // angle of the first hole
  double pitch = 0.0;
  bool on_boundary = false;
  std::vector<double> angles;  // the holes of the pole pitch
};

}  // namespace
}  // namespace sm_stator_yoke_detail

void sm_polyline_chains(std::span<const double> radii, std::span<const double> angles, int mode) {
  using namespace sm_stator_yoke_detail;
  const std::size_t count = std::min({radii.size(), angles.size(), static_cast<std::size_t>(kMaxPolyline)});
  if (count == 0) return;
  int prev = polyline_node(radii[0], angles[0], mode == 1 || mode == 3);
  for (std::size_t i = 1; i < count; ++i) {
    const bool last = i + 1 == count;
    const int node = polyline_node(radii[i], angles[i], last && (mode == 2 || mode == 3));
    if (node == prev) continue;
    int chain = 0;
    nxt_nckey(chain);
    writ_ndchn(chain, prev, node, 0);
    draw_ndchn_ends(2, chain, 1);
    sm().next_chain_key = chain + 1;
    prev = node;
  }
}

void sm_stator_yoke(int& status, std::string& message, int& marker_next) {
  using namespace sm_stator_yoke_detail;
  SmModelCommon& r = sm();
  message = std::string(60, ' ');
  status = 0;
  ControlState& c = control();
  const int kept_coord = c.coord_system;
  c.coord_system = 0;
  const double pole = r.PPZ != 0 ? kSmPi / r.PPZ : kSmPi;
  const double ri = r.yoke_inner_radius, ro = r.DAS / 2.0;
  std::array<HoleRow, 2> rows;
  for (int k = 0; k < 2; ++k) {
    HoleRow& h = rows[static_cast<std::size_t>(k)];
    float& offset = k == 0 ? r.A1 : r.A2;
    h.enabled = r.tie_bolt_row_enabled[static_cast<std::size_t>(k)] != 0 && r.AZB[static_cast<std::size_t>(k)] > 0;
    if (!h.enabled) continue;
    while (offset < 0.0f) offset += 1.0f;
    offset -= std::floor(offset);
    h.count = r.AZB[static_cast<std::size_t>(k)];
    h.diameter = r.DZB[static_cast<std::size_t>(k)];
    h.radius = r.RZB[static_cast<std::size_t>(k)];
    if (h.diameter < kZero || h.radius < kZero) {
      status = 10;
      message = blank_pad("Durchmesser und Radien nicht 0!", 60);
      c.coord_system = kept_coord;
      return;
    }
    h.pitch = kSmTwoPi / h.count;
    h.first = h.pitch * offset;
    h.on_boundary = h.first < kZero;
    const double half_angle = 2.0 * std::asin(std::min(1.0, h.diameter / 2.0 / h.radius));
    for (double a = h.first; a <= pole + kZero; a += h.pitch) h.angles.push_back(a);
    bool cut = h.first > kZero && h.first < half_angle;
    for (double a : h.angles) {
      const double gap = pole - a;
      if (std::fabs(gap) > kZero && std::fabs(gap) < half_angle) cut = true;
    }
    if (cut) {
      status = 11;
      message = blank_pad("Versatz zu klein, Kreis NR." + std::to_string(k + 1) +
                              " nicht im Durchm. geschnitten !", 60);
      c.coord_system = kept_coord;
      return;
    }
  }
  const HoleRow& h1 = rows[0];
  const HoleRow& h2 = rows[1];
  // Radial layers from Ri outwards; a hole on the boundary splits them at its edges.
  std::vector<double> layer_ends;
  double rc = ri;
  if (h1.enabled && h1.on_boundary) {
    layer_ends.push_back(h1.radius - h1.diameter / 2.0);
    layer_ends.push_back(h1.radius + h1.diameter / 2.0);
    rc = h1.radius + h1.diameter / 2.0;
  }
  if (h2.enabled && h2.on_boundary) {
    layer_ends.push_back(h2.radius - h2.diameter / 2.0);
    layer_ends.push_back(h2.radius + h2.diameter / 2.0);
  }
  layer_ends.push_back(ro);
  (void)rc;
  std::vector<double> radii;
  radii.push_back(ri);
  double start = ri, spacing = 0.0;
  for (double end : layer_ends) {
    const double length = end - start;
    const int n = yoke_nodes(length);
    if (n < 2 || length <= kZero) {
      start = std::max(start, end);
      continue;
    }
    spacing = length / (n - 1);
    for (int j = 1; j < n; ++j) radii.push_back(start + spacing * j);
    start = end;
  }
  r.yoke_node_spacing = static_cast<float>(spacing);

  // Region markers: the holes (air) and the yoke iron.
  bool room = true;
  for (const HoleRow& h : rows) {
    if (!h.enabled) continue;
    const double shift = std::atan2(h.diameter / 4.0, h.radius);
    for (double a : h.angles) {
      const double at = std::fabs(a - pole) < kZero ? a - shift : a + shift;
      room = room && sm_add_region_marker(marker_next, h.radius * std::cos(at), h.radius * std::sin(at), 20);
      r.Subregion_X[19] = static_cast<float>(h.radius * std::cos(at));
      r.Subregion_Y[19] = static_cast<float>(h.radius * std::sin(at));
    }
  }
  double c6 = 0.999 * ro;
  double inner_edge = ro;
  for (const HoleRow& h : rows)
    if (h.enabled) inner_edge = std::min(inner_edge, h.radius - h.diameter / 2.0);
  if (h1.enabled || h2.enabled) c6 = 0.5 * (ri + inner_edge);
  room = room && sm_add_region_marker(marker_next, 0.99999505 * c6, 0.0031415878 * c6, 2);
  r.Subregion_X[1] = static_cast<float>(0.99999505 * c6);
  r.Subregion_Y[1] = static_cast<float>(0.0031415878 * c6);
  if (!room) {
    status = 3;
    message = blank_pad(" Too many region markers !", 60);
    c.coord_system = kept_coord;
    return;
  }

  // Both radial boundaries through the same radii.
  for (double angle : {0.0, pole}) {
    std::vector<double> rad, ang;
    for (double x : radii) {
      rad.push_back(x * 0.001);
      ang.push_back(angle);
    }
    sm_polyline_chains(rad, ang, 1);
  }
  // The holes and the arcs between them along the pitch circle. Each hole is outlined in
  // halves (a half hole on a boundary in quarters) between its points of smallest and largest
  // angle about the machine axis, where the arcs of the row attach.
  for (const HoleRow& h : rows) {
    if (!h.enabled) continue;
    const int outline = std::max(3, static_cast<int>(1.4 * yoke_nodes(h.diameter * kSmPi / 2.0)));
    const int quarter = std::max(2, (outline + 1) / 2);
    const double per_pole = static_cast<double>(h.count) / (2.0 * std::max(r.PPZ, 1));
    const double cc = per_pole > 0.0 ? h.radius * r.KKS * (kSmPi / per_pole) / 40.0 : 0.0;
    const double hr = h.diameter / 2.0;
    const double attach_r = std::hypot(h.radius, hr), attach_da = std::atan2(hr, h.radius);
    // The boundary-line radius nearest the pitch circle (both boundaries carry it).
    double line_r = radii.front();
    for (double x : radii)
      if (std::fabs(x - h.radius) < std::fabs(line_r - h.radius)) line_r = x;
    const auto outline_part = [&](double a, double from, double to, int nodes, int mode) {
      const double cx = h.radius * std::cos(a), cy = h.radius * std::sin(a);
      std::vector<double> rad, ang;
      for (int j = 0; j < nodes; ++j) {
        const double t = from + (to - from) * j / (nodes - 1);
        const double px = cx + hr * std::cos(t), py = cy + hr * std::sin(t);
        rad.push_back(std::hypot(px, py) * 0.001);
        ang.push_back(std::atan2(py, px));
      }
      sm_polyline_chains(rad, ang, mode);
    };
    const auto pitch_arc = [&](double r1m, double p1, double r2m, double p2, int nodes) {
      float r1 = static_cast<float>(r1m * 0.001), a1 = static_cast<float>(p1);
      float r2 = static_cast<float>(r2m * 0.001), a2 = static_cast<float>(p2);
      ndchn_arc_center(r1, a1, r2, a2, std::max(nodes, 2), 0.0f);
    };
    double last_r = line_r, last_a = 0.0, last_centre = 0.0;
    bool from_boundary = true;
    for (double a : h.angles) {
      const bool at_start = a < kZero, at_end = std::fabs(a - pole) < kZero;
      if (at_start) {
        outline_part(a, 0.0, kSmPi / 2.0, quarter, 1);
        outline_part(a, kSmPi / 2.0, kSmPi, quarter, 3);
      } else if (at_end) {
        outline_part(a, a, a - kSmPi / 2.0, quarter, 1);
        outline_part(a, a - kSmPi / 2.0, a - kSmPi, quarter, 3);
      } else {
        outline_part(a, a - kSmPi / 2.0, a + kSmPi / 2.0, outline, 0);
        outline_part(a, a + kSmPi / 2.0, a + 1.5 * kSmPi, outline, 3);
      }
      if (!at_start) {
        const double fraction = from_boundary ? (a - last_centre) / h.pitch : 1.0;
        pitch_arc(last_r, last_a, attach_r, a - attach_da,
                  static_cast<int>(std::lround(cc * fraction)) + 1);
      }
      from_boundary = false;
      last_r = attach_r;
      last_a = a + attach_da;
      last_centre = a;
    }
    if (h.angles.empty() || std::fabs(h.angles.back() - pole) > kZero) {
      const double fraction = (pole - last_centre) / h.pitch;
      pitch_arc(last_r, last_a, line_r, pole, static_cast<int>(std::lround(cc * fraction)) + 1);
    }
  }
  // The outer circle.
  const int outer = std::max(2, static_cast<int>(std::lround(yoke_nodes(pole * ro) / 2.0)));
  std::vector<double> rad, ang;
  for (int m = 0; m < outer; ++m) {
    rad.push_back(ro * 0.001);
    ang.push_back(m * pole / (outer - 1));
  }
  sm_polyline_chains(rad, ang, 3);
  c.coord_system = kept_coord;
}

}  // namespace quelm::model
