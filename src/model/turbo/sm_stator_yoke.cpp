#include "model/turbo/sm_stator_yoke.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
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
// The yoke's dimensions are in mm, the chains' points in m.
constexpr double kMmToM = 0.001;
// Nodes per reference length along the yoke: its field varies slowly, so its chains are
// coarser than those of the slots.
constexpr double kYokeDensity = 60.0;
// A node count is rounded up from 0.15 of a node on, so that a short layer keeps its node.
constexpr double kRoundUp = 0.85;
// A node within a tenth of the search distance is the one already there.
constexpr float kSearchFactor = 0.1f;
// The outline of a hole is 1.4 times denser than the yoke: the field bends round the hole.
constexpr double kHoleOutlineFactor = 1.4;
// The pitch-circle arc of a hole pitch carries RZB KKS (pi / holes per pole) / 40 nodes.
constexpr double kPitchArcDivisor = 40.0;
// Without holes the yoke's marker lies just inside the outer circle.
constexpr double kOuterMarkerFraction = 0.999;
// cos and sin of 0.0031416 rad: the yoke's marker just off the radial boundary at angle 0.
constexpr double kMarkerCos = 0.99999505, kMarkerSin = 0.0031415878;
// The region kinds of the markers (the subregion tables are indexed by kind - 1).
constexpr int kKindYoke = 2, kKindHole = 20;
constexpr int kStatusMarkersFull = 3, kStatusNoSize = 10, kStatusCut = 11;
// `sm_polyline_chains` modes: which end nodes are looked up among the existing ones.
constexpr int kNewNodes = 0, kFirstLookedUp = 1, kBothLookedUp = 3;

int yoke_nodes(double length) {
  const SmModelCommon& r = sm();
  const double ref = r.reference_length > kZero ? r.reference_length : 1.0;
  int n = static_cast<int>(kYokeDensity * r.KKS * length / ref + kRoundUp) + 1;
  if (n <= 1 && length > kZero) n = 2;
  return n;
}

int polyline_node(double radius, double angle, bool look_up) {
  float x = 0.0f, y = 0.0f;
  pol_to_cart(static_cast<float>(radius), static_cast<float>(angle), x, y);
  if (look_up) {
    int key = 0, found = 1;
    find_nod_near(x, y, kSearchFactor, key, found);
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

// The coordinate system the yoke is drawn in (Cartesian), the caller's given back at the end.
class CartesianWhileBuilding {
 public:
  CartesianWhileBuilding() : kept_(control().coord_system) {
    control().coord_system = kCoordCartesian;
  }
  ~CartesianWhileBuilding() { control().coord_system = kept_; }
  CartesianWhileBuilding(const CartesianWhileBuilding&) = delete;
  CartesianWhileBuilding& operator=(const CartesianWhileBuilding&) = delete;

 private:
  int kept_;
};

// Row k (0 or 1) of the tie-bolt holes from the record, its offset brought into [0, 1) there.
// False, with the status and message, for a row without size or one a boundary would cut.
bool read_hole_row(SmModelCommon& r, int k, double pole, HoleRow& h, int& status,
                   std::string& message) {
  const auto row = static_cast<std::size_t>(k);
  float& offset = k == 0 ? r.A1 : r.A2;
  h.enabled = r.tie_bolt_row_enabled[row] != 0 && r.AZB[row] > 0;
  if (!h.enabled) return true;
  while (offset < 0.0f) offset += 1.0f;
  offset -= std::floor(offset);
  h.count = r.AZB[row];
  h.diameter = r.DZB[row];
  h.radius = r.RZB[row];
  if (h.diameter < kZero || h.radius < kZero) {
    status = kStatusNoSize;
    message = blank_pad("Durchmesser und Radien nicht 0!", 60);
    return false;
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
    status = kStatusCut;
    message = blank_pad("Versatz zu klein, Kreis NR." + std::to_string(k + 1) +
                            " nicht im Durchm. geschnitten !", 60);
    return false;
  }
  return true;
}

// The node radii (mm) of both radial boundaries: layers from Ri outwards, split at the edges
// of a hole centred on a boundary. `spacing` is the node distance of the last layer.
std::vector<double> boundary_radii(double ri, double ro, const std::array<HoleRow, 2>& rows,
                                   double& spacing) {
  std::vector<double> layer_ends;
  for (const HoleRow& h : rows) {
    if (!h.enabled || !h.on_boundary) continue;
    layer_ends.push_back(h.radius - h.diameter / 2.0);
    layer_ends.push_back(h.radius + h.diameter / 2.0);
  }
  layer_ends.push_back(ro);
  std::vector<double> radii;
  radii.push_back(ri);
  double start = ri;
  spacing = 0.0;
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
  return radii;
}

// The region markers: each hole (air, a quarter diameter off its centre into the pitch) and
// the yoke iron (between Ri and the innermost hole edge). False when the markers run full.
bool place_markers(SmModelCommon& r, const std::array<HoleRow, 2>& rows, double ri, double ro,
                   double pole, int& marker_next) {
  bool room = true;
  for (const HoleRow& h : rows) {
    if (!h.enabled) continue;
    const double shift = std::atan2(h.diameter / 4.0, h.radius);
    for (double a : h.angles) {
      const double at = std::fabs(a - pole) < kZero ? a - shift : a + shift;
      room = room && sm_add_region_marker(marker_next, h.radius * std::cos(at),
                                          h.radius * std::sin(at), kKindHole);
      r.Subregion_X[kKindHole - 1] = static_cast<float>(h.radius * std::cos(at));
      r.Subregion_Y[kKindHole - 1] = static_cast<float>(h.radius * std::sin(at));
    }
  }
  double c6 = kOuterMarkerFraction * ro;
  double inner_edge = ro;
  for (const HoleRow& h : rows)
    if (h.enabled) inner_edge = std::min(inner_edge, h.radius - h.diameter / 2.0);
  if (rows[0].enabled || rows[1].enabled) c6 = 0.5 * (ri + inner_edge);
  room = room && sm_add_region_marker(marker_next, kMarkerCos * c6, kMarkerSin * c6, kKindYoke);
  r.Subregion_X[kKindYoke - 1] = static_cast<float>(kMarkerCos * c6);
  r.Subregion_Y[kKindYoke - 1] = static_cast<float>(kMarkerSin * c6);
  return room;
}

// Both radial boundaries, at 0 and at the pole pitch, through the same radii.
void radial_boundaries(const std::vector<double>& radii, double pole) {
  for (double angle : {0.0, pole}) {
    std::vector<double> rad, ang;
    for (double x : radii) {
      rad.push_back(x * kMmToM);
      ang.push_back(angle);
    }
    sm_polyline_chains(rad, ang, kFirstLookedUp);
  }
}

// A part of the outline of the hole centred at angle a, from `from` to `to` (angles about the
// hole's centre) in `nodes` nodes.
void hole_outline_part(const HoleRow& h, double a, double from, double to, int nodes, int mode) {
  const double hr = h.diameter / 2.0;
  const double cx = h.radius * std::cos(a), cy = h.radius * std::sin(a);
  std::vector<double> rad, ang;
  for (int j = 0; j < nodes; ++j) {
    const double t = from + (to - from) * j / (nodes - 1);
    const double px = cx + hr * std::cos(t), py = cy + hr * std::sin(t);
    rad.push_back(std::hypot(px, py) * kMmToM);
    ang.push_back(std::atan2(py, px));
  }
  sm_polyline_chains(rad, ang, mode);
}

// The arc of the pitch circle between two points (radius mm, angle).
void pitch_arc(double r1m, double p1, double r2m, double p2, int nodes) {
  float r1 = static_cast<float>(r1m * kMmToM), a1 = static_cast<float>(p1);
  float r2 = static_cast<float>(r2m * kMmToM), a2 = static_cast<float>(p2);
  ndchn_arc_center(r1, a1, r2, a2, std::max(nodes, 2), 0.0f);
}

// The holes of a row and the arcs between them along the pitch circle. Each hole is outlined
// in halves (a half hole on a boundary in quarters) between its points of smallest and largest
// angle about the machine axis, where the arcs of the row attach.
void hole_row_chains(const SmModelCommon& r, const HoleRow& h, const std::vector<double>& radii,
                     double pole) {
  const int outline =
      std::max(3, static_cast<int>(kHoleOutlineFactor * yoke_nodes(h.diameter * kSmPi / 2.0)));
  const int quarter = std::max(2, (outline + 1) / 2);
  const double per_pole = static_cast<double>(h.count) / (2.0 * std::max(r.PPZ, 1));
  const double cc =
      per_pole > 0.0 ? h.radius * r.KKS * (kSmPi / per_pole) / kPitchArcDivisor : 0.0;
  const double hr = h.diameter / 2.0;
  const double attach_r = std::hypot(h.radius, hr), attach_da = std::atan2(hr, h.radius);
  // The boundary-line radius nearest the pitch circle (both boundaries carry it).
  double line_r = radii.front();
  for (double x : radii)
    if (std::fabs(x - h.radius) < std::fabs(line_r - h.radius)) line_r = x;
  double last_r = line_r, last_a = 0.0, last_centre = 0.0;
  bool from_boundary = true;
  for (double a : h.angles) {
    const bool at_start = a < kZero, at_end = std::fabs(a - pole) < kZero;
    if (at_start) {
      hole_outline_part(h, a, 0.0, kSmPi / 2.0, quarter, kFirstLookedUp);
      hole_outline_part(h, a, kSmPi / 2.0, kSmPi, quarter, kBothLookedUp);
    } else if (at_end) {
      hole_outline_part(h, a, a, a - kSmPi / 2.0, quarter, kFirstLookedUp);
      hole_outline_part(h, a, a - kSmPi / 2.0, a - kSmPi, quarter, kBothLookedUp);
    } else {
      hole_outline_part(h, a, a - kSmPi / 2.0, a + kSmPi / 2.0, outline, kNewNodes);
      hole_outline_part(h, a, a + kSmPi / 2.0, a + 1.5 * kSmPi, outline, kBothLookedUp);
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

// The outer circle DAS/2 over the pole pitch, its ends the boundaries' last nodes.
void outer_circle(double ro, double pole) {
  const int outer = std::max(2, static_cast<int>(std::lround(yoke_nodes(pole * ro) / 2.0)));
  std::vector<double> rad, ang;
  for (int m = 0; m < outer; ++m) {
    rad.push_back(ro * kMmToM);
    ang.push_back(m * pole / (outer - 1));
  }
  sm_polyline_chains(rad, ang, kBothLookedUp);
}

}  // namespace
}  // namespace sm_stator_yoke_detail

void sm_polyline_chains(std::span<const double> radii, std::span<const double> angles, int mode) {
  using namespace sm_stator_yoke_detail;
  const std::size_t count = std::min({radii.size(), angles.size(), static_cast<std::size_t>(kMaxPolyline)});
  if (count == 0) return;
  // Laid whole or not at all: a polyline the node or node-chain table has no room for is
  // refused (counted for ChainRoomWatch) before its first node.
  if (!chain_run_room(static_cast<int>(count), static_cast<int>(count) - 1)) return;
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
  const CartesianWhileBuilding cartesian;
  const double pole = r.PPZ != 0 ? kSmPi / r.PPZ : kSmPi;
  const double ri = r.yoke_inner_radius, ro = r.DAS / 2.0;
  std::array<HoleRow, 2> rows;
  for (int k = 0; k < 2; ++k)
    if (!read_hole_row(r, k, pole, rows[static_cast<std::size_t>(k)], status, message)) return;
  double spacing = 0.0;
  const std::vector<double> radii = boundary_radii(ri, ro, rows, spacing);
  r.yoke_node_spacing = static_cast<float>(spacing);
  const int first_marker = marker_next;
  const std::vector<SmRegionMarker> markers = r.region_markers;
  if (!place_markers(r, rows, ri, ro, pole, marker_next)) {
    status = kStatusMarkersFull;
    message = blank_pad(" Too many region markers !", 60);
    return;
  }
  // Chains the node or node-chain table has no room for: the yoke is not built, the model as
  // the yoke found it and the table named.
  ChainRoomUndo undo;
  radial_boundaries(radii, pole);
  for (const HoleRow& h : rows)
    if (h.enabled) hole_row_chains(r, h, radii, pole);
  outer_circle(ro, pole);
  if (undo.put_back()) {
    marker_next = first_marker;
    r.region_markers = markers;
    status = kStatusModelLimit;
    message = blank_fill(undo.reached_text(), 60);
  }
}

}  // namespace quelm::model
