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
constexpr int kErrorTables = 6;

// Colours of the builder (they also tell the layers apart in the replay).
constexpr int kColSurface = 2, kColSecond = 11, kColIron = 11, kColWedge = 12;
constexpr int kColDamper = 5, kColConductor = 1, kColEmpty = 4;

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
    case 3: return 10;
    case 4: return 11;
    case 5: return 8;
    case 7: return 9;
    case 8: return 7;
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
    if (g.kind == 20) return status;
    r_.Subregion_X[static_cast<std::size_t>(g.kind - 1)] = mx * 1000.0f;
    r_.Subregion_Y[static_cast<std::size_t>(g.kind - 1)] = my * 1000.0f;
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
  SmModelCommon& r = sm();
  message = std::string(60, ' ');
  error = 0;
  const auto k = static_cast<std::size_t>(i - 1);
  if (r.PPZ < 1 || r.RNZID <= 0.0f || std::fabs(r.DR) < 1e-7) {
    error = 1;
    message = blank_pad(kNoRotor, 60);
    return;
  }
  const double tau = kSmTwoPi / r.RNZID;
  const double mirror = kSmPi / (2.0 * r.PPZ);
  double theta = r.rotor_slot_step_prev[k] * tau;
  for (std::size_t p = 0; p < k; ++p)
    theta += ((r.rotor_slot_count_same[p] - 1) * static_cast<double>(r.rotor_slot_step_same[p]) +
              r.rotor_slot_step_prev[p]) * tau;
  const double opening = std::asin(std::clamp(r.K1B[k] / static_cast<double>(r.DR), -1.0, 1.0));
  if (i == 1 && theta - opening < 0.0) {
    error = 1;
    message = blank_pad(kFirstStep, 60);
    return;
  }
  SmRotorContour c;
  if (!sm_rotor_contour(i, c)) {
    error = 2;
    message = blank_pad(kTooDeep, 60);
    return;
  }
  const bool damper = r.rotor_part_present[k][0] == 1;
  std::array<double, 11> radius{};
  for (std::size_t p = 0; p < 11; ++p) radius[p] = std::hypot(c.r[p], c.w[p]);
  const double m = 0.001;  // mm to m
  Builder builder(r, error);

  // The slot body: parts, sub-bands, their boundaries (slot frame, mm).
  struct Band {
    double depth_top, depth_bot, w_top, w_bot;
    int kind, colour, rows, mode, part;
    double radius_bot;  // |pt| interpolated: the boundary's place on the mirror line
  };
  std::vector<Band> bands;
  int first_part_rows = 0;
  // The rotor iron along the slot bodies stops for good once a part has sub-bands of uneven
  // rows; the first slot of this kind goes by what the kinds before left.
  const int uneven_before = r.uneven_rows;
  for (int j = 1; j <= r.rotor_last_part[k]; ++j) {
    const auto p = static_cast<std::size_t>(j - 1);
    if (r.rotor_part_present[k][p] != 1) continue;
    const int conductors = r.rotor_slot_conductors[k][p];
    const int n = std::max(1, conductors / std::max(r.GGT, 1));
    const auto u = static_cast<std::size_t>(j);
    const double d0 = c.r[u + 2], d1 = c.r[u + 3], w0 = c.w[u + 2], w1 = c.w[u + 3];
    const int kind = j == 1 ? 7 : (conductors > 0 ? 8 : 20);
    const int colour = j == 1 ? kColDamper : (conductors > 0 ? kColConductor : kColEmpty);
    int prev_rows = 0;
    for (int t = 1; t <= n; ++t) {
      Band b{d0 + (t - 1) * (d1 - d0) / n, d0 + t * (d1 - d0) / n, w0 + (t - 1) * (w1 - w0) / n,
             w0 + t * (w1 - w0) / n, kind, colour, 2, bands.empty() ? kSmRegionRows : kSmRegionGrid,
             j, radius[u + 2] + t * (radius[u + 3] - radius[u + 2]) / n};
      if (b.mode == kSmRegionGrid && (kind != 7))
        b.rows = sm_rotor_sub_band_rows(std::fabs(b.depth_top - b.depth_bot), b.w_bot * m);
      if (prev_rows != 0 && b.rows != prev_rows) r.uneven_rows = 1;
      prev_rows = b.rows;
      if (t == 1) first_part_rows = b.rows;
      bands.push_back(b);
    }
    r.rotor_part_rows[k][p] = first_part_rows;
  }

  const auto start_chain = [&]() {
    if (r.region_group >= kSmRegionGroups) {
      error = kErrorTables;
      return false;
    }
    ++r.region_group;
    r.region_group_end[static_cast<std::size_t>(r.region_group)] = r.region_next;
    return true;
  };

  // The tooth layers between the outline before (its +y side) and the side `side` (points at
  // the radii of pt0, pt1, pt2, pt3 and the damper bottom), `cols_iron` columns below r3.
  struct Side {
    V p0, p1, p2, p3, edge;
    bool has_edge = false;
  };
  // `along` builds the rotor iron along the slot body of the slot before, `side_at(e)` giving
  // this side's point at band edge e. Returns the band edges of this side that the tooth
  // covers (its nodes are there for the sub-bands to take over).
  const auto tooth = [&](const Side& s, int cols_iron, bool along, auto side_at) {
    int covered = 0;
    if (!start_chain()) return covered;
    const int group = r.region_group;
    const V q0{out.x[1], out.y[1]}, q1{out.x[2], out.y[2]}, q2{out.x[7], out.y[7]},
        q3{out.x[4], out.y[4]};
    const int look = out.started ? 1 : 0;
    Region t1;
    t1.n.ncols = 4;
    t1.n.rows1 = 3;
    t1.colour = kColSurface;
    t1.kind = 3;
    t1.reuse = look;
    t1.corners = {q0, s.p0, s.p1, q1};
    builder.build(t1, false, 0.0, true);
    Region t2;
    t2.cont = 2;
    t2.n.ncols = 4;
    t2.n.rows1 = c.wedge_rows;
    t2.colour = kColSecond;
    t2.kind = 4;
    t2.reuse = look;
    t2.corners = {V{}, V{}, s.p2, q2};
    builder.build(t2, false, 0.0, true);
    Region t3 = t2;
    t3.n.rows1 = 3;
    t3.colour = kColIron;
    t3.kind = 1;
    t3.corners = {V{}, V{}, s.p3, q3};
    builder.build(t3, false, 0.0, true);
    if (s.has_edge && out.has_damper) {
      Region t4;
      t4.mode = kSmRegionRows;
      t4.cont = 2;
      t4.n.ncols = cols_iron;
      t4.n.rows1 = 2;
      t4.colour = kColIron;
      t4.kind = 1;
      t4.reuse = out.started ? 1 : 0;
      t4.corners = {V{}, V{}, s.edge, V{out.edge_x, out.edge_y}};
      if (builder.build(t4, false, 0.0, true) != kSmRegionSkipped) covered = 1;
    }
    // Along the slot body: from band edge e - 1 to e of both slots, as long as the slot-body
    // group before offers edge e. The rows are those of the sub-band of the slot before, and
    // the iron stops where this slot's sub-band has other rows: both sides then meet node for
    // node.
    const int offered = std::min(r.group_band_count[static_cast<std::size_t>(group - 1)],
                                 kSmBandEdges);
    for (int e = 2; along && covered == e - 1 && e <= offered &&
                    e <= static_cast<int>(bands.size()) && error == 0;
         ++e) {
      const int rows = out.edge_rows[static_cast<std::size_t>(e - 1)];
      if (rows != bands[static_cast<std::size_t>(e - 1)].rows) break;
      const auto& q = r.band_edge_points[static_cast<std::size_t>(e - 1)];
      Region g;
      g.cont = 2;
      g.n.ncols = cols_iron;
      g.n.rows1 = rows;
      g.colour = kColIron;
      g.kind = 1;
      g.reuse = 1;
      g.corners = {V{}, V{}, side_at(e), V{q[0], q[1]}};
      if (builder.build(g, false, 0.0, true) == kSmRegionSkipped) break;
      covered = e;
    }
    out.started = true;
    return covered;
  };
  const auto no_side = [](int) { return V{}; };
  const auto hand_over = [&](const std::array<V, 8>& p, V edge, bool has_edge) {
    for (std::size_t q = 0; q < 8; ++q) {
      out.x[q] = static_cast<float>(p[q].x);
      out.y[q] = static_cast<float>(p[q].y);
    }
    out.x[8] = out.x[9] = out.y[8] = out.y[9] = 0.0f;
    out.edge_x = static_cast<float>(edge.x);
    out.edge_y = static_cast<float>(edge.y);
    out.has_damper = has_edge;
  };
  // A ray at angle a as the +y side of an outline: P2, P3, P8, P5 at |pt0|..|pt3|.
  const auto ray_outline = [&](double a) {
    std::array<V, 8> p{};
    p[1] = flushed(on_ray(radius[0] * m, a));
    p[2] = flushed(on_ray(radius[1] * m, a));
    p[7] = flushed(on_ray(radius[2] * m, a));
    p[4] = flushed(on_ray(radius[3] * m, a));
    hand_over(p, flushed(on_ray(radius[4] * m, a)), damper);
  };
  const auto ray_side = [&](double a) {
    return Side{flushed(on_ray(radius[0] * m, a)), flushed(on_ray(radius[1] * m, a)),
                flushed(on_ray(radius[2] * m, a)), flushed(on_ray(radius[3] * m, a)),
                flushed(on_ray(radius[4] * m, a)), damper};
  };

  // Pole face (kind 1).
  if (i == 1) {
    out = SmSlotOutline{};
    ray_outline(0.0);
    slot_bottom = static_cast<float>(damper ? radius[4] : radius[3]);
    const double step = r.rotor_slot_step_prev[0];
    const int ns = step < 1e-7 ? 0 : static_cast<int>(2.0 * step + 0.1);
    for (int s = 1; s <= ns - 1 && error == 0; ++s) {
      const double a = s * (theta - opening) / ns;
      tooth(ray_side(a), 4, false, no_side);
      ray_outline(a);
    }
  }

  // The slots of the kind, and the tooth on the mirror line after the kind marked last.
  const bool last = r.rotor_slot_last[k];
  const int positions = r.rotor_slot_count_same[k] + (last ? 1 : 0);
  for (int pos = 1; pos <= positions && error == 0; ++pos) {
    const bool on_mirror = last && pos == positions;
    const bool along = !(i == 1 && pos == 1) && (pos == 1 ? uneven_before : r.uneven_rows) == 0;
    if (on_mirror) {
      tooth(ray_side(mirror), 3, along, [&](int e) {
        return flushed(on_ray(bands[static_cast<std::size_t>(e - 1)].radius_bot * m, mirror));
      });
      break;
    }
    const auto P = [&](double x, double y) { return flushed(turned(V{x * m, y * m}, theta)); };
    const std::array<V, 8> outline = {P(c.r[0], -c.w[0]), P(c.r[0], c.w[0]), P(c.r[1], c.w[1]),
                                      P(c.r[1], -c.w[1]), P(c.r[3], c.w[3]), P(c.r[3], -c.w[3]),
                                      P(c.r[2], -c.w[2]), P(c.r[2], c.w[2])};
    const double edge_depth = bands.empty() ? c.r[3] : bands.front().depth_bot;
    const double edge_w = bands.empty() ? c.w[3] : bands.front().w_bot;
    Side s{outline[0], outline[3], outline[6], outline[5], P(edge_depth, -edge_w), damper};
    const int covered = tooth(s, i == 1 ? 5 : 3, along, [&](int e) {
      const Band& band = bands[static_cast<std::size_t>(e - 1)];
      return P(band.depth_bot, -band.w_bot);
    });
    if (error != 0) break;
    // Wedge.
    if (!start_chain()) break;
    Region wedge;
    wedge.mode = kSmRegionGrid3;
    wedge.n.ncols = 5;
    wedge.n.rows1 = 3;
    wedge.n.rows2 = c.wedge_rows;
    wedge.n.rows3 = 3;
    wedge.colour = kColWedge;
    wedge.kind = 5;
    wedge.reuse = 1;
    wedge.corners.assign(outline.begin(), outline.end());
    builder.build(wedge, false, 0.0, true);
    const int body_group = r.region_group;
    // Slot body.
    for (std::size_t b = 0; b < bands.size() && error == 0; ++b) {
      const Band& band = bands[b];
      Region g;
      g.mode = band.mode;
      g.cont = 2;
      g.n.ncols = 6;
      g.n.rows1 = band.rows;
      g.colour = band.colour;
      g.kind = band.kind;
      // Column 1 takes over the nodes of the tooth's iron where it runs along this band.
      g.reuse = static_cast<int>(b) < covered ? 1 : 0;
      g.corners = {V{}, V{}, P(band.depth_bot, band.w_bot), P(band.depth_bot, -band.w_bot)};
      builder.build(g, false, 0.0, true);
    }
    // The band-edge points of the +y side for the next slot's iron. At the last slot of a kind
    // the next kind takes them up to the first part whose conductor count differs.
    int offered = static_cast<int>(bands.size());
    if (!last && pos == r.rotor_slot_count_same[k] && i < kSmSlotKinds) {
      const auto differs = [&](int j) {
        const auto p = static_cast<std::size_t>(j - 1);
        return r.rotor_slot_conductors[k + 1][p] != r.rotor_slot_conductors[k][p] ||
               r.rotor_part_present[k + 1][p] != r.rotor_part_present[k][p];
      };
      for (std::size_t b = 0; b < bands.size(); ++b) {
        if (!differs(bands[b].part)) continue;
        while (b + 1 < bands.size() && bands[b + 1].part == bands[b].part) ++b;
        offered = static_cast<int>(b) + 1;
        break;
      }
    }
    r.group_band_count[static_cast<std::size_t>(body_group)] = std::min(offered, kSmBandEdges);
    for (std::size_t b = 0; b < bands.size() && b < static_cast<std::size_t>(kSmBandEdges); ++b) {
      const V q = P(bands[b].depth_bot, bands[b].w_bot);
      r.band_edge_points[b] = {static_cast<float>(q.x), static_cast<float>(q.y)};
      out.edge_rows[b] = bands[b].rows;
    }
    hand_over(outline, P(edge_depth, edge_w), damper);
    theta += r.rotor_slot_step_same[k] * tau;
    if (theta > kSmTwoPi) theta -= kSmTwoPi;
  }
  if (error == kErrorTables) {
    message = blank_pad(kTablesFull, 60);
    return;
  }
  if (!last || error != 0) return;

  // Replay: the chains from the last to the first, mirrored about the mirror line.
  const int chains = r.region_group;
  const auto chain_end = [&](int g) {
    return g < chains ? r.region_group_end[static_cast<std::size_t>(g + 1)] - 1 : r.region_next - 1;
  };
  // The band edges of a slot body that the tooth chain after it covers: the rotor iron below
  // the wedge bottom and the regions along the body that follow it.
  const auto covered_by = [&](int g) {
    if (g > chains) return 0;
    const int to = chain_end(g);
    for (int rec = r.region_group_end[static_cast<std::size_t>(g)]; rec <= to; ++rec) {
      const auto& words = r.region_params[static_cast<std::size_t>(rec - 1)];
      if (words[0] == 1 && words[10] == kColIron && words[11] == kSmRegionRows)
        return 1 + to - rec;
    }
    return 0;
  };
  for (int g = chains; g >= 2 && error == 0; --g) {
    const int from = r.region_group_end[static_cast<std::size_t>(g)];
    const int to = chain_end(g);
    const int covered = covered_by(g + 1);
    for (int rec = from; rec <= to && error == 0; ++rec) {
      const auto& words = r.region_params[static_cast<std::size_t>(rec - 1)];
      const auto& corners = r.region_corners[static_cast<std::size_t>(rec - 1)];
      Region e;
      e.kind = words[0];
      e.n = {words[1], words[2], words[3], words[4], words[5], words[6], words[7], words[8]};
      e.colour = words[10];
      e.mode = words[11];
      e.cont = rec == from ? 1 : 2;
      const bool polygon = e.mode == kSmRegionGrid3 || e.mode == kSmRegionPolygon;
      const int first_corner = polygon && rec != from ? 3 : 1;
      const int last_corner = polygon ? 8 : 4;
      for (int q = first_corner; q <= last_corner; ++q)
        e.corners.push_back(V{corners[static_cast<std::size_t>(q - 1)][0],
                              corners[static_cast<std::size_t>(q - 1)][1]});
      const bool body = e.colour == kColConductor || e.colour == kColEmpty ||
                        e.colour == kColDamper;
      // A sub-band (the wedge is the chain's first record) takes over the nodes of its mirrored
      // +y side where the mirrored tooth after it has already placed them.
      e.reuse = body && rec - from > covered ? 0 : 1;
      builder.build(e, true, mirror, false);
    }
  }
  if (error == kErrorTables) message = blank_pad(kTablesFull, 60);
}

}  // namespace quelm::model
