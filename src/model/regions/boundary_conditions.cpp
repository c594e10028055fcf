#include "model/regions/boundary_conditions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/regions/boundary_chains.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/mesh/mesh_delete.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_loops.h"
#include "model/chains/ndchn_relations.h"
#include "model/db/point_search.h"
#include "model/regions/superel_state.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {
constexpr std::array<int, 10> kMarkers{1, 4, 5, 3, 2, 2, 3, 7, 3, 3};
constexpr const char* kNotBoundary = "This node is not a boundary node!";
constexpr const char* kUnequalSegments =
    " Different numbers of nodes in both segments or illegal sequence of nodes!";
constexpr const char* kOverlappingSegments = " Illegal sequence of nodes or overlapping segments !";
constexpr const char* kNoNode = "No node of a node chain at the point";
constexpr const char* kOffChains = "The point lies on no node chain";
constexpr int kMarkColour = 1;

// A refused request: its words on the message line (unless they were said there already, or
// the request is refused without words), counted for the watch; the status given.
int refused(std::string_view text, bool say, int status = 1) {
  if (say) write_mess(text);
  SuperelState& s = superel_state();
  ++s.bcond_refusals;
  text = trimmed(text);
  s.last_bcond_refusal = std::string(text.substr(std::min(text.find_first_not_of(' '), text.size())));
  return status;
}

int step_forward(int i, int n) { return i >= n ? 1 : i + 1; }
int step_back(int i, int n) { return i <= 1 ? n : i - 1; }
int at(std::span<const std::int32_t> list, int pos) {
  return list[static_cast<std::size_t>(pos - 1)];
}

// Snaps the point to the nearest node-chain node; its key, or 0 when the model has none.
int snap(float& x, float& y) {
  int key = 0, status = 1;
  find_ndchn_of_nod(x, y, key, status);
  return status == 0 ? key : 0;
}

float distance(float x1, float y1, float x2, float y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// The ring through the node at (x, y) and the position of that node in it; false when the
// point snaps to no node or the node is not on the ring.
bool ring_through(float& x, float& y, std::vector<std::int32_t>& list, int& pos) {
  pos = 0;
  const int node = snap(x, y);
  if (node == 0) return false;
  boundary_node_list(node, list);
  return index_in_list(list, node, pos) <= 40;
}

// Position of the node at (x, y) in the ring built before.
bool look_up(float& x, float& y, std::span<const std::int32_t> list, int& pos) {
  pos = 0;
  const int node = snap(x, y);
  if (node == 0) return false;
  return index_in_list(list, node, pos) <= 40;
}

// Value zero on the stretch from point a forward to point b; with `min_nodes`, only when the
// stretch counted without wrapping holds at least five nodes. False when a node is not found.
bool zero_stretch(float& xa, float& ya, float& xb, float& yb, bool min_nodes) {
  std::vector<std::int32_t>& list = superel_state().bnd_list;
  int pa = 0, pb = 0;
  if (!ring_through(xa, ya, list, pa) || !look_up(xb, yb, list, pb)) return false;
  if (!min_nodes || pb - pa > 3) set_bcond_nodes(kBcZero, pa, pb, pb, 0, list, 0.0f, 0.0f);
  return true;
}

// Code 0 written straight into every node of the ring through (x, y); marked with the dot.
void clear_ring(float& x, float& y, bool mark) {
  std::vector<std::int32_t>& list = superel_state().bnd_list;
  const int node = snap(x, y);
  if (node == 0) return;
  boundary_node_list(node, list);
  NodTable& t = db().nod_table;
  for (std::int32_t k : list) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    t.bc[u] = kBcNone;
    if (mark) model::draw_symbol(t.x[u], t.y[u], kMarkColour, 1);
  }
  if (mark) grf::g_flush();
}

// The pairing of def_bcond_segments and def_bcond_segments_2: P1..P2 with P4..P3. The text of
// the refusal, said on the message line (nothing set); empty when the segments were paired.
std::string_view pair_segments(std::array<float, 4>& x, std::array<float, 4>& y, int code) {
  std::vector<std::int32_t>& list = superel_state().bnd_list;
  std::array<int, 4> pos{};
  bool found = ring_through(x[0], y[0], list, pos[0]);
  for (std::size_t i = 1; i < 4 && found; ++i) found = look_up(x[i], y[i], list, pos[i]);
  if (!found) {
    refused(kNotBoundary, true);
    return kNotBoundary;
  }
  const int n = static_cast<int>(list.size());
  const int steps1 = ring_steps(pos[0], pos[1], n);
  const int steps2 = ring_steps(pos[2], pos[3], n);
  if (steps1 != steps2) {
    refused(kUnequalSegments, true);
    return kUnequalSegments;
  }
  // Overlapping segments would pair nodes of one stretch with each other: nothing is written.
  // Segments that only share their outer ends (P1 and P4 on one node, as the two sides of a
  // sector meet at its apex) are paired all the same after the message: that node is paired
  // with itself and so keeps no condition.
  const bool shared_end = pos[0] == pos[3] && steps1 + steps2 - 1 <= n;
  if (check_bcond_segments(pos[0], pos[1], pos[2], pos[3], n) == kBndOverlap && !shared_end) {
    refused(kOverlappingSegments, false);
    return kOverlappingSegments;
  }
  set_bcond_nodes(code, pos[0], pos[1], pos[3], steps2, list, 0.0f, 0.0f);
  return {};
}

// Releases the pair of node q when its partner is another node than p and links back to q.
void release_old_pair(int q, int p) {
  NodTable& t = db().nod_table;
  const int r = t.per_nd[static_cast<std::size_t>(q)];
  if (r <= 0 || r == p || !t.in_use(r)) return;
  const auto u = static_cast<std::size_t>(r);
  if (t.per_nd[u] != q) return;
  model::draw_symbol(t.x[u], t.y[u], grf::view().background_colour, bcond_marker(t.bc[u]));
  t.bc[u] = kBcNone;
  t.per_nd[u] = 0;
}
}  // namespace

int bcond_marker(int code) {
  const int k = std::abs(code);
  return k <= 9 ? kMarkers[static_cast<std::size_t>(k)] : 1;
}

BoundaryStretch boundary_stretch(std::span<const std::int32_t> list, int from, int to) {
  BoundaryStretch b;
  const int n = static_cast<int>(list.size());
  if (n < 1 || from < 1 || from > n || to < 1 || to > n) return b;
  const NodTable& t = db().nod_table;
  const auto x = [&](int pos) { return static_cast<double>(t.x[static_cast<std::size_t>(at(list, pos))]); };
  const auto y = [&](int pos) { return static_cast<double>(t.y[static_cast<std::size_t>(at(list, pos))]); };
  const auto step = [&](int pos) {
    const int next = step_forward(pos, n);
    return std::hypot(x(next) - x(pos), y(next) - y(pos));
  };
  b.from = at(list, from);
  b.to = at(list, to);
  b.x1 = x(from);
  b.y1 = y(from);
  b.x2 = x(to);
  b.y2 = y(to);
  b.nodes = ring_steps(from, to, n);
  for (int i = from, k = 1; k < b.nodes; ++k, i = step_forward(i, n)) b.length += step(i);
  for (int i = 1; i <= n && n > 1; ++i) b.loop_length += step(i);
  return b;
}

int boundary_node_list(int node, std::vector<std::int32_t>& list) {
  list.clear();
  if (get_numnc() < 1) return 0;
  SuperelState& se = superel_state();
  const NdchnTable& t = db().ndchn_table;
  int start = 0;
  bool on_chain = false;
  std::array<std::int32_t, 2> elements{};
  for (int k = 1; k <= t.hwm && start == 0; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    if (std::abs(t.ncnod1[u]) != node && std::abs(t.ncnod2[u]) != node &&
        std::abs(t.ncnodmid[u]) != node) {
      continue;
    }
    on_chain = true;
    if (get_ndchn_ele(k, elements) == 1) start = k;
  }
  if (start == 0) {
    if (se.bnd_chain_check_flag != 0 && !on_chain) return kBndOffChains;
    se.bnd_chain_check_flag = 0;
    return kBndNoChain;
  }
  const auto u = static_cast<std::size_t>(start);
  const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]), m = std::abs(t.ncnodmid[u]);
  // The side of the element that the chain forms gives the direction of the walk: the
  // element's own node order, with the mesh on the left.
  EleNodes nodes{};
  int ele = elements[0];
  const int count = read_ele_nd(kByKey, ele, nodes);
  // A first-order element along a chain with a middle node holds the chain's ends next to each
  // other: the side is found without the middle node then.
  int first = 0;
  for (const bool with_mid : {m != 0, false}) {
    for (int i = 0; i < count && first == 0; ++i) {
      const int a = nodes[static_cast<std::size_t>(i)];
      const int b = nodes[static_cast<std::size_t>((i + 1) % count)];
      if (a != s && a != e) continue;
      const int other = a == s ? e : s;
      if (with_mid ? b == m : b == other) first = a;
    }
    if (first != 0) break;
  }
  if (first == 0) return kBndNoChain;
  const int last = first == s ? e : s;
  const int dir0 = first == s ? 1 : -1;
  list.push_back(first);
  if (m != 0) list.push_back(m);
  list.push_back(last);

  const int bound = 2 * get_numnc() + 2;
  int chain = start, prev = first, cur = last, appended = 0;
  for (int steps = 0; steps <= bound; ++steps) {
    LoopStep step;
    const int status = next_ndchn_in_loop(chain, prev, cur, step);
    if (status != kLoopFound) return status;
    if (step.next == start && step.dir == dir0) {
      if (appended > 0) list.pop_back();
      return 0;
    }
    if (static_cast<int>(list.size()) + 2 > kMaxNodes) break;
    if (step.mid != 0) list.push_back(step.mid);
    list.push_back(step.far);
    ++appended;
    prev = cur;
    cur = step.far;
    chain = step.next;
  }
  return kLoopNone;
}

int index_in_list(std::span<const std::int32_t> list, int key, int& pos) {
  pos = 0;
  const int n = static_cast<int>(list.size());
  if (n < 1) return kBndNotInList;
  for (int i = 1; i <= n; ++i) {
    if (at(list, i) == key) {
      pos = i;
      return 0;
    }
  }
  pos = n;
  return kBndNotInList;
}

int ring_steps(int from, int to, int n) {
  if (n < 1) return 0;
  return ((to - from) % n + n) % n + 1;
}

int check_bcond_segments(int& p1, int& p2, int& p3, int& p4, int n) {
  if (n < 1) return 0;
  if (p2 == p3) {
    p2 = step_back(p2, n);
    p3 = step_forward(p3, n);
  }
  const int len1 = ring_steps(p1, p2, n), len2 = ring_steps(p3, p4, n);
  int d = p4;
  for (int a = 0; a < len2; ++a, d = step_back(d, n)) {
    int e = p2;
    for (int b = 0; b < len1; ++b, e = step_back(e, n)) {
      if (e == d) {
        write_mess(kOverlappingSegments);
        return kBndOverlap;
      }
    }
  }
  return 0;
}

void set_bcond_nodes(int code, int from, int to, int start2, int count2,
                     std::span<const std::int32_t> list, float re, float im) {
  const int n = static_cast<int>(list.size());
  if (n < 1) return;
  const ControlState& c = control();
  if (c.problem_type == kProblemTransient) im = re;
  const int background = grf::view().background_colour;
  NodTable& t = db().nod_table;
  const bool pairing = code == kBcPeriodicNeg || code == kBcPeriodicPos;

  int i = from, j = start2;
  const int steps = ring_steps(from, to, n);
  for (int s = 0; s < steps; ++s, i = step_forward(i, n), j = step_back(j, n)) {
    int p = at(list, i);
    int bc, partner, sv;
    float x, y, vr, vi;
    if (!read_nod_raw(kByKey, p, bc, partner, sv, x, y, vr, vi)) continue;
    model::draw_symbol(x, y, background, bcond_marker(bc));
    if (partner > 0) {
      // The old partner loses its pair.
      int q = partner, qbc, qper, qsv;
      float qx, qy, qvr, qvi;
      if (read_nod_raw(kByKey, q, qbc, qper, qsv, qx, qy, qvr, qvi)) {
        model::draw_symbol(qx, qy, background, bcond_marker(qbc));
        rewr_nod(q, 0, kBcNone, 0, qsv, qx, qy, qvr, qvi);
      }
    } else if (partner < 0) {
      // A coupling of the field solution: released with its values.
      model::draw_symbol(x, y, background, bcond_marker(bc));
      read_nod_raw(kByKey, p, bc, partner, sv, x, y, vr, vi);
      rewr_nod(p, 0, kBcNone, 0, sv, x, y, 0.0f, 0.0f);
      t.vp_prev[static_cast<std::size_t>(p)] = 0.0f;
    }
    read_nod_raw(kByKey, p, bc, partner, sv, x, y, vr, vi);
    int new_code = code;
    switch (code) {
      case kBcNone:
      case kBcZero:
        vr = vi = 0.0f;
        partner = 0;
        break;
      case kBcValue:
        vr = re;
        vi = im;
        if (c.coord_system == kCoordRz) {
          // The r-z system stores the value divided by the radius; on the axis it is 0.
          if (x == 0.0f) {
            vr = vi = 0.0f;
          } else {
            vr = re / x;
            vi = im / x;
          }
        }
        partner = 0;
        break;
      case kBcPeriodicNeg:
      case kBcPeriodicPos: {
        vr = vi = 0.0f;
        const int q = at(list, j);
        if (q == p) {
          new_code = kBcNone;
          partner = 0;
        } else {
          partner = q;
          if (t.in_use(q)) {
            release_old_pair(q, p);
            t.per_nd[static_cast<std::size_t>(q)] = p;
          }
        }
        break;
      }
      default:
        break;
    }
    model::draw_symbol(x, y, kMarkColour, bcond_marker(new_code));
    grf::g_flush();
    rewr_nod(p, 0, new_code, partner, sv, x, y, vr, vi);
  }

  if (!pairing) return;
  int k = start2;
  for (int s = 0; s < count2; ++s, k = step_back(k, n)) {
    int q = at(list, k), bc, partner, sv;
    float x, y, vr, vi;
    if (!read_nod_raw(kByKey, q, bc, partner, sv, x, y, vr, vi)) continue;
    rewr_nod(q, 0, kBcNone, partner, sv, x, y, 0.0f, 0.0f);
    model::draw_symbol(x, y, kMarkColour, 1);
  }
  grf::g_flush();
}

int def_bcond_line(float& x1, float& y1, float& x2, float& y2) {
  if (distance(x1, y1, x2, y2) < 1e-6f) {
    const int node = snap(x1, y1);
    if (node == 0) return refused(kNoNode, false);
    db().nod_table.bc[static_cast<std::size_t>(node)] = kBcZero;
    model::draw_symbol(x1, y1, kMarkColour, bcond_marker(kBcZero));
    return 0;
  }
  if (snap(x1, y1) == 0) return refused(kNoNode, false);
  std::vector<std::int32_t>& list = superel_state().bnd_list;
  int pos1 = 0, pos2 = 0;
  const bool first = ring_through(x1, y1, list, pos1);
  const bool second = look_up(x2, y2, list, pos2);
  if (!first || !second) return refused(kNotBoundary, true);
  set_bcond_nodes(kBcZero, pos1, pos2, pos2, 0, list, 0.0f, 0.0f);
  return 0;
}

int def_bcond_value_line(float& x1, float& y1, float& x2, float& y2, float re, float im,
                         int flag, BoundaryStretch* stretch) {
  const int code = (re != 0.0f || im != 0.0f) ? kBcValue : kBcZero;
  // A point far off every node chain is on no border: it would snap to some corner.
  for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}})
    if (get_numnc() > 0 && ndchn_distance(x, y) > ndchn_store_distance())
      return refused(kOffChains, false, kValueLineOffChains);
  if (distance(x1, y1, x2, y2) < 1e-6f) {
    // The one node gets the condition with its values, like every node of a stretch.
    const int node = snap(x1, y1);
    if (node == 0) return refused(kNoNode, false);
    const std::array<std::int32_t, 1> one{node};
    set_bcond_nodes(code, 1, 1, 1, 0, one, re, im);
    if (stretch != nullptr) *stretch = boundary_stretch(one, 1, 1);
    return 0;
  }
  if (flag < 0) return 0;
  if (snap(x1, y1) == 0) return refused(kNoNode, false);
  std::vector<std::int32_t>& list = superel_state().bnd_list;
  int pos1 = 0, pos2 = 0;
  const bool first = ring_through(x1, y1, list, pos1);
  const bool second = look_up(x2, y2, list, pos2);
  if (!first || !second) return refused(kNotBoundary, true);
  set_bcond_nodes(code, pos1, pos2, pos2, 0, list, re, im);
  if (stretch != nullptr) *stretch = boundary_stretch(list, pos1, pos2);
  return 0;
}

int def_bcond_vpo_line(float& x1, float& y1, float& x2, float& y2, int flag) {
  return def_bcond_value_line(x1, y1, x2, y2, 0.0f, 0.0f, flag);
}

int def_bcond_segments(std::array<float, 4>& x, std::array<float, 4>& y, int type) {
  const int kind = std::abs(type);
  const float d14 = (x[0] - x[3]) * (x[0] - x[3]) + (y[0] - y[3]) * (y[0] - y[3]);
  if (d14 >= 1e-6f) {
    if (kind > 4) return 0;
    if (!pair_segments(x, y, kind).empty()) return 1;
    if (type < 0) return 0;
    if (!zero_stretch(x[1], y[1], x[2], y[2], true) ||
        !zero_stretch(x[3], y[3], x[0], y[0], true)) {
      return refused(kNotBoundary, true);
    }
    return 0;
  }
  const float d23 = (x[1] - x[2]) * (x[1] - x[2]) + (y[1] - y[2]) * (y[1] - y[2]);
  if (d23 < 1e-6f) {
    // A full model: no sides to pair, only the check of the outer boundary chains.
    int ok = 0, count = 0;
    std::vector<std::int32_t> keys, codes;
    chk_boundary_chains(ok, count, keys, codes, 1);
    return 0;
  }
  clear_ring(x[0], y[0], true);
  return 0;
}

int def_bcond_segments_2(std::array<float, 4>& x, std::array<float, 4>& y, int code, int side,
                         std::string* message) {
  const auto refuse = [&](std::string_view text) {
    if (message != nullptr) *message = std::string(trimmed(text));
    return 1;
  };
  if (message != nullptr) message->clear();
  if (distance(x[0], y[0], x[3], y[3]) < 1e-6f) {
    clear_ring(x[0], y[0], false);
    return 0;
  }
  if (code < 0) return 0;
  if (const std::string_view refusal = pair_segments(x, y, code); !refusal.empty())
    return refuse(refusal);
  const bool found = side != 0 ? zero_stretch(x[1], y[1], x[2], y[2], false)
                               : zero_stretch(x[3], y[3], x[0], y[0], false);
  if (found) return 0;
  refused(kNotBoundary, true);
  return refuse(kNotBoundary);
}

BcondRefusalWatch::BcondRefusalWatch() : start_(superel_state().bcond_refusals) {}

bool BcondRefusalWatch::hit() const { return superel_state().bcond_refusals != start_; }

std::string BcondRefusalWatch::text() const { return superel_state().last_bcond_refusal; }

void del_all_bcond() {
  const int problem = control().problem_type;
  const bool keep_values = problem == kProblemMechanical || problem == kProblemThermal;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    int key = k, bc, partner, sv;
    float x, y, vr, vi;
    if (!read_nod_raw(kByKey, key, bc, partner, sv, x, y, vr, vi)) continue;
    if (!keep_values) vr = vi = 0.0f;
    rewr_nod(key, 0, kBcNone, 0, sv, x, y, vr, vi);
  }
  del_infinite_bcond();
}

}  // namespace quelm::model
