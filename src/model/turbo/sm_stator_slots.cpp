#include "model/turbo/sm_stator_slots.h"

#include <algorithm>
#include <cmath>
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
constexpr int kErrorTables = 6;
constexpr int kBandRowLimit = 10;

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
    error = 1;
    message = blank_pad(kTooSmall, 60);
    return;
  }
  double R = r.reference_length;
  if (R < 1e-7) {
    R = 0.5 * std::fabs((r.DIS / 2.0 + r.H) * kSmPi / (2.0 * r.PPZ) + r.DAS / 2.0);
    r.reference_length = static_cast<float>(R);
  }
  // The slot contour (mm) in the slot frame: x along the slot axis, the half slot at y >= 0.
  const double ri = r.DIS / 2.0;
  const double P = std::sqrt(std::fabs(ri * ri - (r.BS / 2.0) * (r.BS / 2.0)));
  std::array<V, 11> pt = {V{P, r.BS / 2.0},       V{P + r.H1, r.BS / 2.0}, V{P + r.H2, r.B1 / 2.0},
                          V{P + r.H3, r.B1 / 2.0}, V{P + r.H4, r.B2 / 2.0}, V{P + r.RA1, r.B2 / 2.0},
                          V{P + r.RE1, r.B2 / 2.0}, V{P + r.RA2, r.B2 / 2.0}, V{P + r.RE2, r.B2 / 2.0},
                          V{P + r.H, r.B2 / 2.0},  V{P + r.H, r.B2 / 2.0}};
  r.yoke_inner_radius = static_cast<float>(P + r.H);
  std::array<int, 10> n{};
  std::array<bool, 10> empty{};
  for (int k = 0; k < 10; ++k) {
    const V d = pt[static_cast<std::size_t>(k + 1)] - pt[static_cast<std::size_t>(k)];
    const double L = std::hypot(d.x, d.y);
    const double F = k == 0 ? 300.0 : (k == 9 ? 90.0 : 150.0);
    int c = nearest(F * r.KKS * L / R + 0.85) + 1;
    if (c == 1 && L > 1e-7) c = 2;
    n[static_cast<std::size_t>(k)] = c;
    empty[static_cast<std::size_t>(k)] = c <= 1 || L < 1e-7;
  }
  n[8] = std::min(n[8], 2);
  for (int k : {0, 1, 2, 3, 4, 6, 8, 9}) {
    if (!empty[static_cast<std::size_t>(k)]) continue;
    n[static_cast<std::size_t>(k)] = 0;
    pt[static_cast<std::size_t>(k + 1)] = pt[static_cast<std::size_t>(k)];
  }
  if (empty[5] || empty[7]) {
    error = 1;
    message = blank_pad(kTooSmall, 60);
    return;
  }
  // Metres; the tooth-axis points at half a slot pitch from the slot axis.
  for (V& p : pt) p = p * 0.001;
  const double Z = kSmPi / r.NNS;
  std::array<V, 11> Q{};
  for (std::size_t k = 0; k < 11; ++k) {
    const double rad = std::hypot(pt[k].x, pt[k].y);
    Q[k] = {rad * std::cos(Z), rad * std::sin(Z)};
  }
  const bool half = r.half_slot_flag == 1;
  const int steps = r.NNS / (2 * r.PPZ);
  double alpha = half ? 0.0 : -Z;
  const auto axis = [](const V& p) { return V{p.x, 0.0}; };
  const double short_bound = 0.15 / (150.0 * r.KKS / R) / 1000.0;
  const bool short_form = n[4] == 0 && Q[4].x - Q[3].x < short_bound;
  Builder builder(r, error);
  double r_b = 0.0;

  // The slot body: opening, wedge and the five bands.
  const auto slot_body = [&](std::vector<Region>& out, bool first_group, bool first_step) {
    if (n[0] >= 2) {
      Region g;
      g.mode = kSmRegionGrid;
      g.n.ncols = 5;
      g.n.rows1 = n[0];
      g.colour = 3;
      g.kind = 6;
      g.reuse = first_group ? 0 : 5;
      g.corners = {pt[0], axis(pt[0]), axis(pt[1]), pt[1]};
      out.push_back(g);
    }
    SmWedgeCounts w;
    w.b = {n[1], n[2], n[3]};
    std::string m;
    if (const int e = sm_wedge_nodes(w, 1, m); e != 0) {
      error = e;
      message = m;
      return;
    }
    const double sa = (pt[4].x - pt[1].x) / (w.total - 1);
    const double A1 = pt[1].x + (w.a[0] - 1) * w.flag[0] * sa;
    const double A2 = A1 + (w.a[1] - 1) * w.flag[1] * sa;
    const double A3 = A2 + (w.a[2] - 1) * w.flag[2] * sa;
    Region g;
    g.mode = kSmRegionPolygon;
    g.cont = 2;
    g.corners = {V{A1, 0}, V{A2, 0}, V{A3, 0}, pt[4], pt[3], pt[2]};
    if (n[2] == 0 && w.kase == 1) g.corners[5] = pt[1];
    if (n[2] == 0 && w.kase == 3) g.corners[4] = pt[4];
    g.n.rows1 = w.a[0];
    g.n.rows2 = w.a[1];
    g.n.rows3 = w.a[2];
    g.n.edge5 = 5;
    g.n.edge6 = w.b[2];
    g.n.edge7 = w.b[1];
    g.n.edge8 = w.b[0];
    g.colour = 3;
    g.kind = 6;
    g.reuse = first_group ? 0 : 5;
    out.push_back(g);
    struct Band {
      int mode, ncols, colour, kind, reuse, strand;
    };
    const Band bands[5] = {{kSmRegionRows, 2, 4, 20, 2, 0}, {kSmRegionGrid, 2, 14, 9, 2, 1},
                           {kSmRegionGrid, 2, 4, 20, 2, 0}, {kSmRegionGrid, 2, 9, 9, 2, 2},
                           {kSmRegionRows, 5, 4, 20, 5, 0}};
    for (int j = 5; j <= 9; ++j) {
      const Band& band = bands[j - 5];
      const V lo = pt[static_cast<std::size_t>(j - 1)], hi = pt[static_cast<std::size_t>(j)];
      if (half && first_step)
        r.yoke_inner_radius = static_cast<float>(1000.0 * std::max({0.0, lo.x, hi.x}));
      const int rows = std::min(n[static_cast<std::size_t>(j - 1)], kBandRowLimit);
      if (rows <= 1) continue;
      Region b;
      b.mode = band.mode;
      b.cont = 2;
      b.n.ncols = band.ncols;
      b.n.rows1 = rows;
      b.colour = band.colour;
      b.kind = band.kind;
      b.reuse = first_group || !half ? 0 : band.reuse;
      // The band below the wedge shares the slot wall with the tooth tip built before it:
      // its wall column (the last one after the mirror) takes the tooth tip's nodes over.
      if (!half && j == 5) b.reuse = band.ncols;
      b.strand = band.strand;
      b.corners = {lo, axis(lo), axis(hi), hi};
      out.push_back(b);
    }
  };

  // The tooth tip between the slot wall and the tooth axis.
  const auto tooth_tip = [&](std::vector<Region>& out, bool first_group, bool first_step) {
    SmWedgeCounts w;
    w.a = {n[0], n[1], n[2]};
    std::string m;
    if (const int e = sm_wedge_nodes(w, 2, m); e != 0) {
      error = e;
      message = m;
      return;
    }
    V q = (Q[0] - Q[3]) * (1.0 / (w.total - 1));
    Region t1;
    t1.mode = kSmRegionPolygon;
    const V p7 = Q[3] + q * ((w.b[2] - 1) * w.flag[2]);
    const V p8 = p7 + q * ((w.b[1] - 1) * w.flag[1]);
    t1.corners = {Q[0], pt[0], pt[1], pt[2], pt[3], Q[3], p7, p8};
    if (n[1] == 0 && w.kase == 1) t1.corners[2] = pt[0];
    if (n[1] == 0 && w.kase == 3) t1.corners[3] = pt[3];
    t1.n.ncols = 5;
    t1.n.rows1 = w.a[0];
    t1.n.rows2 = w.a[1];
    t1.n.rows3 = w.a[2];
    t1.n.edge5 = 5;
    t1.n.edge6 = w.b[2];
    t1.n.edge7 = w.b[1];
    t1.n.edge8 = w.b[0];
    t1.colour = 11;
    t1.kind = 2;
    t1.reuse = first_group ? 0 : 5;
    out.push_back(t1);

    SmWedgeCounts w2;
    w2.a = {n[3], n[4], 0};
    if (const int e = sm_wedge_nodes(w2, 2, m); e != 0) {
      error = e;
      message = m;
      return;
    }
    Region t2;
    t2.mode = kSmRegionPolygon;
    t2.cont = 2;
    t2.n.ncols = 5;
    t2.n.rows1 = w2.a[0];
    t2.n.rows2 = w2.a[1];
    t2.n.rows3 = w2.a[2];
    t2.n.edge5 = 5;
    t2.n.edge6 = w2.b[2];
    t2.n.edge7 = w2.b[1];
    t2.n.edge8 = w2.b[0];
    V p3 = pt[4], p4 = pt[5], p5 = pt[5], p6 = Q[5];
    int total = w2.total;
    if (short_form) {
      p4 = pt[6];
      p5 = pt[6];
      p6 = Q[6];
      t2.n.rows2 = t2.n.edge7 = total = n[5];
      if (w2.kase == 3) {
        p3 = pt[4];
        p4 = pt[5];
      }
    }
    const V qq = (Q[3] - p6) * (1.0 / std::max(total - 1, 1));
    const V t7 = p6 + qq * ((t2.n.edge6 - 1) * w2.flag[2]);
    const V t8 = t7 + qq * ((t2.n.edge7 - 1) * w2.flag[1]);
    t2.corners = {p3, p4, p5, p6, t7, t8};
    t2.colour = 11;
    t2.kind = 2;
    t2.reuse = first_group ? 0 : 5;
    out.push_back(t2);
    if (!half && first_step) {
      // The start of the boundary chains: the outermost point of T2 after its mirror and turn.
      const double c2 = std::cos(2.0 * Z), s2 = std::sin(2.0 * Z);
      const double ca = std::cos(alpha), sa = std::sin(alpha);
      for (const V& p : {pt[3], p3, p4, p5, p6, t7, t8, Q[3]}) {
        const V m2{p.x * c2 + p.y * s2, p.x * s2 - p.y * c2};
        r_b = std::max(r_b, m2.x * ca - m2.y * sa);
      }
    }
    if (short_form) {
      for (int k = 8; k <= 11; ++k) {
        const int rows = std::min(n[static_cast<std::size_t>(k - 2)], kBandRowLimit);
        if (rows <= 1) continue;
        Region b;
        b.mode = kSmRegionGrid;
        b.cont = 2;
        b.n.ncols = 5;
        b.n.rows1 = rows;
        b.colour = 11;
        b.kind = 2;
        b.reuse = 5;
        b.corners = {V{}, V{}, pt[static_cast<std::size_t>(k - 1)], Q[static_cast<std::size_t>(k - 1)]};
        out.push_back(b);
      }
    }
  };

  // The straight chains of the section boundary along the tooth axis at `angle`.
  const auto boundary_chains = [&](double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    double prev = r_b;
    for (int k = 5; k <= 9; ++k) {
      if (n[static_cast<std::size_t>(k)] <= 1) continue;
      const double next = pt[static_cast<std::size_t>(k + 1)].x;
      float x2 = static_cast<float>(next * c), y2 = static_cast<float>(next * s);
      ndchn_line(static_cast<float>(prev * c), static_cast<float>(prev * s), x2, y2,
                 n[static_cast<std::size_t>(k)], 0.0f);
      prev = next;
    }
    r.yoke_inner_radius = static_cast<float>(1000.0 * prev);
  };

  if (steps < 1 && half) return;
  for (int i = 0; i < steps; ++i) {
    r.region_next = 1;
    for (int gi = 0; gi < 2; ++gi) {
      const bool body = half ? gi == 0 : gi == 1;
      const bool first_group = i == 0 && gi == 0;
      std::vector<Region> regions;
      if (body) slot_body(regions, first_group, i == 0);
      else tooth_tip(regions, first_group, i == 0);
      for (const Region& g : regions) {
        if (error != 0) return;
        builder.build(g, !half, Z, alpha, true);
      }
      if (error != 0) return;
      if (r.region_group >= kSmRegionGroups) {
        error = kErrorTables;
        message = blank_pad(" Too many region groups !", 60);
        return;
      }
      ++r.region_group;
      r.region_group_end[static_cast<std::size_t>(r.region_group)] = r.region_next - 1;
      if (!body && !half && i == 0 && !short_form) boundary_chains(alpha + Z);
    }
    // The replay of the step, mirrored onto the other half.
    const double mirror = half ? alpha + Z : alpha + 2.0 * Z;
    bool first_air = true;
    for (int g = r.region_group - 1; g >= 1; --g) {
      const int from = r.region_group_end[static_cast<std::size_t>(g)] + 1;
      const int to = r.region_group_end[static_cast<std::size_t>(g + 1)];
      for (int k = from; k <= to; ++k) {
        const auto& words = r.region_params[static_cast<std::size_t>(k - 1)];
        const auto& corners = r.region_corners[static_cast<std::size_t>(k - 1)];
        Region e;
        e.kind = words[0];
        e.n = {words[1], words[2], words[3], words[4], words[5], words[6], words[7], words[8]};
        e.colour = words[10];
        e.mode = words[11];
        e.cont = k == from ? 1 : 2;
        const bool polygon = e.mode == kSmRegionGrid3 || e.mode == kSmRegionPolygon;
        const int first_corner = polygon && k != from ? 3 : 1;
        const int last_corner = polygon ? 8 : 4;
        for (int c = first_corner; c <= last_corner; ++c)
          e.corners.push_back(V{corners[static_cast<std::size_t>(c - 1)][0], corners[static_cast<std::size_t>(c - 1)][1]});
        e.reuse = e.n.ncols;
        if (half && (e.colour == 14 || e.colour == 9)) e.reuse = 0;
        if (e.colour == 4) {
          if (half && !first_air) e.reuse = 0;
          first_air = false;
        }
        e.strand = e.colour == 14 ? 1 : (e.colour == 9 ? 2 : 0);
        builder.build(e, true, mirror, 0.0, false);
        if (error != 0) {
          message = blank_pad(" Too many conductor markers or region records !", 60);
          return;
        }
      }
    }
    alpha += 2.0 * Z;
    r.region_group = 1;
  }
  if (!half && !short_form) boundary_chains(alpha + Z);
  if (error == 0) gap_nodes = 6 * r.NNS / (2 * r.PPZ) + 1;
}

}  // namespace quelm::model
