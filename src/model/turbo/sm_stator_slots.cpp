#include "model/turbo/sm_stator_slots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "base/text_helpers.h"
#include "model/chains/ndchn_line.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_region_builder.h"

namespace quelm::model {

namespace sm_stator_slots_detail {
namespace {

constexpr char kEmptyWedge[] = " Knotendichte oder Keil zu klein !";
constexpr char kBadWedge[] = " Anzahl Knoten im Stator-Keil unguenstig !";
constexpr char kTooSmall[] = " Slot heigth too SMALL_T !";
constexpr int kErrorTooSmall = 1;
constexpr int kErrorTables = 6;
constexpr int kErrorShortTip = 7;
// A band of the slot body gets at most ten rows: the field across the slot is nearly uniform.
constexpr int kBandRowLimit = 10;
// Nodes per reference length along the slot contour: the opening is where the gap field
// changes fastest, the segment to the yoke where it changes slowest.
constexpr double kOpeningDensity = 300.0, kSlotDensity = 150.0, kYokeSideDensity = 90.0;
// A node count is rounded up from 0.15 of a node on, so that a short segment keeps its node.
constexpr double kRoundUp = 0.85;
// Conductor 1 right below the wedge needs the wedge's third part to be at least 0.15 of a node
// distance of the slot high.
constexpr double kLeastWedgeFraction = 0.15;
// Six air-gap nodes per slot pitch.
constexpr int kGapNodesPerSlot = 6;
// The columns of a region across the slot or the tooth tip, and the nodes of edge 5 of the
// wedge's and the tooth tip's polygons (as many as the grid beside them has columns).
constexpr int kWideColumns = 5, kNarrowColumns = 2, kPolygonEdge5Nodes = kWideColumns;

// Colours and region kinds of the stator slot's regions (the replay tells them apart by colour).
constexpr int kColWedge = 3, kColAir = 4, kColTooth = 11, kColConductor1 = 14, kColConductor2 = 9;
constexpr int kKindTooth = 2, kKindWedge = 6, kKindConductor = 9, kKindAir = 20;
// The conductor marker lists of the two conductors (0: a region without conductor).
constexpr int kNoStrand = 0, kStrand1 = 1, kStrand2 = 2;
// `sm_wedge_nodes`: from the slot wall's counts to the slot axis's, or from the tooth's
// (the tooth axis side) to the slot wall's.
constexpr int kWallToAxis = 1, kToothToWall = 2;
constexpr double kMmToM = 0.001, kMToMm = 1000.0;

struct V {
  double x = 0.0, y = 0.0;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, double s) { return {a.x * s, a.y * s}; }

// One region of a slot step as the generator gives it to the builder.
struct Region {
  int mode = 1, cont = 1, colour = 0, kind = 0, reuse = 0;
  SmRegionCounts n;
  std::vector<V> corners;  // the caller's points (P1.. or, continued modes 2 and 5, P3..)
  int strand = 0;          // conductor marker list (1 or 2), 0 none
};

int nearest(double v) { return static_cast<int>(std::lround(v)); }

// A region record as the replay builds it again.
Region recorded(int rec, bool first) {
  const SmRecordedRegion g = sm_recorded_region(rec, first);
  Region e{g.mode, g.cont, g.colour, g.kind, 0, g.counts, {}, 0};
  for (const auto& p : g.corners) e.corners.push_back(V{p[0], p[1]});
  return e;
}

// The edge counts of a polygon along the wedge: edges 2..4 side a's three parts, edges 6..8
// side b's in the polygon's order (from the last part back to the first).
void wedge_counts(SmRegionCounts& n, const SmWedgeCounts& w) {
  n.rows1 = w.a[0];
  n.rows2 = w.a[1];
  n.rows3 = w.a[2];
  n.edge5 = kPolygonEdge5Nodes;
  n.edge6 = w.b[2];
  n.edge7 = w.b[1];
  n.edge8 = w.b[0];
}

class Builder {
 public:
  Builder(SmModelCommon& r, int& error) : r_(r), error_(error) {}

  // Builds one region: mirrored about `mirror` when asked, turned by `alpha`, recorded when
  // `record`; its kind, marker and conductor marker are entered.
  void build(Region g, bool mirror, double mirror_angle, double alpha, bool record) {
    SmCorners x{}, y{};
    for (std::size_t i = 0; i < g.corners.size() && i < 10; ++i) {
      x[i] = static_cast<float>(g.corners[i].x);
      y[i] = static_cast<float>(g.corners[i].y);
    }
    if (mirror) sm_mirror_region(x, y, static_cast<float>(mirror_angle), g.mode, g.cont, g.n);
    const int used = g.mode == kSmRegionGrid || g.mode == kSmRegionRows
                         ? 4
                         : (g.cont == 2 ? 6 : 8);
    SmCorners xo{}, yo{};
    sm_rotate_points(1, used, x, y, xo, yo, static_cast<float>(alpha));
    int se = 0, status = 0;
    float mx = 0.0f, my = 0.0f;
    const int before = r_.region_next;
    sm_build_region(xo, yo, g.cont, g.n, g.reuse, se, g.colour, g.mode, record ? 1 : 0, chains_,
                    mx, my, status);
    if (status == kSmRegionSkipped) return;
    if (se > 0 && se < static_cast<int>(r_.se_region_kind.size()))
      r_.se_region_kind[static_cast<std::size_t>(se)] = g.kind;
    if (record && r_.region_next > before)
      r_.region_params[static_cast<std::size_t>(r_.region_next - 2)][0] = g.kind;
    if (record && r_.region_next == before) error_ = kErrorTables;
    r_.Subregion_X[static_cast<std::size_t>(g.kind - 1)] = mx;
    r_.Subregion_Y[static_cast<std::size_t>(g.kind - 1)] = my;
    if (g.strand > 0) {
      const auto w = static_cast<std::size_t>(g.strand - 1);
      const int next = r_.strand_point_count[w];
      if (next > kSmMarkersPerList) {
        error_ = kErrorTables;
        return;
      }
      r_.STRANG_X[w][static_cast<std::size_t>(next - 1)] = mx;
      r_.STRANG_Y[w][static_cast<std::size_t>(next - 1)] = my;
      r_.strand_point_count[w] = next + 1;
    }
  }

 private:
  SmModelCommon& r_;
  int& error_;
  std::vector<std::int32_t> chains_ = std::vector<std::int32_t>(200, 0);
};

// The slot contour (mm, then m) in the slot frame, x along the slot axis and the half slot at
// y >= 0: pt0 the opening's edge on the bore, pt1..pt10 the ends of the opening, the wedge's
// three parts, the air below it, conductor 1, the air between, conductor 2 and the air to the
// yoke. The tooth-axis points Q0..Q10 lie at the same radii half a slot pitch away.
using Contour = std::array<V, 11>;

// The stator slots of one pole: per slot step the slot body and the tooth tip beside it built
// from the contour, then replayed mirrored onto the other half.
class StatorSlotLayout {
 public:
  StatorSlotLayout(SmModelCommon& r, int& error, std::string& message)
      : r_(r), error_(error), message_(message), builder_(r, error) {}

  // The contour, its node counts and the tooth-axis points; false (error 1) for an empty
  // conductor segment.
  bool set_up();
  // The slot steps of the pole and, past the last, the section boundary's chains.
  void build(int& gap_nodes);

 private:
  void slot_contour();
  bool node_counts();
  void opening(std::vector<Region>& out, bool first_group) const;
  bool wedge(std::vector<Region>& out, bool first_group);
  void slot_bands(std::vector<Region>& out, bool first_group, bool first_step);
  bool tip_outer(std::vector<Region>& out, bool first_group);
  bool tip_inner(std::vector<Region>& out, bool first_group, bool first_step);
  void boundary_start(std::initializer_list<V> points);
  void boundary_chains(double angle);
  bool build_group(int step, int group);
  bool replay_step();
  bool refuse_with(int code, const std::string& message) {
    error_ = code;
    message_ = message;
    return false;
  }
  static V axis(const V& p) { return V{p.x, 0.0}; }

  SmModelCommon& r_;
  int& error_;
  std::string& message_;
  Builder builder_;
  double R_ = 0.0;   // the reference length of the node densities
  Contour pt_{};     // the slot contour
  Contour Q_{};      // the tooth-axis points
  std::array<int, 10> n_{};  // nodes of the contour segments pt_k .. pt_k+1
  double Z_ = 0.0;   // half a slot pitch
  bool half_ = false;  // the section boundary runs through a slot axis
  int steps_ = 0;
  double alpha_ = 0.0;  // the turn of the step being built
  double r_b_ = 0.0;  // where the section boundary's chains start
};

bool StatorSlotLayout::set_up() {
  SmModelCommon& r = r_;
  R_ = r.reference_length;
  if (R_ < 1e-7) {
    R_ = 0.5 * std::fabs((r.DIS / 2.0 + r.H) * kSmPi / (2.0 * r.PPZ) + r.DAS / 2.0);
    r.reference_length = static_cast<float>(R_);
  }
  slot_contour();
  if (!node_counts()) return false;
  // Metres; the tooth-axis points at half a slot pitch from the slot axis.
  for (V& p : pt_) p = p * kMmToM;
  Z_ = kSmPi / r.NNS;
  for (std::size_t k = 0; k < 11; ++k) {
    const double rad = std::hypot(pt_[k].x, pt_[k].y);
    Q_[k] = {rad * std::cos(Z_), rad * std::sin(Z_)};
  }
  half_ = r.half_slot_flag == 1;
  steps_ = r.NNS / (2 * r.PPZ);
  alpha_ = half_ ? 0.0 : -Z_;
  const double least_h43 = kLeastWedgeFraction / (kSlotDensity * r.KKS / R_) / kMToMm;
  // Conductor 1 right below a wedge part 3 thinner than a fraction of a node spacing would
  // need the tooth tip to reach down beside the conductor, where it does not meet the slot
  // body node for node (the mesh would not close): such a slot is refused before anything is
  // built, naming the least wedge part 3 that builds it.
  if (n_[4] == 0 && Q_[4].x - Q_[3].x < least_h43) {
    char text[64];
    std::snprintf(text, sizeof text, " RA1 = H4: H4 - H3 must be >= %.2f mm !",
                  least_h43 * kMToMm / std::cos(Z_));
    return refuse_with(kErrorShortTip, blank_pad(text, 60));
  }
  // A section from slot axis to slot axis leaves the tooth beside such a slot unmeshed: refused
  // as well, until the slot halves there are joined to the tooth tip.
  if (n_[4] == 0 && half_)
    return refuse_with(kErrorShortTip,
                       blank_pad(" RA1 = H4 with a half slot at the pole boundary: RA1 > H4 !", 60));
  return true;
}

void StatorSlotLayout::slot_contour() {
  const SmModelCommon& r = r_;
  const double ri = r.DIS / 2.0;
  const double P = std::sqrt(std::fabs(ri * ri - (r.BS / 2.0) * (r.BS / 2.0)));
  pt_ = {V{P, r.BS / 2.0},       V{P + r.H1, r.BS / 2.0}, V{P + r.H2, r.B1 / 2.0},
         V{P + r.H3, r.B1 / 2.0}, V{P + r.H4, r.B2 / 2.0}, V{P + r.RA1, r.B2 / 2.0},
         V{P + r.RE1, r.B2 / 2.0}, V{P + r.RA2, r.B2 / 2.0}, V{P + r.RE2, r.B2 / 2.0},
         V{P + r.H, r.B2 / 2.0},  V{P + r.H, r.B2 / 2.0}};
  r_.yoke_inner_radius = static_cast<float>(P + r.H);
}

// The node counts of the contour segments; an empty segment's end moves onto its start. An
// empty conductor segment (5 or 7) is refused.
bool StatorSlotLayout::node_counts() {
  std::array<bool, 10> empty{};
  for (int k = 0; k < 10; ++k) {
    const V d = pt_[static_cast<std::size_t>(k + 1)] - pt_[static_cast<std::size_t>(k)];
    const double L = std::hypot(d.x, d.y);
    const double F = k == 0 ? kOpeningDensity : (k == 9 ? kYokeSideDensity : kSlotDensity);
    int c = nearest(F * r_.KKS * L / R_ + kRoundUp) + 1;
    if (c == 1 && L > 1e-7) c = 2;
    n_[static_cast<std::size_t>(k)] = c;
    empty[static_cast<std::size_t>(k)] = c <= 1 || L < 1e-7;
  }
  // The air from conductor 2 to the slot bottom (pt8 to pt9) is one row of elements.
  n_[8] = std::min(n_[8], 2);
  for (int k : {0, 1, 2, 3, 4, 6, 8, 9}) {
    if (!empty[static_cast<std::size_t>(k)]) continue;
    n_[static_cast<std::size_t>(k)] = 0;
    pt_[static_cast<std::size_t>(k + 1)] = pt_[static_cast<std::size_t>(k)];
  }
  if (empty[5] || empty[7]) return refuse_with(kErrorTooSmall, blank_pad(kTooSmall, 60));
  return true;
}

// The slot opening between the bore and the wedge.
void StatorSlotLayout::opening(std::vector<Region>& out, bool first_group) const {
  if (n_[0] < 2) return;
  Region g;
  g.mode = kSmRegionGrid;
  g.n.ncols = kWideColumns;
  g.n.rows1 = n_[0];
  g.colour = kColWedge;
  g.kind = kKindWedge;
  g.reuse = first_group ? 0 : kWideColumns;
  g.corners = {pt_[0], axis(pt_[0]), axis(pt_[1]), pt_[1]};
  out.push_back(g);
}

// The wedge's three parts as one polygon, the nodes of its slot-axis side from those of its
// slot-wall side.
bool StatorSlotLayout::wedge(std::vector<Region>& out, bool first_group) {
  SmWedgeCounts w;
  w.b = {n_[1], n_[2], n_[3]};
  std::string m;
  if (const int e = sm_wedge_nodes(w, kWallToAxis, m); e != 0) return refuse_with(e, m);
  const double sa = (pt_[4].x - pt_[1].x) / (w.total - 1);
  const double A1 = pt_[1].x + (w.a[0] - 1) * w.flag[0] * sa;
  const double A2 = A1 + (w.a[1] - 1) * w.flag[1] * sa;
  const double A3 = A2 + (w.a[2] - 1) * w.flag[2] * sa;
  Region g;
  g.mode = kSmRegionPolygon;
  g.cont = 2;
  g.corners = {V{A1, 0}, V{A2, 0}, V{A3, 0}, pt_[4], pt_[3], pt_[2]};
  if (n_[2] == 0 && w.kase == 1) g.corners[5] = pt_[1];
  if (n_[2] == 0 && w.kase == 3) g.corners[4] = pt_[4];
  wedge_counts(g.n, w);
  // Without air between the wedge and conductor 1 (H4 = RA1) the conductor's grid continues
  // on the wedge's top edge, row for row: that edge then carries the conductor's columns.
  if (n_[4] == 0) g.n.edge5 = kNarrowColumns;
  g.colour = kColWedge;
  g.kind = kKindWedge;
  g.reuse = first_group ? 0 : kWideColumns;
  out.push_back(g);
  return true;
}

// The five bands of the slot body below the wedge: air, conductor 1, air, conductor 2, air.
void StatorSlotLayout::slot_bands(std::vector<Region>& out, bool first_group, bool first_step) {
  struct Band {
    int mode, ncols, colour, kind, reuse, strand;
  };
  // Each takes over the nodes of its last column (the slot wall) from the band before.
  const Band bands[5] = {
      {kSmRegionRows, kNarrowColumns, kColAir, kKindAir, kNarrowColumns, kNoStrand},
      {kSmRegionGrid, kNarrowColumns, kColConductor1, kKindConductor, kNarrowColumns, kStrand1},
      {kSmRegionGrid, kNarrowColumns, kColAir, kKindAir, kNarrowColumns, kNoStrand},
      {kSmRegionGrid, kNarrowColumns, kColConductor2, kKindConductor, kNarrowColumns, kStrand2},
      {kSmRegionRows, kWideColumns, kColAir, kKindAir, kWideColumns, kNoStrand}};
  for (int j = 5; j <= 9; ++j) {
    const Band& band = bands[j - 5];
    const V lo = pt_[static_cast<std::size_t>(j - 1)], hi = pt_[static_cast<std::size_t>(j)];
    if (half_ && first_step)
      r_.yoke_inner_radius = static_cast<float>(kMToMm * std::max({0.0, lo.x, hi.x}));
    const int rows = std::min(n_[static_cast<std::size_t>(j - 1)], kBandRowLimit);
    if (rows <= 1) continue;
    Region b;
    b.mode = band.mode;
    b.cont = 2;
    b.n.ncols = band.ncols;
    b.n.rows1 = rows;
    b.colour = band.colour;
    b.kind = band.kind;
    b.reuse = first_group || !half_ ? 0 : band.reuse;
    // The band below the wedge shares the slot wall with the tooth tip built before it:
    // its wall column (the last one after the mirror) takes the tooth tip's nodes over.
    if (!half_ && j == 5) b.reuse = band.ncols;
    b.strand = band.strand;
    b.corners = {lo, axis(lo), axis(hi), hi};
    out.push_back(b);
  }
}

// The tooth tip's outer region, beside the opening and the wedge's first two parts.
bool StatorSlotLayout::tip_outer(std::vector<Region>& out, bool first_group) {
  SmWedgeCounts w;
  w.a = {n_[0], n_[1], n_[2]};
  std::string m;
  if (const int e = sm_wedge_nodes(w, kToothToWall, m); e != 0) return refuse_with(e, m);
  V q = (Q_[0] - Q_[3]) * (1.0 / (w.total - 1));
  Region t1;
  t1.mode = kSmRegionPolygon;
  const V p7 = Q_[3] + q * ((w.b[2] - 1) * w.flag[2]);
  const V p8 = p7 + q * ((w.b[1] - 1) * w.flag[1]);
  t1.corners = {Q_[0], pt_[0], pt_[1], pt_[2], pt_[3], Q_[3], p7, p8};
  if (n_[1] == 0 && w.kase == 1) t1.corners[2] = pt_[0];
  if (n_[1] == 0 && w.kase == 3) t1.corners[3] = pt_[3];
  t1.n.ncols = kWideColumns;
  wedge_counts(t1.n, w);
  t1.colour = kColTooth;
  t1.kind = kKindTooth;
  t1.reuse = first_group ? 0 : kWideColumns;
  out.push_back(t1);
  return true;
}

// The tooth tip's inner region, beside the wedge's third part and the air below it.
bool StatorSlotLayout::tip_inner(std::vector<Region>& out, bool first_group, bool first_step) {
  SmWedgeCounts w2;
  w2.a = {n_[3], n_[4], 0};
  std::string m;
  if (const int e = sm_wedge_nodes(w2, kToothToWall, m); e != 0) return refuse_with(e, m);
  Region t2;
  t2.mode = kSmRegionPolygon;
  t2.cont = 2;
  t2.n.ncols = kWideColumns;
  wedge_counts(t2.n, w2);
  const V p3 = pt_[4], p4 = pt_[5], p5 = pt_[5], p6 = Q_[5];
  const V qq = (Q_[3] - p6) * (1.0 / std::max(w2.total - 1, 1));
  const V t7 = p6 + qq * ((t2.n.edge6 - 1) * w2.flag[2]);
  const V t8 = t7 + qq * ((t2.n.edge7 - 1) * w2.flag[1]);
  t2.corners = {p3, p4, p5, p6, t7, t8};
  t2.colour = kColTooth;
  t2.kind = kKindTooth;
  t2.reuse = first_group ? 0 : kWideColumns;
  out.push_back(t2);
  if (!half_ && first_step) boundary_start({pt_[3], p3, p4, p5, p6, t7, t8, Q_[3]});
  return true;
}

// The start of the section boundary's chains: the outermost point of the inner tooth-tip
// region after its mirror and turn.
void StatorSlotLayout::boundary_start(std::initializer_list<V> points) {
  const double c2 = std::cos(2.0 * Z_), s2 = std::sin(2.0 * Z_);
  const double ca = std::cos(alpha_), sa = std::sin(alpha_);
  for (const V& p : points) {
    const V m2{p.x * c2 + p.y * s2, p.x * s2 - p.y * c2};
    r_b_ = std::max(r_b_, m2.x * ca - m2.y * sa);
  }
}

// The straight chains of the section boundary along the tooth axis at `angle`.
void StatorSlotLayout::boundary_chains(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  double prev = r_b_;
  for (int k = 5; k <= 9; ++k) {
    if (n_[static_cast<std::size_t>(k)] <= 1) continue;
    const double next = pt_[static_cast<std::size_t>(k + 1)].x;
    float x2 = static_cast<float>(next * c), y2 = static_cast<float>(next * s);
    ndchn_line(static_cast<float>(prev * c), static_cast<float>(prev * s), x2, y2,
               n_[static_cast<std::size_t>(k)], 0.0f);
    prev = next;
  }
  r_.yoke_inner_radius = static_cast<float>(kMToMm * prev);
}

// Group 0 or 1 of a step (the slot body first when the boundary runs through the slot axis,
// else the tooth tip first), built and closed as a region group.
bool StatorSlotLayout::build_group(int step, int group) {
  const bool body = half_ ? group == 0 : group == 1;
  const bool first_group = step == 0 && group == 0;
  std::vector<Region> regions;
  if (body) {
    opening(regions, first_group);
    if (wedge(regions, first_group)) slot_bands(regions, first_group, step == 0);
  } else if (tip_outer(regions, first_group)) {
    tip_inner(regions, first_group, step == 0);
  }
  for (const Region& g : regions) {
    if (error_ != 0) return false;
    builder_.build(g, !half_, Z_, alpha_, true);
  }
  if (error_ != 0) return false;
  if (r_.region_group >= kSmRegionGroups)
    return refuse_with(kErrorTables, blank_pad(" Too many region groups !", 60));
  ++r_.region_group;
  r_.region_group_end[static_cast<std::size_t>(r_.region_group)] = r_.region_next - 1;
  if (!body && !half_ && step == 0) boundary_chains(alpha_ + Z_);
  return true;
}

// The replay of the step, mirrored onto the other half: the groups from the last to the
// first, each region from its record.
bool StatorSlotLayout::replay_step() {
  SmModelCommon& r = r_;
  const double mirror = half_ ? alpha_ + Z_ : alpha_ + 2.0 * Z_;
  bool first_air = true;
  for (int g = r.region_group - 1; g >= 1; --g) {
    const int from = r.region_group_end[static_cast<std::size_t>(g)] + 1;
    const int to = r.region_group_end[static_cast<std::size_t>(g + 1)];
    for (int k = from; k <= to; ++k) {
      Region e = recorded(k, k == from);
      e.reuse = e.n.ncols;
      if (half_ && (e.colour == kColConductor1 || e.colour == kColConductor2)) e.reuse = 0;
      if (e.colour == kColAir) {
        if (half_ && !first_air) e.reuse = 0;
        first_air = false;
      }
      e.strand = e.colour == kColConductor1 ? kStrand1
                 : (e.colour == kColConductor2 ? kStrand2 : kNoStrand);
      builder_.build(e, true, mirror, 0.0, false);
      if (error_ != 0) {
        message_ = blank_pad(" Too many conductor markers or region records !", 60);
        return false;
      }
    }
  }
  return true;
}

void StatorSlotLayout::build(int& gap_nodes) {
  for (int i = 0; i < steps_; ++i) {
    r_.region_next = 1;
    for (int group = 0; group < 2; ++group)
      if (!build_group(i, group)) return;
    if (!replay_step()) return;
    alpha_ += 2.0 * Z_;
    r_.region_group = 1;
  }
  if (!half_) boundary_chains(alpha_ + Z_);
  // Also without a slot step (fewer slots than poles), where a section from slot axis to slot
  // axis holds no slot, the air gap gets its nodes.
  if (error_ == 0) gap_nodes = kGapNodesPerSlot * r_.NNS / (2 * r_.PPZ) + 1;
}

}  // namespace
}  // namespace sm_stator_slots_detail

int sm_wedge_nodes(SmWedgeCounts& w, int direction, std::string& message) {
  using namespace sm_stator_slots_detail;
  w.total = 0;
  w.kase = 2;
  w.flag = {0, 0, 0};
  int error = 0;
  if (direction != 1 && direction != 2) error = 3;
  std::array<int, 3>& given = direction == 1 ? w.b : w.a;
  std::array<int, 3>& other = direction == 1 ? w.a : w.b;
  bool empty_wedge = false;
  if (error == 0) {
    for (int c : given)
      if (c < 0) error = 5;
    if (error == 0)
      for (int c : given)
        if (c == 1) error = 4;
  }
  int h = error == 0 ? given[0] : 0, g = error == 0 ? given[1] : 0, l = error == 0 ? given[2] : 0;
  if (error == 0 && g == 0) {
    if (h > 0 && l == 0) {
      g = h;
      h = 0;
      w.kase = 2;
    } else if (h > 0 && l > 0 && h < l) {
      g = h;
      h = 0;
      w.kase = 1;
    } else if (h > 0 && l > 0) {
      g = l;
      l = 0;
      w.kase = 3;
    } else if (h == 0 && l > 0) {
      g = l;
      l = 0;
      w.kase = 3;
    } else {
      error = 4;
      empty_wedge = true;
      w.a = w.b = {0, 0, 0};
    }
    if (error == 0) given = {h, g, l};
  }
  if (error == 0) {
    if (h > 0) w.total = l > 0 ? h + g + l - 2 : h + g - 1;
    else w.total = l > 0 ? g + l - 1 : g;
    if (w.total < 2) error = 4;
  }
  int p1 = 0, p3 = 0;
  if (error == 0) {
    const int remaining = w.total - g;
    if (h > 0) {
      const int dealt = std::min(remaining, h - 1);
      p1 = 1 + dealt;
      const int rest = remaining - dealt;
      p3 = rest > 0 ? rest + 1 : 0;
    } else {
      p3 = remaining > 0 ? remaining + 1 : 0;
    }
    if (p1 == 1 || p3 == 1 || g == 1) error = 2;
  }
  if (error == 0) {
    w.flag = {p1 >= 2 ? 1 : 0, g >= 2 ? 1 : 0, p3 >= 2 ? 1 : 0};
    other = {p1, g, p3};
    message = std::string(60, ' ');
  } else {
    if (!empty_wedge) other = {0, 0, 0};
    message = blank_pad(empty_wedge ? kEmptyWedge : kBadWedge, 60);
  }
  return error;
}

void sm_stator_slots(int& gap_nodes, int& error, std::string& message) {
  using namespace sm_stator_slots_detail;
  SmModelCommon& r = sm();
  message = std::string(60, ' ');
  error = 0;
  gap_nodes = 0;
  r.region_group_end.fill(0);
  r.region_group = 1;
  r.region_next = 1;
  r.uneven_rows = 1;
  if (r.NNS <= 0 || r.PPZ <= 0) {
    error = kErrorTooSmall;
    message = blank_pad(kTooSmall, 60);
    return;
  }
  StatorSlotLayout layout(r, error, message);
  if (layout.set_up()) layout.build(gap_nodes);
}

}  // namespace quelm::model
