#include "model/chains/ndchn_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/work_control.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/geometry/polygon_tests.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/mesh_index.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/mesh_order.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/chains/chain_limits.h"
#include "model/chains/ndchn_crossings.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store_steps.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "base/numbers.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

namespace {

double sq(double v) { return v * v; }

// Whether the first n points lie within the model's extent. A polyline with a point beyond it
// (or not finite) is no part of a machine and is not laid: the refusal is noted for the command
// that laid it.
bool laid_within_extent(std::span<const float> x, std::span<const float> y, int n) {
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (!within_model_extent(x[u], y[u])) {
      note_limit_stop(kStatusBeyondLimits,
                      "a node chain beyond the model's extent (100 m) was not laid");
      return false;
    }
  }
  return true;
}

// Search radius factor of find_ndchn_point by kind.
double search_factor(int kind) {
  switch (kind) {
    case 5:
      return 0.002;
    case 6:
      return 0.005;
    case 3:
    case 4:
      return 0.025;
    case 0:
      return 0.1;
    case 8:
      return 0.2;
    case 1:
      return 0.8;
    default:
      return kind < 0 ? 0.02 : 1.0;
  }
}

// Whether a chain stored with negative keys really runs along an arc: its end radii agree
// within the arc tolerance of the drawing.
bool radii_equal(double r1, double r2) {
  return std::fabs(r1 - r2) < (r1 + r2) * static_cast<double>(grf::view().draw_param.arc_tolerance);
}

// Distance of a point from the node chain: from its chord, and for a chain along an arc about
// the origin (negative keys, ends at one radius) also from that arc within its angles.
double chain_distance(int chain, double qx, double qy) {
  const NdchnTable& t = db().ndchn_table;
  const auto u = static_cast<std::size_t>(chain);
  double sx, sy, ex, ey;
  entry_xy(1, t.ncnod1[u], sx, sy);
  entry_xy(1, t.ncnod2[u], ex, ey);
  const double dx = ex - sx, dy = ey - sy, l2 = dx * dx + dy * dy;
  const double s = l2 > 0.0 ? std::clamp(((qx - sx) * dx + (qy - sy) * dy) / l2, 0.0, 1.0) : 0.0;
  double dist = std::hypot(qx - (sx + s * dx), qy - (sy + s * dy));
  const double rs = std::hypot(sx, sy), re = std::hypot(ex, ey);
  if (t.ncnod1[u] < 0 && t.ncnod2[u] < 0 && radii_equal(rs, re)) {
    const double span = std::remainder(std::atan2(ey, ex) - std::atan2(sy, sx), kTwoPiD);
    const double at = std::remainder(std::atan2(qy, qx) - std::atan2(sy, sx), kTwoPiD);
    const bool within = span >= 0.0 ? at >= 0.0 && at <= span : at <= 0.0 && at >= span;
    if (within) dist = std::min(dist, std::fabs(std::hypot(qx, qy) - 0.5 * (rs + re)));
  }
  return dist;
}

// Whether the inner points of a polyline whose ends are the two end nodes of the chain all lie
// on that chain (within the merge distance): the polyline is then the chain laid again. One
// that leaves it (an arc laid over a straight chord) is a path of its own.
bool runs_along_chain(int chain, std::span<const float> x, std::span<const float> y, int n) {
  const double tolerance = ndchn_store_distance();
  for (int i = 1; i + 1 < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (chain_distance(chain, x[u], y[u]) > tolerance) return false;
  }
  return true;
}

// The first element in key order (any superelement link) whose outline holds the point; the
// cursors are left as a walk through every element leaves them.
int element_at(float x, float y, int& sekey) {
  ModelDb& d = db();
  const EleTable& t = d.ele_table;
  const int pool_cursor = d.el_nd_pool.cursor;
  std::array<double, kEleNodeReadMax> xs{}, ys{};
  const int found = first_element_at(x, y, [&](int ele) {
    EleNodes nodes{};
    int key = ele;
    int n = std::min(read_ele_nd(kByKey, key, nodes),
                     ele_outline_nodes(t.type[static_cast<std::size_t>(ele)]));
    if (n < 3) return false;
    for (int j = 0; j < n; ++j) {
      float nx, ny;
      node_xy(nodes[static_cast<std::size_t>(j)], nx, ny);
      xs[static_cast<std::size_t>(j)] = nx;
      ys[static_cast<std::size_t>(j)] = ny;
    }
    auto un = static_cast<std::size_t>(n);
    int r = model::pnt_in_poly_dbl(std::span<const double>(xs.data(), un),
                                   std::span<const double>(ys.data(), un), x, y);
    return r == 0 || r == 1;
  });
  if (found != 0) {
    sekey = t.sekey[static_cast<std::size_t>(found)];
    return found;
  }
  leave_walk_cursors([](int) { return true; }, pool_cursor);
  return 0;
}

// Fills the list of existing chains (mode 1) or lines (mode 0) from the whole table, in key
// order. Only entries that can take part in this store are listed: every step acts on entries
// whose circle about the chord's midpoint (radius half the chord) reaches the box of the new
// points, widened by the merge distance.
void fill_existing(int mode, ChainList& e, const std::array<double, 4>& box) {
  e.m = 0;
  const ModelDb& d = db();
  const bool chains = mode != 0;
  const DbTable& t = chains ? static_cast<const DbTable&>(d.ndchn_table)
                            : static_cast<const DbTable&>(d.lin_table);
  const auto& vx = chains ? d.nod_table.x : d.pnt_table.x;
  const auto& vy = chains ? d.nod_table.y : d.pnt_table.y;
  // Chains: only those near the box can pass, and the kept index names them (in key order).
  std::vector<std::int32_t> near;
  if (chains) chains_near_box(box[0], box[2], box[1], box[3], near);
  const int count = chains ? static_cast<int>(near.size()) : t.hwm;
  for (int n = 0; n < count && e.m < kChainListSize; ++n) {
    const int k = chains ? near[static_cast<std::size_t>(n)] : n + 1;
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const int a = chains ? d.ndchn_table.ncnod1[u] : d.lin_table.pnt1[u];
    const int b = chains ? d.ndchn_table.ncnod2[u] : d.lin_table.pnt2[u];
    const auto ua = static_cast<std::size_t>(std::abs(a)),
               ub = static_cast<std::size_t>(std::abs(b));
    const double ax = vx[ua], ay = vy[ua], bx = vx[ub], by = vy[ub];
    // Squared distance of the chord midpoint from the box against (0.55 x chord)^2.
    const double mx = 0.5 * (ax + bx), my = 0.5 * (ay + by);
    const double gx = std::max({box[0] - mx, 0.0, mx - box[1]});
    const double gy = std::max({box[2] - my, 0.0, my - box[3]});
    if (gx * gx + gy * gy > 0.3025 * ((bx - ax) * (bx - ax) + (by - ay) * (by - ay))) continue;
    ++e.m;
    e.lk[e.m] = k;
    e.la[e.m] = a;
    e.lb[e.m] = b;
  }
}

// Restores the coordinate system on every return of the store.
struct CoordGuard {
  int saved = control().coord_system;
  ~CoordGuard() { control().coord_system = saved; }
};

// Restores the pick distance on every return of ndchn_store.
struct PickGuard {
  float saved = grf::view().max_dist;
  ~PickGuard() { grf::view().max_dist = saved; }
};
}  // namespace

// ---- shared helpers ---------------------------------------------------------------------------

void entry_xy(int mode, int key, double& x, double& y) {
  const ModelDb& d = db();
  key = std::abs(key);
  if (mode != 0) {
    const NodTable& t = d.nod_table;
    x = t.in_use(key) ? t.x[static_cast<std::size_t>(key)] : 0.0f;
    y = t.in_use(key) ? t.y[static_cast<std::size_t>(key)] : 0.0f;
  } else {
    const PntTable& t = d.pnt_table;
    x = t.in_use(key) ? t.x[static_cast<std::size_t>(key)] : 0.0f;
    y = t.in_use(key) ? t.y[static_cast<std::size_t>(key)] : 0.0f;
  }
}

bool store_room(int mode, int vertices, int links) {
  std::string text;
  const DbCounter vertex_table = mode != 0 ? NUMND : NUMPT;
  const DbCounter link_table = mode != 0 ? NUMNC : NUMLN;
  if (db_room(link_table, links, text) == 0 && db_room(vertex_table, vertices, text) == 0)
    return true;
  NdchnState& s = ndchn_state();
  ++s.room_refusals;
  s.last_room_refusal = text;
  return false;
}

bool chain_run_room(int nodes, int chains) {
  const int middles = control().ndchn_order_flag >= 2.0f ? chains : 0;
  return store_room(1, nodes + middles, chains);
}

bool store_room_certain(double x0, double y0, double x1, double y1, int points) {
  const double widen = std::max(0.05 * std::hypot(x1 - x0, y1 - y0),
                                4.0 * static_cast<double>(ndchn_store_distance()));
  std::vector<std::int32_t> near;
  chains_near_box(x0 - widen, y0 - widen, x1 + widen, y1 + widen, near);
  const long points_and_near =
      static_cast<long>(std::max(points, 0)) + static_cast<long>(near.size());
  const long writes = 4L * points_and_near + 8;
  const int wanted = static_cast<int>(std::min<long>(writes, kMaxNodes + 1L));
  std::string unused;
  return db_room(NUMNC, wanted, unused) == 0 && db_room(NUMND, wanted, unused) == 0;
}

int split_vertices(int mode) {
  if (mode == 0) return 0;
  const ControlState& c = control();
  return (c.elem_order_flag == 2 ? 1 : 0) + (c.ndchn_order_flag >= 2.0f ? 1 : 0);
}

int new_vertex(int mode, float x, float y) {
  int key;
  if (mode != 0) {
    nxt_nkey(key);
    writ_nod(key, 0, 0, 0, 0, x, y, 0.0f, 0.0f);
  } else {
    nxt_ptkey(key);
    writ_pnt(key, x, y);
  }
  return key;
}

void line_foot(double sx, double sy, double ex, double ey, double qx, double qy, double& fx,
               double& fy) {
  const double ux = ex - sx, uy = ey - sy;
  const double l2 = ux * ux + uy * uy;
  const double s = l2 > 0.0 ? ((qx - sx) * ux + (qy - sy) * uy) / l2 : 0.0;
  fx = sx + s * ux;
  fy = sy + s * uy;
}

bool arc_foot(double sx, double sy, double ex, double ey, double qx, double qy, double R,
              double small, double& fx, double& fy) {
  const double rs = std::hypot(sx, sy), re = std::hypot(ex, ey), rq = std::hypot(qx, qy);
  double as = std::atan2(sy, sx), ae = std::atan2(ey, ex), aq = std::atan2(qy, qx);
  if (rs < small) as = ae;
  if (re < small) ae = as;
  while (ae - as > kPiD) ae -= kTwoPiD;
  while (ae - as < -kPiD) ae += kTwoPiD;
  // The point is taken on the branch of the chain, so that a chain across the negative x axis
  // is projected like any other.
  const double centre = 0.5 * (as + ae);
  while (aq - centre > kPiD) aq -= kTwoPiD;
  while (aq - centre < -kPiD) aq += kTwoPiD;
  const double lo = std::min({as, ae, aq});
  as -= lo;
  ae -= lo;
  aq -= lo;
  if (R <= 0.0) return false;
  const double ux = re - rs, uy = (ae - as) * R;
  const double l2 = ux * ux + uy * uy;
  if (l2 < 1e-20) return false;
  const double s = ((rq - rs) * ux + (aq - as) * R * uy) / l2;
  const double rf = rs + s * ux;
  const double af = as + s * (ae - as) + lo;
  fx = rf * std::cos(af);
  fy = rf * std::sin(af);
  return true;
}

void chain_mid_xy(int start, float x1, float y1, float x2, float y2, float& mx, float& my) {
  if (control().coord_system == kCoordPolar || start < 0) {
    float r1, p1, r2, p2;
    cart_to_pol(x1, y1, r1, p1);
    cart_to_pol(x2, y2, r2, p2);
    if (p2 - p1 >= kPi) p2 -= kTwoPi;
    if (p1 - p2 >= kPi) p2 += kTwoPi;
    pol_to_cart(0.5f * (r1 + r2), 0.5f * (p1 + p2), mx, my);
  } else {
    mx = 0.5f * (x1 + x2);
    my = 0.5f * (y1 + y2);
  }
}

// ---- public routines --------------------------------------------------------------------------

int ndchn_mid_node(int start, int end) {
  if (control().ndchn_order_flag < 2.0f) return 0;
  float x1, y1, x2, y2, mx, my;
  node_xy(std::abs(start), x1, y1);
  node_xy(std::abs(end), x2, y2);
  chain_mid_xy(start, x1, y1, x2, y2, mx, my);
  return new_vertex(1, mx, my);
}

void find_ndchn_point(float& x, float& y, int& hit, int kind, int& node, int& chain) {
  hit = kHitNone;
  chain = 0;
  float pick, width, height;
  get_pick_tolerance(pick, width, height);
  NdchnState& s = ndchn_state();
  const int count = get_numnc();
  s.store_mode = count > 0 ? 1 : 0;
  if (count <= 0) return;
  const double r = search_factor(kind) * pick * std::min(width, height);
  const ModelDb& d = db();
  const NdchnTable& t = d.ndchn_table;
  const double qx = x, qy = y;
  const int excluded = node;
  double best = r, best_chain_dist = r;
  int best_node = 0, best_chain = 0;
  bool on_chain = false;
  double fx = 0.0, fy = 0.0;
  const auto& node_x = d.nod_table.x;
  const auto& node_y = d.nod_table.y;
  // Only chains with an end within 3 r of the point, or whose midpoint lies within the chord's
  // length of it, are looked at; the kept index names them in key order.
  std::vector<std::int32_t> near;
  const double reach = 3.0 * r * 1.001 + 1e-12;
  chains_near_box(qx - reach, qy - reach, qx + reach, qy + reach, near);
  for (const int k : near) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const int ns = std::abs(t.ncnod1[u]), ne = std::abs(t.ncnod2[u]);
    const auto us = static_cast<std::size_t>(ns), ue = static_cast<std::size_t>(ne);
    const double sx = node_x[us], sy = node_y[us], ex = node_x[ue], ey = node_y[ue];
    const double ds2 = sq(qx - sx) + sq(qy - sy), de2 = sq(qx - ex) + sq(qy - ey);
    const double mx = 0.5 * (sx + ex), my = 0.5 * (sy + ey);
    const double chord2 = sq(ex - sx) + sq(ey - sy);
    const double dm2 = sq(qx - mx) + sq(qy - my);
    if (std::min(ds2, de2) > 9.0 * r * r && dm2 > chord2) continue;
    const double ds = std::sqrt(ds2), de = std::sqrt(de2);
    if (ds <= best && ds < de && ns != best_node && ns != excluded) {
      best = ds;
      best_node = ns;
      best_chain = k;
    } else if (de <= best && ne != best_node && ne != excluded) {
      best = de;
      best_node = ne;
      best_chain = k;
    }
    if (best_node != 0) continue;
    if (dm2 >= 0.2499 * chord2) continue;
    double px, py;
    const double rs = std::hypot(sx, sy), re = std::hypot(ex, ey);
    const bool straight = (t.ncnod1[u] > 0 && t.ncnod2[u] > 0) || !radii_equal(rs, re);
    if (straight) {
      if (chord2 < 1e-20) continue;
      line_foot(sx, sy, ex, ey, qx, qy, px, py);
    } else {
      const double R = 0.333 * (rs + re + std::hypot(qx, qy));
      if (!arc_foot(sx, sy, ex, ey, qx, qy, R, r, px, py)) continue;
    }
    const double dist = std::hypot(px - qx, py - qy);
    if (dist < best_chain_dist) {
      best_chain_dist = dist;
      fx = px;
      fy = py;
      on_chain = true;
    }
  }
  if (best_node != 0) {
    double end_x, end_y;
    entry_xy(1, best_node, end_x, end_y);
    x = static_cast<float>(end_x);
    y = static_cast<float>(end_y);
    hit = kHitEndNode;
    node = best_node;
    chain = best_chain;
    model::draw_symbol(x, y, 2, 2);
  } else if (on_chain) {
    x = static_cast<float>(fx);
    y = static_cast<float>(fy);
    hit = kHitChain;
    node = 0;
  }
}

void ndchn_store(int n, std::span<float> x, std::span<float> y, int& status, int mode) {
  if (control().ndchn_with_nodes == 0) {
    if (n >= 1) grf::g_move(x[0], y[0]);
    for (int i = 1; i < n; ++i)
      grf::g_draw(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]);
    status = 0;
    return;
  }
  PickGuard pick;
  grf::view().max_dist = 0.01f;
  NdchnState& s = ndchn_state();
  s.store_mode = 1;
  int kind = 5;
  if (mode == 0) {
    kind = 8;
    s.store_mode = 0;
  }
  if (n < 2) return;
  if (!laid_within_extent(x, y, n)) return;
  const auto last = static_cast<std::size_t>(n - 1);
  int hit = 0, node = 0, first_chain = 0, last_chain = 0;
  find_ndchn_point(x[0], y[0], hit, kind, node, first_chain);
  find_ndchn_point(x[last], y[last], hit, kind, node, last_chain);
  if (first_chain != 0 && first_chain == last_chain && runs_along_chain(first_chain, x, y, n))
    return;
  s.store_mode = mode;
  // Consecutive points closer than 1e-7 are one point (no chain without length); the last point
  // is kept where it is.
  std::vector<float> px{x[0]}, py{y[0]};
  for (int i = 1; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (std::hypot(x[u] - px.back(), y[u] - py.back()) >= 1e-7f) {
      px.push_back(x[u]);
      py.push_back(y[u]);
    } else if (i == n - 1 && px.size() > 1) {
      px.back() = x[u];
      py.back() = y[u];
    }
  }
  // A segment refused for want of room ends the polyline: the rest would be refused too.
  const ChainRoomWatch room;
  for (std::size_t i = 1; i < px.size() && !room.hit(); ++i) {
    int st = status;
    store_ndchn_geom(std::span<float>(px).subspan(i - 1, 2), std::span<float>(py).subspan(i - 1, 2),
                     2, 0, 5, st);
  }
}

namespace {

// The tolerances of one store: the merge distance m, its squared fraction v (points and
// segments closer go), the shorter of the two end segments w and the merge tolerance t.
struct StoreTolerances {
  float m = 0.0f;
  float v = 0.0f;
  float w = 0.0f;
  float t = 0.0f;
  float mn = 0.0f;  // the smaller of m and the end-segment allowance
};

// Tolerances from the pick tolerance, the end segments and the store kind; `width` is handed
// out for the store run.
StoreTolerances store_tolerances(std::span<float> xin, std::span<float> yin, int n, int kind,
                                 float& width) {
  StoreTolerances tol;
  float pick, height;
  get_pick_tolerance(pick, width, height);
  const float m = ndchn_store_distance();
  const float v = 0.001f * m * m;
  auto seg_len = [&](int i) {
    const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(i + 1);
    return std::hypot(xin[b] - xin[a], yin[b] - yin[a]);
  };
  const float w = std::min(seg_len(0), seg_len(n - 2));
  float o = m;
  if (w > 0.05f * m) {
    if (w < 3.0f * m) o = 0.25f * w;
    if (w < 2.0f * m) o = w / 5.0f;
  }
  float t = kind == 1                 ? 0.002f * m
            : kind == 0               ? 0.005f * m
            : (kind < 0 || kind == 3) ? 0.05f * m
                                      : m;
  const float mn = std::min(o, m);
  if (o < t) t = o;
  if (kind == 6) t = 0.01f * o;
  if (kind == 8) t = 0.1f * o;
  tol.m = m;
  tol.v = v;
  tol.w = w;
  tol.t = t;
  tol.mn = mn;
  return tol;
}

// Points closer than the merge distance to the next one go; returns the number left.
int drop_close_points(std::span<float> xin, std::span<float> yin, int n, float v) {
  int i = 0;
  while (i < n - 1) {
    const auto a = static_cast<std::size_t>(i), b = a + 1;
    if ((xin[b] - xin[a]) * (xin[b] - xin[a]) + (yin[b] - yin[a]) * (yin[b] - yin[a]) < v) {
      std::copy(xin.begin() + i + 1, xin.begin() + n, xin.begin() + i);
      std::copy(yin.begin() + i + 1, yin.begin() + n, yin.begin() + i);
      --n;
    } else {
      ++i;
    }
  }
  return n;
}

// The new points into the work list and, when chains (or lines) exist, the insertion steps
// against those near the new points: snapping, end nodes inserted, chains split, crossings
// merged. A full work list sets status 1.
void insert_new_points(StoreRun& run, std::span<float> xin, std::span<float> yin, int n,
                       int n_signed, const StoreTolerances& tol, int& status) {
  PolyList& p = run.p;
  ChainList& e = run.e;
  const int mode = run.mode, kind = run.kind, arc = run.arc;
  const float t = run.t, m = tol.m, mn = tol.mn;
  if (n > kPolyListSize - 1) {
    run.status = 1;
    status = 1;
    return;
  }
  p.n = n;
  for (int i = 1; i <= n; ++i) {
    p.x[i] = xin[static_cast<std::size_t>(i - 1)];
    p.y[i] = yin[static_cast<std::size_t>(i - 1)];
    p.key[i] = 0;
    p.flag[i] = 0;
  }
  const int existing = mode != 0 ? get_numnc() : get_numln();
  if (existing > 0) {
    // Box of the new points, widened by the merge distance (and by half the longest
    // segment for a polyline along an arc).
    double longest = 0.0;
    std::array<double, 4> box{1e30, -1e30, 1e30, -1e30};
    for (int i = 1; i <= n; ++i) {
      box = {std::min<double>(box[0], p.x[i]), std::max<double>(box[1], p.x[i]),
             std::min<double>(box[2], p.y[i]), std::max<double>(box[3], p.y[i])};
      if (i > 1)
        longest = std::max(
            longest, static_cast<double>(std::hypot(p.x[i] - p.x[i - 1], p.y[i] - p.y[i - 1])));
    }
    const double widen =
        2.0 * static_cast<double>(std::max(t, m)) + (arc != 0 ? 0.55 * longest : 0.0);
    box = {box[0] - widen, box[1] + widen, box[2] - widen, box[3] + widen};
    fill_existing(mode, e, box);
    ndchn_snap_points(run);
    if (kind == 4) run.t = 0.2f * mn;
    ndchn_insert_nodes(run);
    if (run.status == 0) {
      ndchn_split_at_points(run);
      if (kind == 4) run.t = 0.05f * mn;
    }
    if (run.status == 0 && n_signed > 0 && kind != 3) {
      merge_lines_crossing(p, e, run.t, arc, run.status, mode);
    }
    status = run.status;
  }
}

// A full work list: the message when the table itself is near its limit.
void report_full_table(int mode) {
  if (mode == 0) {
    if (get_numln() > 19996) write_mess("Too many geometry lines, reduce, START NEW ");
  } else if (get_numnc() > 79996) {
    write_mess("Too many node-chains, reduce, START NEW ");
  }
}

// Segments shorter than the merge distance are dropped.
void drop_short_segments(PolyList& p, int n, float v) {
  for (int i = 1; i < n; ++i) {
    if (p.flag[i] < 0) continue;
    if (sq(p.x[i + 1] - p.x[i]) + sq(p.y[i + 1] - p.y[i]) >= v) continue;
    p.flag[i] = -1;
    p.x[i + 1] = p.x[i];
    p.y[i + 1] = p.y[i];
    if (p.key[i] == 0) p.key[i] = p.key[i + 1];
    if (p.key[i + 1] == 0) p.key[i + 1] = p.key[i];
  }
}

// A closed path gets one key at its ends. False when the table has no room for its node.
bool close_path(PolyList& p, int n, float v, int mode) {
  if (n >= 4 && sq(p.x[n] - p.x[1]) + sq(p.y[n] - p.y[1]) < v && p.flag[1] >= 0 && p.flag[n] >= 0) {
    int k = p.key[1] != 0 ? p.key[1] : p.key[n];
    if (k == 0) {
      if (!store_room(mode, 1, 0)) return false;
      k = new_vertex(mode, p.x[1], p.y[1]);
    }
    p.key[1] = k;
    p.key[n] = k;
    p.x[n] = p.x[1];
    p.y[n] = p.y[1];
  }
  return true;
}

// Whether the tables have room for what write_segments writes: a node (point) for every end of
// a kept segment without a key, a middle node for every chain of a second-order model, a chain
// (line) for every kept segment.
bool segments_room(const PolyList& p, int n, int mode) {
  int vertices = 0, links = 0;
  for (int i = 1; i <= n; ++i) {
    const bool after = i < n && p.flag[i] >= 0, before = i > 1 && p.flag[i - 1] >= 0;
    if (after) ++links;
    if ((after || before) && p.key[i] == 0) ++vertices;
  }
  const ControlState& c = control();
  if (mode != 0 && c.elem_order_flag == 2 && c.ndchn_order_flag >= 2.0f) vertices += links;
  return store_room(mode, vertices, links);
}

// Writing, segment by segment: lines between points (mode 0) or node chains (mode 1), the
// mesh under a new chain deleted first. False on damaged mesh data (the store stops there).
// Whether two points lie within a few single-precision rounding steps of each other: one
// point reached by two ways of computing it.
bool same_point(float x0, float y0, float x1, float y1) {
  const float scale = std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)});
  const float eps = 8.0f * std::numeric_limits<float>::epsilon() * scale;
  return std::fabs(x1 - x0) <= eps && std::fabs(y1 - y0) <= eps;
}

bool write_segments(PolyList& p, int n, int mode, int arc, bool draw, int saved_coord) {
  ControlState& c = control();
  const int sign = arc != 0 ? -1 : 1;
  const int colour =
      mode != 0 ? grf::colour_var(grf::kColourNodeChains) : grf::colour_var(grf::kColourGeometry);
  for (int i = 1; i < n; ++i) {
    // A segment dropped as too short, or whose ends coincide (a piece of no length, such as an
    // arc from a point to itself), is no chain: its ends are one vertex, where the chains
    // beside it meet.
    if (p.flag[i] < 0 || same_point(p.x[i], p.y[i], p.x[i + 1], p.y[i + 1])) {
      if (p.key[i + 1] == 0) p.key[i + 1] = p.key[i];
      continue;
    }
    if (mode == 0) {
      if (p.key[i] == 0) p.key[i] = new_vertex(0, p.x[i], p.y[i]);
      if (p.key[i + 1] == 0) p.key[i + 1] = new_vertex(0, p.x[i + 1], p.y[i + 1]);
      if (p.key[i] == p.key[i + 1]) continue;
      int line;
      nxt_lnkey(line);
      writ_lin(line, sign * p.key[i], sign * p.key[i + 1]);
      if (draw) model::draw_lin(2, line, colour);
      continue;
    }
    // A mesh under the new segment is deleted first; an element of no superelement there
    // means damaged mesh data.
    c.coord_system = kCoordCartesian;
    const float mx = 0.5f * (p.x[i] + p.x[i + 1]), my = 0.5f * (p.y[i] + p.y[i + 1]);
    for (int guard = get_numse() + 1; guard > 0; --guard) {
      int se = 0;
      if (element_at(mx, my, se) == 0) break;
      if (se == 0) {
        model::message_ok_unless_script("Data error: Goto Mesh: Delete Mesh, Define Mesh new");
        model::draw_symbol(mx, my, 1, 2);
        return false;
      }
      del_se_mesh(std::abs(se));
    }
    c.coord_system = saved_coord;
    if (p.key[i] == 0) p.key[i] = new_vertex(1, p.x[i], p.y[i]);
    if (p.key[i + 1] == 0) p.key[i + 1] = new_vertex(1, p.x[i + 1], p.y[i + 1]);
    if (p.key[i] == p.key[i + 1]) continue;
    int chain;
    nxt_nckey(chain);
    const int a = sign * p.key[i], b = sign * p.key[i + 1];
    const int mid = c.elem_order_flag == 2 ? ndchn_mid_node(a, b) : 0;
    writ_ndchn(chain, a, b, mid);
    if (draw) model::draw_ndchn_ends(2, chain, colour);
  }
  return true;
}

}  // namespace

void store_ndchn_geom(std::span<float> xin, std::span<float> yin, int n_signed, int arc, int kind,
                      int& status) {
  CoordGuard coord;
  ControlState& c = control();
  NdchnState& s = ndchn_state();
  const int mode = s.store_mode;
  const bool draw = grf::view().graphics_on != 0 && status >= 0;
  get_mesh_order();
  int n = std::abs(n_signed);
  n = std::min({n, static_cast<int>(xin.size()), static_cast<int>(yin.size())});
  if (n < 2) return;
  if (!laid_within_extent(xin, yin, n)) {
    status = 1;
    return;
  }
  s.ndchn_check_flag = 0;

  float width = 0.0f;
  const StoreTolerances tol = store_tolerances(xin, yin, n, kind, width);
  float t = tol.t;

  // Close points go only from a polyline (not from single segments).
  if (kind != 5 && n > 4) {
    n = drop_close_points(xin, yin, n, tol.v);
    if (n < 2) return;
  }

  if (kind == 5) t = 0.04f * tol.mn;
  if (kind == 4) t = 2.6f * tol.mn;
  if (tol.w < 4.0f * t) t = tol.w / (c.batch_mode != 0 ? 100.0f : 20.0f);

  PolyList& p = s.poly;
  ChainList& e = s.chains;
  StoreRun run{p, e, mode, kind, arc, t, width, 0};
  insert_new_points(run, xin, yin, n, n_signed, tol, status);
  if (run.status == kStoreNoRoom) {
    status = 1;
    return;
  }
  if (run.status == 1) {
    report_full_table(mode);
    return;
  }

  n = p.n;
  if (kind != 5) drop_short_segments(p, n, tol.v);
  if (!close_path(p, n, tol.v, mode) || !segments_room(p, n, mode)) {
    status = 1;
    return;
  }
  if (!write_segments(p, n, mode, arc, draw, coord.saved)) return;
  model::refresh_inset_view();
}

}  // namespace quelm::model
