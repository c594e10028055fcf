#include "model/turbo/sm_rotor_slots.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/text_helpers.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_region_builder.h"

namespace quelm::model {

namespace sm_rotor_slots_detail {
namespace {

constexpr char kNoRotor[] = " Polpaarzahl, Durchmesser Rotor oder Anz. Rotornuten 0 !";
constexpr char kFirstStep[] = "Nutwinkelschritt zu vorherig.Nut:Nutart 1, 0 od. >1";
constexpr char kTooDeep[] = "Gesamthoehe zu gross !";
constexpr char kTablesFull[] = " Too many rotor regions or conductor markers !";
constexpr int kErrorNoRotor = 1, kErrorTooDeep = 2, kErrorTables = 6;

// Colours of the builder (they also tell the layers apart in the replay).
constexpr int kColSurface = 2, kColSecond = 11, kColIron = 11, kColWedge = 12;
constexpr int kColDamper = 5, kColConductor = 1, kColEmpty = 4;

// Region kinds: the rotor iron, the tooth's surface and second layers, the wedge, the damper, a
// conductor sub-band and an empty one (air, no subregion of its own).
constexpr int kKindIron = 1, kKindSurface = 3, kKindSecond = 4, kKindWedge = 5;
constexpr int kKindDamper = 7, kKindConductor = 8, kKindEmpty = 20;

constexpr double kMmToM = 0.001;
// The rotor's subregion markers are held in mm.
constexpr float kMarkerMmPerM = 1000.0f;
// The tooth's layers have four nodes across and three rows (the second layer the wedge's);
// the iron below them as many columns as the tooth it belongs to: four in a pole-face sector,
// five beside the first slot (the pole face's edge), three in the other teeth.
constexpr int kLayerColumns = 4, kLayerRows = 3;
constexpr int kSectorIronColumns = 4, kFirstToothIronColumns = 5, kToothIronColumns = 3;
// The wedge has five nodes across, three rows in the opening and in its lower part; the slot
// body six across.
constexpr int kWedgeColumns = 5, kWedgeEndRows = 3, kBodyColumns = 6;
// The pole face between the pole axis and the first slot is cut into two sectors per slot
// pitch of its step; 0.1 takes a step such as 2.5 to its five sectors whatever its rounding.
constexpr double kSectorsPerPitch = 2.0, kSectorRounding = 0.1;
// The rows of a sub-band the mesh generator fills (only its two edges count).
constexpr int kEdgeRows = 2;

struct V {
  double x = 0.0, y = 0.0;
};

V turned(V p, double a) {
  const double c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
V on_ray(double radius, double a) { return {radius * std::cos(a), radius * std::sin(a)}; }
V flushed(V p) {
  if (std::fabs(p.x) < 1e-7) p.x = 0.0;
  if (std::fabs(p.y) < 1e-7) p.y = 0.0;
  return p;
}

// One region as the generator hands it to the builder (metres, machine frame).
struct Region {
  int mode = kSmRegionGrid, cont = 1, colour = 0, kind = 0, reuse = 0;
  SmRegionCounts n;
  std::vector<V> corners;
};

// The conductor marker list (1-based) of a region kind, 0 for none.
int strand_of_kind(int kind) {
  switch (kind) {
    case kKindSurface: return 10;
    case kKindSecond: return 11;
    case kKindWedge: return 8;
    case kKindDamper: return 9;
    case kKindConductor: return 7;
    default: return 0;
  }
}

class Builder {
 public:
  Builder(SmModelCommon& r, int& error) : r_(r), error_(error) {}

  // Builds one region (mirrored about `mirror` when asked), records it when `record`, and
  // enters its kind, its marker and its conductor marker. Returns the builder's status.
  int build(const Region& g, bool mirror, double mirror_angle, bool record) {
    SmCorners x{}, y{};
    for (std::size_t i = 0; i < g.corners.size() && i < x.size(); ++i) {
      x[i] = static_cast<float>(g.corners[i].x);
      y[i] = static_cast<float>(g.corners[i].y);
    }
    SmRegionCounts n = g.n;  // the mirror and the builder adjust the counts
    if (mirror) sm_mirror_region(x, y, static_cast<float>(mirror_angle), g.mode, g.cont, n);
    int se = 0, status = 0;
    float mx = 0.0f, my = 0.0f;
    const int before = r_.region_next;
    sm_build_region(x, y, g.cont, n, g.reuse, se, g.colour, g.mode, record ? 1 : 0, chains_, mx,
                    my, status);
    if (status == kSmRegionSkipped) return status;
    if (se > 0 && se < static_cast<int>(r_.se_region_kind.size()))
      r_.se_region_kind[static_cast<std::size_t>(se)] = g.kind;
    if (record && r_.region_next > before)
      r_.region_params[static_cast<std::size_t>(r_.region_next - 2)][0] = g.kind;
    if (record && r_.region_next == before) error_ = kErrorTables;
    if (g.kind == kKindEmpty) return status;
    r_.Subregion_X[static_cast<std::size_t>(g.kind - 1)] = mx * kMarkerMmPerM;
    r_.Subregion_Y[static_cast<std::size_t>(g.kind - 1)] = my * kMarkerMmPerM;
    if (const int list = strand_of_kind(g.kind); list > 0) {
      const auto w = static_cast<std::size_t>(list - 1);
      const int next = r_.strand_point_count[w];
      if (next > kSmMarkersPerList) {
        error_ = kErrorTables;
        return status;
      }
      r_.STRANG_X[w][static_cast<std::size_t>(next - 1)] = mx;
      r_.STRANG_Y[w][static_cast<std::size_t>(next - 1)] = my;
      r_.strand_point_count[w] = next + 1;
    }
    return status;
  }

 private:
  SmModelCommon& r_;
  int& error_;
  std::vector<std::int32_t> chains_ = std::vector<std::int32_t>(200, 0);
};

// A sub-band of the slot body (slot frame, mm): the damper, or a conductor part's share of GGT
// conductors.
struct Band {
  double depth_top, depth_bot, w_top, w_bot;
  int kind, colour, rows, mode, part;
  double radius_bot;  // |pt| interpolated: the boundary's place on the mirror line
};

// The side of a tooth towards the slot after it (points at the radii of pt0, pt1, pt2, pt3 and
// the damper bottom).
struct Side {
  V p0, p1, p2, p3, edge;
  bool has_edge = false;
};

// The slots of one kind, the teeth before them and, for the first kind, the pole face; after
// the kind marked last the tooth on the mirror line and the mirrored replay of the pole.
class RotorSlotKind {
 public:
  RotorSlotKind(SmModelCommon& r, int i, SmSlotOutline& out, int& error, std::string& message)
      : r_(r), i_(i), k_(static_cast<std::size_t>(i - 1)), out_(out), error_(error),
        message_(message), builder_(r, error) {}

  // The slot angle of the kind's first slot and its contour; false with error 1 or 2.
  bool set_up();
  void build(float& slot_bottom);

 private:
  bool refuse_with(int code, const char* text) {
    error_ = code;
    message_ = blank_pad(text, 60);
    return false;
  }
  void slot_bands();
  bool start_chain();
  int tooth_layers(const Side& s, int cols_iron);
  void build_second_layer(const Side& s, V q1, V q2, int look);
  template <class SideAt>
  int tooth(const Side& s, int cols_iron, bool along, SideAt side_at);
  void hand_over(const std::array<V, 8>& p, V edge, bool has_edge);
  V on_radius(std::size_t point, double a) const {
    return flushed(on_ray(radius_[point] * kMmToM, a));
  }
  void ray_outline(double a);
  Side ray_side(double a) const;
  // A point of the slot frame (mm) in the machine frame (m) at the slot angle.
  V at(double x, double y) const { return flushed(turned(V{x * kMmToM, y * kMmToM}, theta_)); }
  void pole_face(float& slot_bottom);
  void mirror_tooth(bool along);
  bool slot(int pos, bool along, bool last);
  void slot_body(int covered);
  void offer_band_edges(int pos, bool last, int body_group);
  int chain_end(int g, int chains) const;
  int covered_by(int g, int chains) const;
  void replay();

  SmModelCommon& r_;
  const int i_;
  const std::size_t k_;
  SmSlotOutline& out_;
  int& error_;
  std::string& message_;
  Builder builder_;
  double tau_ = 0.0;     // the slot pitch of the ideal slot number
  double mirror_ = 0.0;  // the mirror line, half a pole pitch
  double theta_ = 0.0;   // the angle of the slot being built
  double opening_ = 0.0;
  SmRotorContour c_;
  bool damper_ = false;
  std::array<double, 11> radius_{};  // |pt0| .. |pt10| (mm)
  std::vector<Band> bands_;
  int uneven_before_ = 0;
};

bool RotorSlotKind::set_up() {
  const SmModelCommon& r = r_;
  const std::size_t k = k_;
  if (r.PPZ < 1 || r.RNZID <= 0.0f || std::fabs(r.DR) < 1e-7) return refuse_with(kErrorNoRotor, kNoRotor);
  tau_ = kSmTwoPi / r.RNZID;
  mirror_ = kSmPi / (2.0 * r.PPZ);
  theta_ = r.rotor_slot_step_prev[k] * tau_;
  for (std::size_t p = 0; p < k; ++p)
    theta_ += ((r.rotor_slot_count_same[p] - 1) * static_cast<double>(r.rotor_slot_step_same[p]) +
               r.rotor_slot_step_prev[p]) * tau_;
  opening_ = std::asin(std::clamp(r.K1B[k] / static_cast<double>(r.DR), -1.0, 1.0));
  if (i_ == 1 && theta_ - opening_ < 0.0) return refuse_with(kErrorNoRotor, kFirstStep);
  if (!sm_rotor_contour(i_, c_)) return refuse_with(kErrorTooDeep, kTooDeep);
  damper_ = r.rotor_part_present[k][0] == 1;
  for (std::size_t p = 0; p < 11; ++p) radius_[p] = std::hypot(c_.r[p], c_.w[p]);
  return true;
}

// The slot body's sub-bands, part after part; the rows of each part's first sub-band noted.
void RotorSlotKind::slot_bands() {
  SmModelCommon& r = r_;
  const std::size_t k = k_;
  const SmRotorContour& c = c_;
  int first_part_rows = 0;
  for (int j = 1; j <= r.rotor_last_part[k]; ++j) {
    const auto p = static_cast<std::size_t>(j - 1);
    if (r.rotor_part_present[k][p] != 1) continue;
    const int conductors = r.rotor_slot_conductors[k][p];
    const int n = std::max(1, conductors / std::max(r.GGT, 1));
    const auto u = static_cast<std::size_t>(j);
    const double d0 = c.r[u + 2], d1 = c.r[u + 3], w0 = c.w[u + 2], w1 = c.w[u + 3];
    const int kind = j == 1 ? kKindDamper : (conductors > 0 ? kKindConductor : kKindEmpty);
    const int colour = j == 1 ? kColDamper : (conductors > 0 ? kColConductor : kColEmpty);
    int prev_rows = 0;
    for (int t = 1; t <= n; ++t) {
      Band b{d0 + (t - 1) * (d1 - d0) / n, d0 + t * (d1 - d0) / n, w0 + (t - 1) * (w1 - w0) / n,
             w0 + t * (w1 - w0) / n, kind, colour, kEdgeRows,
             bands_.empty() ? kSmRegionRows : kSmRegionGrid,
             j, radius_[u + 2] + t * (radius_[u + 3] - radius_[u + 2]) / n};
      if (b.mode == kSmRegionGrid && (kind != kKindDamper))
        b.rows = sm_rotor_sub_band_rows(std::fabs(b.depth_top - b.depth_bot), b.w_bot * kMmToM);
      if (prev_rows != 0 && b.rows != prev_rows) r.uneven_rows = 1;
      prev_rows = b.rows;
      if (t == 1) first_part_rows = b.rows;
      bands_.push_back(b);
    }
    r.rotor_part_rows[k][p] = first_part_rows;
  }
}

bool RotorSlotKind::start_chain() {
  if (r_.region_group >= kSmRegionGroups) {
    error_ = kErrorTables;
    return false;
  }
  ++r_.region_group;
  r_.region_group_end[static_cast<std::size_t>(r_.region_group)] = r_.region_next;
  return true;
}

// The tooth's layers between the outline before (its +y side) and the side `s`: the surface
// layer, the second layer, the rotor iron down to the wedge bottom and, with a damper, to the
// damper bottom. Returns 1 when that last region was built (its nodes are there for the first
// sub-band to take over), else 0.
int RotorSlotKind::tooth_layers(const Side& s, int cols_iron) {
  const SmSlotOutline& out = out_;
  const V q0{out.x[1], out.y[1]}, q1{out.x[2], out.y[2]}, q2{out.x[7], out.y[7]},
      q3{out.x[4], out.y[4]};
  const int look = out.started ? 1 : 0;
  Region t1;
  t1.n.ncols = kLayerColumns;
  t1.n.rows1 = kLayerRows;
  t1.colour = kColSurface;
  t1.kind = kKindSurface;
  t1.reuse = look;
  t1.corners = {q0, s.p0, s.p1, q1};
  builder_.build(t1, false, 0.0, true);
  build_second_layer(s, q1, q2, look);
  Region t3;
  t3.cont = 2;
  t3.n.ncols = kLayerColumns;
  t3.reuse = look;
  t3.n.rows1 = kLayerRows;
  t3.colour = kColIron;
  t3.kind = kKindIron;
  t3.corners = {V{}, V{}, s.p3, q3};
  builder_.build(t3, false, 0.0, true);
  if (!s.has_edge || !out.has_damper) return 0;
  Region t4;
  t4.mode = kSmRegionRows;
  t4.cont = 2;
  t4.n.ncols = cols_iron;
  t4.n.rows1 = kEdgeRows;
  t4.colour = kColIron;
  t4.kind = kKindIron;
  t4.reuse = out.started ? 1 : 0;
  t4.corners = {V{}, V{}, s.edge, V{out.edge_x, out.edge_y}};
  return builder_.build(t4, false, 0.0, true) != kSmRegionSkipped ? 1 : 0;
}

// The tooth's second layer, beside the wedges' middle parts of the slot before (q1 to q2) and
// of this one (s.p1 to s.p2), continued on the surface layer. Both sides meet the wedges node
// for node: a grid when the wedges have the same middle rows, else a polygon whose sides have
// the rows of their wedge (2 or 3, the third node at the side's middle), meshed by the mesh
// generator.
void RotorSlotKind::build_second_layer(const Side& s, V q1, V q2, int look) {
  const int rows_here = c_.wedge_rows;
  const int rows_before = out_.wedge_rows > 0 ? out_.wedge_rows : rows_here;
  Region t2;
  t2.cont = 2;
  t2.colour = kColSecond;
  t2.kind = kKindSecond;
  t2.reuse = look;
  if (rows_before == rows_here) {
    t2.n.ncols = kLayerColumns;
    t2.n.rows1 = rows_here;
    t2.corners = {V{}, V{}, s.p2, q2};
    builder_.build(t2, false, 0.0, true);
    return;
  }
  const auto middle = [](V a, V b) { return V{0.5 * (a.x + b.x), 0.5 * (a.y + b.y)}; };
  // P1 q1, P2 s.p1 (the surface layer's top row), this side up to P5 s.p2, the top to P6 q2,
  // the side before down to P1. An edge of no nodes has its corners made one by the builder.
  // A side of three nodes is two edges of two, one of two nodes a single edge.
  constexpr int kEdge = 2, kNoEdge = 0, kTwoEdges = 3;
  t2.mode = kSmRegionPolygon;
  t2.n.rows1 = rows_here == kTwoEdges ? kEdge : kNoEdge;
  t2.n.rows2 = kEdge;
  t2.n.rows3 = kNoEdge;
  t2.n.edge5 = kLayerColumns;
  t2.n.edge6 = kNoEdge;
  t2.n.edge7 = kEdge;
  t2.n.edge8 = rows_before == kTwoEdges ? kEdge : kNoEdge;
  t2.corners = {rows_here == kTwoEdges ? middle(s.p1, s.p2) : s.p1, s.p2, s.p2, q2, q2,
                rows_before == kTwoEdges ? middle(q1, q2) : q1};
  builder_.build(t2, false, 0.0, true);
}

// A tooth as a chain of its own: its layers and, when `along`, the rotor iron along the slot
// body of the slot before, `side_at(e)` giving this side's point at band edge e. Returns the
// band edges of this side that the tooth covers (its nodes are there for the sub-bands to take
// over).
template <class SideAt>
int RotorSlotKind::tooth(const Side& s, int cols_iron, bool along, SideAt side_at) {
  SmModelCommon& r = r_;
  int covered = 0;
  if (!start_chain()) return covered;
  const int group = r.region_group;
  covered = tooth_layers(s, cols_iron);
  // Along the slot body: from band edge e - 1 to e of both slots, as long as the slot-body
  // group before offers edge e. The rows are those of the sub-band of the slot before, and
  // the iron stops where this slot's sub-band has other rows: both sides then meet node for
  // node.
  const int offered = std::min(r.group_band_count[static_cast<std::size_t>(group - 1)],
                               kSmBandEdges);
  for (int e = 2; along && covered == e - 1 && e <= offered &&
                  e <= static_cast<int>(bands_.size()) && error_ == 0;
       ++e) {
    const int rows = out_.edge_rows[static_cast<std::size_t>(e - 1)];
    if (rows != bands_[static_cast<std::size_t>(e - 1)].rows) break;
    const auto& q = r.band_edge_points[static_cast<std::size_t>(e - 1)];
    Region g;
    g.cont = 2;
    g.n.ncols = cols_iron;
    g.n.rows1 = rows;
    g.colour = kColIron;
    g.kind = kKindIron;
    g.reuse = 1;
    g.corners = {V{}, V{}, side_at(e), V{q[0], q[1]}};
    if (builder_.build(g, false, 0.0, true) == kSmRegionSkipped) break;
    covered = e;
  }
  out_.started = true;
  return covered;
}

// The outline handed on: its +y side is the next tooth's side before.
void RotorSlotKind::hand_over(const std::array<V, 8>& p, V edge, bool has_edge) {
  for (std::size_t q = 0; q < 8; ++q) {
    out_.x[q] = static_cast<float>(p[q].x);
    out_.y[q] = static_cast<float>(p[q].y);
  }
  out_.x[8] = out_.x[9] = out_.y[8] = out_.y[9] = 0.0f;
  out_.edge_x = static_cast<float>(edge.x);
  out_.edge_y = static_cast<float>(edge.y);
  out_.has_damper = has_edge;
  out_.wedge_rows = c_.wedge_rows;
}

// A ray at angle a as the +y side of an outline: P2, P3, P8, P5 at |pt0|..|pt3|.
void RotorSlotKind::ray_outline(double a) {
  std::array<V, 8> p{};
  p[1] = on_radius(0, a);
  p[2] = on_radius(1, a);
  p[7] = on_radius(2, a);
  p[4] = on_radius(3, a);
  hand_over(p, on_radius(4, a), damper_);
}

Side RotorSlotKind::ray_side(double a) const {
  return Side{on_radius(0, a), on_radius(1, a), on_radius(2, a), on_radius(3, a),
              on_radius(4, a), damper_};
}

// The pole face (kind 1): the sectors between the pole axis and the first slot's tooth.
void RotorSlotKind::pole_face(float& slot_bottom) {
  out_ = SmSlotOutline{};
  ray_outline(0.0);
  slot_bottom = static_cast<float>(damper_ ? radius_[4] : radius_[3]);
  const double step = r_.rotor_slot_step_prev[0];
  const int ns = step < 1e-7 ? 0 : static_cast<int>(kSectorsPerPitch * step + kSectorRounding);
  const auto no_side = [](int) { return V{}; };
  for (int s = 1; s <= ns - 1 && error_ == 0; ++s) {
    const double a = s * (theta_ - opening_) / ns;
    tooth(ray_side(a), kSectorIronColumns, false, no_side);
    ray_outline(a);
  }
}

// The tooth on the mirror line after the last slot.
void RotorSlotKind::mirror_tooth(bool along) {
  tooth(ray_side(mirror_), kToothIronColumns, along, [&](int e) {
    return flushed(
        on_ray(bands_[static_cast<std::size_t>(e - 1)].radius_bot * kMmToM, mirror_));
  });
}

// One slot at the slot angle: the tooth before it, its wedge and its body, and its +y side
// handed on. False when the tables ran full.
bool RotorSlotKind::slot(int pos, bool along, bool last) {
  const SmRotorContour& c = c_;
  const std::array<V, 8> outline = {at(c.r[0], -c.w[0]), at(c.r[0], c.w[0]), at(c.r[1], c.w[1]),
                                    at(c.r[1], -c.w[1]), at(c.r[3], c.w[3]), at(c.r[3], -c.w[3]),
                                    at(c.r[2], -c.w[2]), at(c.r[2], c.w[2])};
  const double edge_depth = bands_.empty() ? c.r[3] : bands_.front().depth_bot;
  const double edge_w = bands_.empty() ? c.w[3] : bands_.front().w_bot;
  Side s{outline[0], outline[3], outline[6], outline[5], at(edge_depth, -edge_w), damper_};
  const int covered =
      tooth(s, i_ == 1 ? kFirstToothIronColumns : kToothIronColumns, along, [&](int e) {
        const Band& band = bands_[static_cast<std::size_t>(e - 1)];
        return at(band.depth_bot, -band.w_bot);
      });
  if (error_ != 0) return false;
  if (!start_chain()) return false;
  Region wedge;
  wedge.mode = kSmRegionGrid3;
  wedge.n.ncols = kWedgeColumns;
  wedge.n.rows1 = kWedgeEndRows;
  wedge.n.rows2 = c.wedge_rows;
  wedge.n.rows3 = kWedgeEndRows;
  wedge.colour = kColWedge;
  wedge.kind = kKindWedge;
  wedge.reuse = 1;
  wedge.corners.assign(outline.begin(), outline.end());
  builder_.build(wedge, false, 0.0, true);
  const int body_group = r_.region_group;
  slot_body(covered);
  offer_band_edges(pos, last, body_group);
  hand_over(outline, at(edge_depth, edge_w), damper_);
  theta_ += r_.rotor_slot_step_same[k_] * tau_;
  if (theta_ > kSmTwoPi) theta_ -= kSmTwoPi;
  return true;
}

// The slot body's sub-bands, continued on the wedge.
void RotorSlotKind::slot_body(int covered) {
  for (std::size_t b = 0; b < bands_.size() && error_ == 0; ++b) {
    const Band& band = bands_[b];
    Region g;
    g.mode = band.mode;
    g.cont = 2;
    g.n.ncols = kBodyColumns;
    g.n.rows1 = band.rows;
    g.colour = band.colour;
    g.kind = band.kind;
    // Column 1 takes over the nodes of the tooth's iron where it runs along this band.
    g.reuse = static_cast<int>(b) < covered ? 1 : 0;
    g.corners = {V{}, V{}, at(band.depth_bot, band.w_bot), at(band.depth_bot, -band.w_bot)};
    builder_.build(g, false, 0.0, true);
  }
}

// The band-edge points of the +y side for the next slot's iron. At the last slot of a kind the
// next kind takes them up to the first part whose conductor count differs.
void RotorSlotKind::offer_band_edges(int pos, bool last, int body_group) {
  SmModelCommon& r = r_;
  const std::size_t k = k_;
  int offered = static_cast<int>(bands_.size());
  if (!last && pos == r.rotor_slot_count_same[k] && i_ < kSmSlotKinds) {
    const auto differs = [&](int j) {
      const auto p = static_cast<std::size_t>(j - 1);
      return r.rotor_slot_conductors[k + 1][p] != r.rotor_slot_conductors[k][p] ||
             r.rotor_part_present[k + 1][p] != r.rotor_part_present[k][p];
    };
    for (std::size_t b = 0; b < bands_.size(); ++b) {
      if (!differs(bands_[b].part)) continue;
      while (b + 1 < bands_.size() && bands_[b + 1].part == bands_[b].part) ++b;
      offered = static_cast<int>(b) + 1;
      break;
    }
  }
  r.group_band_count[static_cast<std::size_t>(body_group)] = std::min(offered, kSmBandEdges);
  for (std::size_t b = 0; b < bands_.size() && b < static_cast<std::size_t>(kSmBandEdges); ++b) {
    const V q = at(bands_[b].depth_bot, bands_[b].w_bot);
    r.band_edge_points[b] = {static_cast<float>(q.x), static_cast<float>(q.y)};
    out_.edge_rows[b] = bands_[b].rows;
  }
}

// The last record of chain g of `chains`.
int RotorSlotKind::chain_end(int g, int chains) const {
  return g < chains ? r_.region_group_end[static_cast<std::size_t>(g + 1)] - 1
                    : r_.region_next - 1;
}

// The band edges of a slot body that the tooth chain g after it covers: the rotor iron below
// the wedge bottom and the regions along the body that follow it.
int RotorSlotKind::covered_by(int g, int chains) const {
  if (g > chains) return 0;
  const int to = chain_end(g, chains);
  for (int rec = r_.region_group_end[static_cast<std::size_t>(g)]; rec <= to; ++rec) {
    const auto& words = r_.region_params[static_cast<std::size_t>(rec - 1)];
    if (words[0] == kKindIron && words[10] == kColIron && words[11] == kSmRegionRows)
      return 1 + to - rec;
  }
  return 0;
}

// The replay: the chains from the last to the first, mirrored about the mirror line.
void RotorSlotKind::replay() {
  const SmModelCommon& r = r_;
  const int chains = r.region_group;
  for (int g = chains; g >= 2 && error_ == 0; --g) {
    const int from = r.region_group_end[static_cast<std::size_t>(g)];
    const int to = chain_end(g, chains);
    const int covered = covered_by(g + 1, chains);
    for (int rec = from; rec <= to && error_ == 0; ++rec) {
      const SmRecordedRegion held = sm_recorded_region(rec, rec == from);
      Region e{held.mode, held.cont, held.colour, held.kind, 0, held.counts, {}};
      for (const auto& p : held.corners) e.corners.push_back(V{p[0], p[1]});
      const bool body = e.colour == kColConductor || e.colour == kColEmpty ||
                        e.colour == kColDamper;
      // A sub-band (the wedge is the chain's first record) takes over the nodes of its mirrored
      // +y side where the mirrored tooth after it has already placed them.
      e.reuse = body && rec - from > covered ? 0 : 1;
      builder_.build(e, true, mirror_, false);
    }
  }
}

void RotorSlotKind::build(float& slot_bottom) {
  SmModelCommon& r = r_;
  // The rotor iron along the slot bodies stops for good once a part has sub-bands of uneven
  // rows; the first slot of this kind goes by what the kinds before left.
  uneven_before_ = r.uneven_rows;
  slot_bands();
  if (i_ == 1) pole_face(slot_bottom);
  // The slots of the kind, and the tooth on the mirror line after the kind marked last.
  const bool last = r.rotor_slot_last[k_];
  const int positions = r.rotor_slot_count_same[k_] + (last ? 1 : 0);
  for (int pos = 1; pos <= positions && error_ == 0; ++pos) {
    const bool on_mirror = last && pos == positions;
    const bool along =
        !(i_ == 1 && pos == 1) && (pos == 1 ? uneven_before_ : r.uneven_rows) == 0;
    if (on_mirror) {
      mirror_tooth(along);
      break;
    }
    if (!slot(pos, along, last)) break;
  }
  if (error_ == kErrorTables) {
    message_ = blank_pad(kTablesFull, 60);
    return;
  }
  if (!last || error_ != 0) return;
  replay();
  if (error_ == kErrorTables) message_ = blank_pad(kTablesFull, 60);
}

}  // namespace
}  // namespace sm_rotor_slots_detail

int sm_rotor_sub_band_rows(double h, double w) {
  if (w < 1e-7) return 2;
  int rows = static_cast<int>(std::fabs(0.8 * h / (2000.0 * w / 3.0))) + 1;
  if (rows <= 1) rows = 2;
  return std::min(rows, 10);
}

bool sm_rotor_contour(int kind, SmRotorContour& c) {
  const SmModelCommon& r = sm();
  const auto k = static_cast<std::size_t>(kind - 1);
  const double a = r.K1B[k] / 2.0, R = r.DR / 2.0;
  const bool damper = r.rotor_part_present[k][0] == 1;
  c.r[0] = std::sqrt(std::fabs(R * R - a * a));
  c.r[1] = c.r[0] - r.K1H[k];
  c.r[3] = c.r[1] - r.K2H1[k] - r.K2H2[k];
  const double d = c.r[0] - c.r[3];
  c.wedge_rows = 3;
  c.r[2] = c.r[1] - r.K2H1[k];
  if (r.K2H1[k] < 0.1 * d) {
    c.r[2] = c.r[1] - 0.1 * d;
    c.wedge_rows = 2;
  }
  const double ndh = damper ? r.rotor_slot_height[k][0] : 0.0;
  c.r[4] = c.r[3] - ndh;
  if (damper && ndh < 0.08 * d) c.r[4] = c.r[3] - 0.08 * d;
  c.w[0] = c.w[1] = a;
  c.w[2] = r.K2B1[k] / 2.0;
  c.w[3] = r.K2B2[k] / 2.0;
  c.w[4] = damper ? r.rotor_slot_width[k][0] / 2.0 : c.w[3];
  double depth = c.r[3] - ndh;
  for (std::size_t j = 1; j <= 6; ++j) {
    depth -= r.rotor_slot_height[k][j];
    c.r[4 + j] = depth;
    c.w[4 + j] = r.rotor_slot_width[k][j] / 2.0;
  }
  return std::all_of(c.r.begin(), c.r.end(), [](double v) { return v >= 0.0; });
}

void sm_rotor_slot_kind(int i, SmSlotOutline& out, int& error, float& slot_bottom,
                        std::string& message) {
  using namespace sm_rotor_slots_detail;
  message = std::string(60, ' ');
  error = 0;
  RotorSlotKind kind(sm(), i, out, error, message);
  if (kind.set_up()) kind.build(slot_bottom);
}

}  // namespace quelm::model
