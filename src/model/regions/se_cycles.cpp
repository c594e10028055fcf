#include "model/regions/se_cycles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "grf/grf_primitives.h"
#include "model/geometry/plane_geometry.h"
#include "model/geometry/polygon_tests.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_order.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_loops.h"
#include "model/chains/ndchn_state.h"
#include "model/db/point_search.h"
#include "model/regions/se_classify.h"
#include "model/regions/superel_state.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"

namespace quelm::model {

namespace {

// The temperature (°C) of a new superelement: the reference of the thermal expansion.
constexpr float kNewSeTemperature = 20.0f;
constexpr const char* kOverlapBox = "Overlapping node-chains. Delete red coloured";

struct Ends {
  int start = 0, end = 0;
};

Ends chain_ends(int k) {
  const NdchnTable& t = db().ndchn_table;
  const auto u = static_cast<std::size_t>(k);
  return {std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u])};
}

float nx(int n) { return db().nod_table.x[static_cast<std::size_t>(n)]; }
float ny(int n) { return db().nod_table.y[static_cast<std::size_t>(n)]; }

// Squared distance (double) from the point to the chord midpoint of the chain (the tables
// passed in: this runs for every chain of a search).
double mid_dist2(const NdchnTable& t, const NodTable& nodes, int k, float px, float py,
                 float& mx, float& my) {
  const auto u = static_cast<std::size_t>(k);
  const auto s = static_cast<std::size_t>(std::abs(t.ncnod1[u]));
  const auto e = static_cast<std::size_t>(std::abs(t.ncnod2[u]));
  const float sx = nodes.x[s], sy = nodes.y[s], ex = nodes.x[e], ey = nodes.y[e];
  const double dmx = (static_cast<double>(sx) + ex) / 2.0,
               dmy = (static_cast<double>(sy) + ey) / 2.0;
  mx = static_cast<float>(dmx);
  my = static_cast<float>(dmy);
  return (dmx - px) * (dmx - px) + (dmy - py) * (dmy - py);
}

// The chord length of the chain.
float chain_chord_len(int k) {
  const Ends c = chain_ends(k);
  const float sx = nx(c.start), sy = ny(c.start), ex = nx(c.end), ey = ny(c.end);
  return std::sqrt((sx - ex) * (sx - ex) + (sy - ey) * (sy - ey));
}

// A chain that is not an edge inside a mesh: fewer than two elements hold both end nodes.
bool is_free(int k) {
  const Ends c = chain_ends(k);
  std::vector<std::int32_t> elements;
  return get_edge_ele(c.start, c.end, elements) < 2;
}

enum class Pick { kNearFree, kFarFree, kNearAny, kSeed };

SuperelState::ClosedWalks& closed_walks();

// The chord midpoints of the chains (see mid_dist2), kept beside the closed walks.
const SuperelState::ClosedWalks& chain_midpoints(const NdchnTable& t, const NodTable& nodes) {
  SuperelState::ClosedWalks& w = closed_walks();
  if (w.midpoints) return w;
  const auto size = static_cast<std::size_t>(std::max(t.hwm, 0)) + 1;
  w.mid_x.assign(size, 0.0);
  w.mid_y.assign(size, 0.0);
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const auto s = static_cast<std::size_t>(std::abs(t.ncnod1[u]));
    const auto e = static_cast<std::size_t>(std::abs(t.ncnod2[u]));
    w.mid_x[u] = (static_cast<double>(nodes.x[s]) + nodes.x[e]) / 2.0;
    w.mid_y[u] = (static_cast<double>(nodes.y[s]) + nodes.y[e]) / 2.0;
  }
  w.midpoints = true;
  return w;
}

// The start-chain searches of the table of the walks.
int pick_chain(Pick pick, float px, float py, int& chain, float& mx, float& my, float& len) {
  chain = 0;
  const int needed = pick == Pick::kSeed ? 1 : 2;
  if (get_numnc() < needed) return 1;
  const NdchnTable& t = db().ndchn_table;
  const NodTable& nodes = db().nod_table;
  const bool far = pick == Pick::kFarFree;
  const bool free_only = pick == Pick::kNearFree || far;
  double best = far ? 0.0 : (pick == Pick::kSeed ? 1e20 : 1e25);
  if (pick == Pick::kSeed) {
    // The nearest midpoint (ties: the higher key); no test of the chains, no cursor moved.
    const SuperelState::ClosedWalks& w = chain_midpoints(t, nodes);
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1) continue;
      const double dmx = w.mid_x[u], dmy = w.mid_y[u];
      const double d = (dmx - px) * (dmx - px) + (dmy - py) * (dmy - py);
      if (!(d <= best)) continue;
      best = d;
      chain = k;
      mx = static_cast<float>(dmx);
      my = static_cast<float>(dmy);
      len = chain_chord_len(k);
    }
    return chain == 0 ? 1 : 0;
  }
  // Only a chain nearer (farther) than the best so far is tested for being free: the test reads
  // the element lists of both end nodes.
  int last = 0, last_tested = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
    last = k;
    float cmx, cmy;
    const double d = mid_dist2(t, nodes, k, px, py, cmx, cmy);
    const bool better = far ? d > best : (pick == Pick::kSeed ? d <= best : d < best);
    if (!better) continue;
    if (free_only) {
      last_tested = k;
      if (!is_free(k)) continue;
    }
    best = d;
    chain = k;
    mx = cmx;
    my = cmy;
    len = chain_chord_len(k);  // only for the chain taken
  }
  // The cursors of the node and list tables as a test of every chain leaves them.
  if (free_only && last != 0 && last_tested != last) is_free(last);
  return chain == 0 ? 1 : 0;
}

// Squared distance (double) from the point to the chord of the chain; `along` receives where
// the foot of the shortest distance lies on the chord (0 at the start node, 1 at the end node).
double chord_dist2(int k, double px, double py, double& along) {
  const Ends c = chain_ends(k);
  const double sx = nx(c.start), sy = ny(c.start), ex = nx(c.end), ey = ny(c.end);
  const double dx = ex - sx, dy = ey - sy, len2 = dx * dx + dy * dy;
  along = len2 > 0.0 ? std::clamp(((px - sx) * dx + (py - sy) * dy) / len2, 0.0, 1.0) : 0.0;
  const double fx = sx + along * dx - px, fy = sy + along * dy - py;
  return fx * fx + fy * fy;
}

// The chain at node v that comes first counter-clockwise from the direction v -> point (ties:
// the lower key). Walked away from v it has the point's side of v on its right, also where the
// chains at v enclose an angle above pi on that side, where the side of the chord line misleads.
int first_ccw_chain_at(int v, float px, float py) {
  const NdchnTable& t = db().ndchn_table;
  const float vx = nx(v), vy = ny(v);
  float best = 10.0f;
  int found = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
    const Ends c = chain_ends(k);
    if ((c.start == v) == (c.end == v)) continue;
    const int far = c.start == v ? c.end : c.start;
    const float a = model::angle_two_vectors(px, py, vx, vy, nx(far), ny(far));
    if (a < best) {
      best = a;
      found = k;
    }
  }
  return found;
}

struct WalkStyle {
  int from_node = 0;            // the start chain leaves this node (0: the point's side decides)
  bool draw_start = false;      // the start chain is drawn once chosen
  bool trace = false;           // every chain is shown while it is visited
  bool red_on_overlap = false;  // the start chain is drawn red when the walk does not close
  bool point_test = true;
  bool accept_outside = false;
};

int overlap(int c0, const WalkStyle& style) {
  if (style.red_on_overlap) {
    model::draw_ndchn_ends(2, c0, model::kColourRed);
    grf::g_flush();
  }
  model::message_ok_unless_script(kOverlapBox);
  return kCycleOverlap;
}

void draw_flushed(int chain, int colour) {
  model::draw_ndchn_ends(2, chain, colour);
  grf::g_flush();
}

// ---- Closed walks ---------------------------------------------------------------------------
// A walk step depends on the chains at the current node and on their nodes' coordinates only,
// so the walking states (chain, direction) go round closed orbits: a walk that closed from one
// state goes round the same cycle from any state on it, and returns the cycle rotated to begin
// there. The cycles are kept while the chain and node tables stay as they were walked.

constexpr std::size_t kMostClosedWalkEntries = 1 << 20;

std::size_t walk_state(std::int32_t signed_chain) {
  return 2 * static_cast<std::size_t>(std::abs(signed_chain)) + (signed_chain > 0 ? 1 : 0);
}

// The kept cycles, emptied first when the tables changed since they were walked.
SuperelState::ClosedWalks& closed_walks() {
  SuperelState::ClosedWalks& w = superel_state().closed_walks;
  const ModelDb& d = db();
  const MeshIndex& index = mesh_index();
  const std::uint64_t tables[6] = {index.nodes.generation,
                                   index.chains.generation,
                                   static_cast<std::uint64_t>(d.db_counters[NUMND]),
                                   static_cast<std::uint64_t>(d.db_counters[NUMNC]),
                                   static_cast<std::uint64_t>(d.nod_table.hwm),
                                   static_cast<std::uint64_t>(d.ndchn_table.hwm)};
  if (w.db != &d || !std::equal(std::begin(tables), std::end(tables), std::begin(w.tables))) {
    w.db = &d;
    std::copy(std::begin(tables), std::end(tables), std::begin(w.tables));
    w.chains.clear();
    w.begin.clear();
    w.length.clear();
    w.owner.clear();
    w.x.clear();
    w.y.clear();
    std::fill(w.at.begin(), w.at.end(), 0);
    w.midpoints = false;
  }
  return w;
}

// The cycle of the walk from chain c0 in direction `orient`, when a kept cycle holds that state.
bool recall_closed_walk(int c0, int orient, SeCycle& cycle) {
  SuperelState::ClosedWalks& w = closed_walks();
  const std::size_t state = walk_state(c0 * orient);
  if (state >= w.at.size() || w.at[state] == 0) return false;
  const auto pos = static_cast<std::size_t>(w.at[state] - 1);
  const auto k = static_cast<std::size_t>(w.owner[pos]);
  const auto b = static_cast<std::size_t>(w.begin[k]), n = static_cast<std::size_t>(w.length[k]);
  const auto rotated = [&](auto& to, const auto& from) {
    to.assign(from.begin() + static_cast<std::ptrdiff_t>(pos),
              from.begin() + static_cast<std::ptrdiff_t>(b + n));
    to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(b),
              from.begin() + static_cast<std::ptrdiff_t>(pos));
  };
  rotated(cycle.chains, w.chains);
  rotated(cycle.x, w.x);
  rotated(cycle.y, w.y);
  return true;
}

void keep_closed_walk(const SeCycle& cycle) {
  SuperelState::ClosedWalks& w = closed_walks();
  const std::size_t n = cycle.chains.size();
  if (n == 0 || cycle.x.size() != n || cycle.y.size() != n ||
      w.chains.size() + n > kMostClosedWalkEntries) {
    return;
  }
  const auto b = static_cast<std::int32_t>(w.chains.size());
  const auto k = static_cast<std::int32_t>(w.begin.size());
  w.begin.push_back(b);
  w.length.push_back(static_cast<std::int32_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t state = walk_state(cycle.chains[i]);
    if (state >= w.at.size()) w.at.resize(std::max(state + 1, 2 * w.at.size()), 0);
    if (w.at[state] == 0) w.at[state] = b + static_cast<std::int32_t>(i) + 1;
    w.owner.push_back(k);
  }
  w.chains.insert(w.chains.end(), cycle.chains.begin(), cycle.chains.end());
  w.x.insert(w.x.end(), cycle.x.begin(), cycle.x.end());
  w.y.insert(w.y.end(), cycle.y.begin(), cycle.y.end());
}

int walk_round(int c0, int orient, int first, int second, SeCycle& cycle,
               const WalkStyle& style);

// The walk from the start chain c0 around the point.
int walk(float px, float py, int c0, SeCycle& cycle, const WalkStyle& style) {
  cycle.clear();
  const NodTable& nodes = db().nod_table;
  const Ends c = chain_ends(c0);
  if (!nodes.in_use(c.start)) {
    db_note(ds_error("DEF_SE_NDCHS"));
    char line[96];
    std::snprintf(line, sizeof line, " %11d %11d %15.7E %15.7E", c.start, c.end,
                  static_cast<double>(px), static_cast<double>(py));
    db_note(line);
    return kCycleNone;
  }
  if (!nodes.in_use(c.end)) return kCycleNone;
  const int background = grf::view().background_colour;
  if (style.trace) draw_flushed(c0, model::kColourRed);

  const double cross =
      (static_cast<double>(nx(c.start)) - px) * (static_cast<double>(ny(c.end)) - py) -
      (static_cast<double>(ny(c.start)) - py) * (static_cast<double>(nx(c.end)) - px);
  int orient = cross <= 0.0 ? 1 : -1;
  if (style.from_node != 0) orient = style.from_node == c.start ? 1 : -1;
  const int first = orient == 1 ? c.start : c.end;
  const int second = orient == 1 ? c.end : c.start;
  cycle.x = {nx(first), nx(second)};
  cycle.y = {ny(first), ny(second)};
  cycle.chains.push_back(c0 * orient);
  if (style.draw_start) model::draw_ndchn_ends(2, c0, 4);
  if (style.trace) draw_flushed(c0, background);

  int status = kCycleFound;
  if (style.trace || !recall_closed_walk(c0, orient, cycle)) {
    status = walk_round(c0, orient, first, second, cycle, style);
    if (status == kCycleFound) keep_closed_walk(cycle);
  }
  if (status != kCycleFound || !style.point_test) return status;
  if (model::pnt_in_poly(cycle.x, cycle.y, px, py) == 2 && !style.accept_outside) {
    cycle.x.clear();
    cycle.y.clear();
    return kCycleNone;
  }
  return kCycleFound;
}

// The steps of a walk from chain c0 in direction `orient` (from node `first` to `second`) until
// it comes back to that chain in that direction; the cycle holds c0 and both its nodes.
int walk_round(int c0, int orient, int first, int second, SeCycle& cycle,
               const WalkStyle& style) {
  const NodTable& nodes = db().nod_table;
  const int background = grf::view().background_colour;
  LoopStep step;
  int status = next_ndchn_in_loop(c0, first, second, step);
  cycle.chains.push_back(step.next * step.dir);
  if (status != kLoopFound) return status;

  // A face walk visits each chain at most once per direction before it closes.
  const int bound = 2 * get_numnc() + 2;
  int prev = first, cur = second;
  for (int steps = 0;; ++steps) {
    const int far = step.far;
    if (!nodes.in_use(far)) {
      cycle.clear();
      return kCycleNone;
    }
    cycle.x.push_back(nx(far));
    cycle.y.push_back(ny(far));
    prev = cur;
    cur = far;
    const int chain = step.next;
    if (style.trace) draw_flushed(chain, grf::colour_var(grf::kColourCtrlWord));
    status = next_ndchn_in_loop(chain, prev, cur, step);
    if (style.trace) draw_flushed(chain, background);
    cycle.chains.push_back(step.next * step.dir);
    if (status == kLoopFound && step.next == c0 && step.dir == orient) {
      if (cycle.count() > kMaxCyclePoints) status = overlap(c0, style);
      cycle.x.pop_back();
      cycle.y.pop_back();
      cycle.chains.pop_back();
      break;
    }
    if (cycle.count() > kMaxCyclePoints || steps > bound) return overlap(c0, style);
    if (status != kLoopFound) return status;
  }
  return status;
}
}  // namespace

int find_free_ndchn_near(float px, float py, int& chain, float& mid_x, float& mid_y,
                         float& chord_len) {
  return pick_chain(Pick::kNearFree, px, py, chain, mid_x, mid_y, chord_len);
}

int find_free_ndchn_far(float px, float py, int& chain) {
  float mx, my, len;
  return pick_chain(Pick::kFarFree, px, py, chain, mx, my, len);
}

int find_ndchn_mid_near(float px, float py, int& chain, float& mid_x, float& mid_y,
                        float& chord_len) {
  const int status = pick_chain(Pick::kNearAny, px, py, chain, mid_x, mid_y, chord_len);
  if (status != 0) {
    mid_x = px;
    mid_y = py;
    chord_len = 0.0f;
  }
  return status;
}

int find_free_ndchn_closest(float px, float py, int& chain, int& from_node) {
  chain = 0;
  from_node = 0;
  if (get_numnc() < 2) return 1;
  const NdchnTable& t = db().ndchn_table;
  double best = 1e25, best_along = 0.5;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1 || !is_free(k)) continue;
    double along;
    const double d = chord_dist2(k, px, py, along);
    if (d < best) {
      best = d;
      best_along = along;
      chain = k;
    }
  }
  if (chain == 0) return 1;
  // The nearest place is an end node: the chain to walk is the one that bounds the angle between
  // the chains at that node in which the point lies.
  if (best > 0.0 && (best_along <= 0.0 || best_along >= 1.0)) {
    const Ends c = chain_ends(chain);
    const int v = best_along <= 0.0 ? c.start : c.end;
    const int at_v = first_ccw_chain_at(v, px, py);
    if (at_v != 0) {
      chain = at_v;
      from_node = v;
    }
  }
  return 0;
}

int find_seed_ndchn(float px, float py, int& chain) {
  float mx, my, len;
  pick_chain(Pick::kSeed, px, py, chain, mx, my, len);
  return 0;
}

int def_se_ndchs_senc(float px, float py, bool accept_outside, SeCycle& cycle, float& mid_x,
                      float& mid_y, float& chord_len) {
  cycle.clear();
  int c0;
  const int status = find_free_ndchn_near(px, py, c0, mid_x, mid_y, chord_len);
  if (status != 0) return status;
  WalkStyle style;
  style.draw_start = true;
  style.accept_outside = accept_outside;
  return walk(px, py, c0, cycle, style);
}

int def_se_ndchs_senc_max(float px, float py, SeCycle& cycle) {
  cycle.clear();
  int c0;
  const int status = find_free_ndchn_far(px, py, c0);
  if (status != 0) return status;
  WalkStyle style;
  style.red_on_overlap = true;
  return walk(px, py, c0, cycle, style);
}

int def_se_ndchs_senc_closest(float px, float py, SeCycle& cycle) {
  cycle.clear();
  int c0, from_node;
  const int status = find_free_ndchn_closest(px, py, c0, from_node);
  if (status != 0) return status;
  WalkStyle style;
  style.from_node = from_node;
  style.red_on_overlap = true;
  return walk(px, py, c0, cycle, style);
}

int def_se_ndchs_senc_n(float px, float py, int start_chain, SeCycle& cycle) {
  cycle.clear();
  if (!db().ndchn_table.in_use(std::abs(start_chain))) return kCycleNone;
  WalkStyle style;
  style.red_on_overlap = true;
  return walk(px, py, std::abs(start_chain), cycle, style);
}

int def_se_ndchs(float px, float py, SeCycle& cycle) {
  cycle.clear();
  int c0;
  float mx, my, len;
  const int status = find_ndchn_mid_near(px, py, c0, mx, my, len);
  if (status != 0) return status;
  WalkStyle style;
  style.trace = true;
  style.red_on_overlap = true;
  style.point_test = false;
  return walk(px, py, c0, cycle, style);
}

int new_se_from_chains(std::span<const std::int32_t> chains) {
  int key;
  nxt_sekey(key);
  SeFields f;
  f.col = grf::view().background_colour;
  f.vel_sys = -1;
  f.rlength = 1.0f;
  writ_se(key, f);
  // A new region carries no mechanical or thermal material and stands at the reference
  // temperature of 20 °C (the slot may hold the values of a superelement deleted before).
  SeMechFields m;
  int k = key;
  read_se_me(kByKey, k, m);
  const SeMechFields fresh{.col = m.col, .rlength = m.rlength, .temperature = kNewSeTemperature};
  rewr_se_me(key, fresh);
  writ_se_ndchn(key, chains);
  return key;
}

int def_se_at_seed(float px, float py, int start_chain, int& se_key, SeCycle& cycle,
                   std::string& message) {
  se_key = 0;
  message.clear();
  // Each joining adds one enclosed contour to the cycle; there cannot be more of them than
  // chains in the model.
  const int bound = get_numnc() + 1;
  for (int attempt = 0;; ++attempt) {
    float mx, my, len;
    const int status = start_chain != 0 ? def_se_ndchs_senc_n(px, py, start_chain, cycle)
                                        : def_se_ndchs_senc(px, py, true, cycle, mx, my, len);
    if (cycle.count() <= 1) return 6;
    if (status != 0) {
      message = status == kCycleOverlap ? kTextOverlapping : kTextLoopNotFound;
      return 3;
    }
    const int joined = spel_coher(cycle.x, cycle.y, cycle.chains);
    if (joined == kCoherNoRoom) {
      message = ndchn_state().last_room_refusal;
      return kStatusModelLimit;
    }
    if (joined == 1) break;
    if (attempt >= bound) return 2;
  }
  int ele, status;
  find_ele_at_xy(px, py, ele, status);
  if (ele != 0) return 1;
  se_key = new_se_from_chains(cycle.chains);
  return 0;
}

void collect_seed_ndchns(std::span<const std::int32_t> outer, std::span<const std::int32_t> inner,
                         std::vector<std::int32_t>& seeds, std::vector<std::int32_t>& codes) {
  seeds.clear();
  const NdchnTable& t = db().ndchn_table;
  const NodTable& nodes = db().nod_table;
  if (codes.size() < static_cast<std::size_t>(t.hwm) + 1)
    codes.resize(static_cast<std::size_t>(t.hwm) + 1, 0);

  // Where the chain's end nodes follow each other in the loop: 1 as (start, end), 2 as (end,
  // start), 0 not at all.
  auto in_loop = [](std::span<const std::int32_t> loop, int s, int e) {
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
      const int a = loop[i], b = loop[(i + 1) % n];
      if (a == s && b == e) return 1;
      if (a == e && b == s) return 2;
    }
    return 0;
  };
  auto list = [&](int k, int code) {
    seeds.push_back(k);
    codes[static_cast<std::size_t>(k)] = code;
  };

  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 2 && (inner.empty() || seeds.size() > 1)) break;
    int matches = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1 || t.ncnod1[u] == 0 || t.ncnod2[u] == 0) continue;
      const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
      std::vector<std::int32_t> elements;
      const int on_edge = get_edge_ele(s, e, elements);
      if (nodes.bc[static_cast<std::size_t>(s)] == 1 ||
          nodes.bc[static_cast<std::size_t>(e)] == 1 || on_edge > 1) {
        continue;
      }
      int where = 0;
      if (pass == 2) where = in_loop(inner, s, e);
      if (where == 0) where = in_loop(outer, s, e);
      if (where != 0) {
        ++matches;
        if (where == 1 && s == e) ++matches;
        if (on_edge == 0 && matches >= 2) list(k, 1);
        continue;
      }
      if (on_edge == 0) {
        list(k, 1);
      } else {
        list(k, 2);
        if (pass == 1) model::draw_ndchn_ends(2, k, 1);
      }
    }
  }
  get_mesh_order();
}

}  // namespace quelm::model
