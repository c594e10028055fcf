#include "model/mesh/ele_refine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "base/messages.h"
#include "base/control_state.h"
#include "model/db/field_routines.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_improvement.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"

namespace quelm::model {

namespace {

constexpr int kElementGuard = 69950;
constexpr int kNodeGuard = 79950;
// A bisection on a boundary replaces its chain record by two, in every boundary list that
// holds it: a chain and a cell of each list more.
constexpr int kChainGuard = kMaxNodeChains - 50;
constexpr int kCellGuard = kMaxSeNcCells - 50;
constexpr int kNodeElementsRead = 20;  // elements read per node for the periodic partner
constexpr int kSmoothSweeps = 4;

struct Pt {
  float x = 0.0f, y = 0.0f;
};

Pt node_pt(int node) {
  Pt p;
  node_xy(node, p.x, p.y);
  return p;
}

struct NodeData {
  int bc = 0, per = 0, sv = 0;
  float x = 0.0f, y = 0.0f, vp = 0.0f, vp_im = 0.0f;
};

NodeData read_node(int node) {
  NodeData n;
  int key = node;
  read_nod_raw(kByKey, key, n.bc, n.per, n.sv, n.x, n.y, n.vp, n.vp_im);
  return n;
}

int new_node(Pt p, int bc, int per, int sv, float vp, float vp_im) {
  int key;
  nxt_nkey(key);
  writ_nod(key, 0, bc, per, sv, p.x, p.y, vp, vp_im);
  return key;
}

void set_partner(int node, int partner) {
  NodeData n = read_node(node);
  rewr_nod(node, 0, n.bc, partner, n.sv, n.x, n.y, n.vp, n.vp_im);
}

// (1 - t) P + t Q.
Pt line_point(Pt p, Pt q, float t) {
  return {(1.0f - t) * p.x + t * q.x, (1.0f - t) * p.y + t * q.y};
}

// The same in polar coordinates about the origin: radius and angle (on one branch)
// interpolated.
Pt arc_point(Pt p, Pt q, float t) {
  float rp, fp, rq, fq;
  cart_to_pol(p.x, p.y, rp, fp);
  cart_to_pol(q.x, q.y, rq, fq);
  std::array<float, 2> angles{fp, fq};
  unwrap_angles(angles);
  Pt m;
  pol_to_cart((1.0f - t) * rp + t * rq, (1.0f - t) * angles[0] + t * angles[1], m.x, m.y);
  return m;
}

bool polar_model() { return control().coord_system == kCoordPolar; }

// Interpolation of the partner-edge and diagonal splits: along the circle in the polar system
// when the two radii differ by at most `share` of their sum, else straight.
Pt polar_or_line(Pt p, Pt q, float t, float share) {
  if (!polar_model()) return line_point(p, q, t);
  float rp, fp, rq, fq;
  cart_to_pol(p.x, p.y, rp, fp);
  cart_to_pol(q.x, q.y, rq, fq);
  return std::fabs(rp - rq) <= (rp + rq) * share ? arc_point(p, q, t) : line_point(p, q, t);
}

struct Ele {
  int key = 0, type = 0, se = 0;
  float r1 = 0.0f, r2 = 0.0f, m1 = 0.0f, m2 = 0.0f;
  EleNodes nodes{};
  int n = 0;

  bool triangle() const { return type == 1 || type == 3; }
  bool quad() const { return type == 2 || type == 4; }
  bool second() const { return type == 3 || type == 4; }
  int corners() const { return (type & 1) != 0 ? 3 : 4; }
  int corner(int k) const {
    const int c = corners();
    return nodes[static_cast<std::size_t>(((k % c + c) % c) * (second() ? 2 : 1))];
  }
  // The middle node of edge k (second order).
  int middle(int k) const {
    const int c = corners();
    return nodes[static_cast<std::size_t>(((k % c + c) % c) * 2 + 1)];
  }
};

Ele read_element(int key) {
  Ele e;
  e.key = key;
  int k = key;
  read_ele_sign(kByKey, k, e.type, e.se, e.r1, e.r2, e.m1, e.m2);
  k = key;
  e.n = read_ele_nd(kByKey, k, e.nodes);
  return e;
}

int write_element(const Ele& like, int type, std::initializer_list<std::int32_t> nodes) {
  int key;
  nxt_ekey(key);
  writ_ele(key, type, like.se, like.r1, like.r2, like.m1, like.m2);
  const std::vector<std::int32_t> list(nodes);
  writ_ele_nd(key, list);
  if (like.se != 0) add_el_to_se(std::abs(like.se), key);
  for (std::int32_t n : list) add_el_to_nd(n, key);
  return key;
}

// The edge of an element whose corners are a and b, in the element's direction: k with corner
// k = a and corner k + 1 = b; -1 when there is none.
int directed_edge(const Ele& e, int a, int b) {
  for (int k = 0; k < e.corners(); ++k) {
    if (e.corner(k) == a && e.corner(k + 1) == b) return k;
  }
  return -1;
}

// An open-addressing table from an undirected node pair to two words, sized for every edge a
// pass can touch; entries are never removed (the users validate what they find).
class EdgeTable {
 public:
  EdgeTable() : keys_(kSlots, 0), first_(kSlots, 0), second_(kSlots, 0) {}

  void clear() {
    std::fill(keys_.begin(), keys_.end(), 0);
    used_ = 0;
  }
  // Words for the pair (lo, hi): `near_lo` belongs to the smaller node key.
  void put(int a, int b, int near_a, int near_b) {
    const std::uint64_t key = pair_key(a, b);
    std::size_t i = slot(key);
    while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & (kSlots - 1);
    if (keys_[i] == 0) ++used_;
    keys_[i] = key;
    first_[i] = a < b ? near_a : near_b;
    second_[i] = a < b ? near_b : near_a;
  }
  // More than 7/8 of the slots taken (a pass never fills the pending edges that far).
  bool nearly_full() const { return used_ >= kSlots - kSlots / 8; }
  bool get(int a, int b, int& near_a, int& near_b) const {
    const std::uint64_t key = pair_key(a, b);
    for (std::size_t i = slot(key); keys_[i] != 0; i = (i + 1) & (kSlots - 1)) {
      if (keys_[i] != key) continue;
      near_a = a < b ? first_[i] : second_[i];
      near_b = a < b ? second_[i] : first_[i];
      return true;
    }
    return false;
  }

 private:
  static constexpr std::size_t kSlots = std::size_t{1} << 18;
  static std::uint64_t pair_key(int a, int b) {
    const auto lo = static_cast<std::uint64_t>(std::min(a, b));
    const auto hi = static_cast<std::uint64_t>(std::max(a, b));
    return (lo << 32) | hi;
  }
  static std::size_t slot(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & (kSlots - 1);
  }
  std::vector<std::uint64_t> keys_;
  std::vector<std::int32_t> first_, second_;
  std::size_t used_ = 0;
};

// The node-chain records by their end nodes.
class ChainIndex {
 public:
  void build() {
    table_.clear();
    const NdchnTable& t = db().ndchn_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] == 1) table_.put(std::abs(t.ncnod1[u]), std::abs(t.ncnod2[u]), k, k);
    }
  }
  // A new or rewritten record (already in the table of node chains).
  void put(int a, int b, int chain) {
    if (table_.nearly_full()) build();  // stale entries of split records make room
    table_.put(a, b, chain, chain);
  }
  // The record whose ends are a and b in either order, 0 when there is none.
  int find(int a, int b) const {
    int chain = 0, unused = 0;
    if (!table_.get(a, b, chain, unused)) return 0;
    const NdchnTable& t = db().ndchn_table;
    if (!t.in_use(chain)) return 0;
    const auto u = static_cast<std::size_t>(chain);
    const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
    return (s == a && e == b) || (s == b && e == a) ? chain : 0;
  }

 private:
  EdgeTable table_;
};

// The work data of the passes, made once per refinement.
class Refiner {
 public:
  Refiner(int draw, int potential)
      : draw_(draw),
        potential_(potential),
        mark_(static_cast<std::size_t>(kMaxElements) + 1, 0),
        level_(static_cast<std::size_t>(kMaxElements) + 1, 0),
        chain_mark_(static_cast<std::size_t>(kMaxNodes) + 1, 0),
        per_map_(static_cast<std::size_t>(kMaxNodes) + 1, 0) {}

  // One pass; see bisect_ele_list.
  Status pass(std::span<const std::int32_t> elements, std::span<const std::int32_t> levels,
              std::vector<std::int32_t>& result, std::vector<std::int32_t>& result_levels);

  // bisect_ele_at_edge with the pass's chain index and drawing; made elements are recorded.
  void bisect_at_edge(int& element, int a, int b, std::array<std::int32_t, 2>& children,
                      std::array<std::int32_t, 3>& new_nodes);
  void index_chains() { chains_.build(); }

 private:
  struct Entry {
    int ele = 0;
    bool required = false;  // a list element: bisected whether or not an edge waits
  };

  static std::size_t at(int key) { return static_cast<std::size_t>(key); }
  void begin_pass();
  void forget(int ele) {
    mark_[at(ele)] = 0;
    level_[at(ele)] = 0;
  }
  void made(int ele, int level) {
    level_[at(ele)] = level;
    made_.push_back(ele);
    made_level_.push_back(level);
    if (draw_ == 1) model::draw_ele_fill_se(model::kByKey, ele);
  }
  std::array<std::int32_t, 2> split_quad(int ele, int level);
  bool has_pending(int ele) const;
  Status limits_reached() const;
  Status bisect(int ele);
  void split_chain(int chain, int p, int q, int corner, int mid_p, int mid_q, bool arc);
  void evaluate(int node) const {
    if (node != 0) field_routines().node_vp_local(node);
  }

  int draw_ = 0, potential_ = 0;
  std::vector<char> mark_;               // by element: still waits for its own bisection
  std::vector<std::int32_t> level_;      // by element
  std::vector<std::int8_t> chain_mark_;  // by node: -1 arc node, 1 straight chain node, 0 none
  std::vector<std::int32_t> per_map_;    // by node: periodic partner of a chain-end node
  ChainIndex chains_;
  EdgeTable pending_;  // new node(s) of a split edge that its other element has to take up
  std::vector<Entry> stack_;
  std::vector<std::int32_t> made_, made_level_;
};

void Refiner::begin_pass() {
  std::fill(mark_.begin(), mark_.end(), 0);
  std::fill(level_.begin(), level_.end(), 0);
  std::fill(chain_mark_.begin(), chain_mark_.end(), 0);
  std::fill(per_map_.begin(), per_map_.end(), 0);
  pending_.clear();
  stack_.clear();
  made_.clear();
  made_level_.clear();
  chains_.build();
  // Chain-end nodes: arc or straight marks; a negative periodic link at a chain end is
  // cleared for good, a periodic code enters the pair map both ways.
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = at(k);
    if (t.flag[u] != 1) continue;
    for (int end : {t.ncnod1[u], t.ncnod2[u]}) {
      const int node = std::abs(end);
      if (node < 1 || node > kMaxNodes) continue;
      std::int8_t& m = chain_mark_[at(node)];
      if (end < 0) {
        m = -1;
      } else if (m == 0) {
        m = 1;
      }
    }
    for (int end : {t.ncnod1[u], t.ncnod2[u]}) {
      const int node = std::abs(end);
      if (!db().nod_table.in_use(node)) continue;
      NodeData n = read_node(node);
      if (n.per < 0) {
        rewr_nod(node, 0, 0, 0, n.sv, n.x, n.y, 0.0f, 0.0f);
      } else if (n.bc >= 3 && n.per >= 1 && n.per <= kMaxNodes) {
        per_map_[at(node)] = n.per;
        per_map_[at(n.per)] = node;
      }
    }
  }
}

std::array<std::int32_t, 2> Refiner::split_quad(int ele, int level) {
  const int type = db().ele_table.type[at(ele)];
  std::array<std::int32_t, 2> halves{};
  forget(ele);
  split_quad_ele(ele, type, halves, potential_);
  for (std::int32_t h : halves) made(h, level);
  return halves;
}

bool Refiner::has_pending(int ele) const {
  const Ele e = read_element(ele);
  if (!e.triangle()) return false;
  int a, b;
  for (int k = 0; k < 3; ++k) {
    if (pending_.get(e.corner(k), e.corner(k + 1), a, b)) return true;
  }
  return false;
}

Status Refiner::limits_reached() const {
  if (get_numel() > kElementGuard) {
    write_mess(kRefineElementLimitText);
    return {kRefineLimit, std::string(kRefineElementLimitText)};
  }
  if (get_numnd() > kNodeGuard) {
    write_mess(kRefineNodeLimitText);
    return {kRefineLimit, std::string(kRefineNodeLimitText)};
  }
  if (get_numnc() > kChainGuard) {
    write_mess(kRefineChainLimitText);
    return {kRefineLimit, std::string(kRefineChainLimitText)};
  }
  if (db().db_counters[NUMSND] > kCellGuard) {
    write_mess(kRefineCellLimitText);
    return {kRefineLimit, std::string(kRefineCellLimitText)};
  }
  return {};
}

// Splits the record from p's side to q's side at the new corner into two records (arcs when
// the new corner lies on the arc), in every superelement boundary list.
void Refiner::split_chain(int chain, int p, int q, int corner, int mid_p, int mid_q, bool arc) {
  int key = chain, start, end, mid;
  read_ndchn_sign(kByKey, key, start, end, mid);
  const bool arc_record = start < 0 || end < 0;
  const int s = std::abs(start), e = std::abs(end);
  const int sign = arc ? -1 : 1;
  const int mid_s = s == p ? mid_p : mid_q;
  const int mid_e = e == q ? mid_q : mid_p;
  int first, second;
  nxt_nckey(first);
  writ_ndchn(first, sign * s, sign * corner, mid_s);
  nxt_nckey(second);
  writ_ndchn(second, sign * corner, sign * e, mid_e);
  const std::array<std::int32_t, 2> parts{first, second};
  replace_ndchn_in_se(chain, parts);
  chains_.put(s, corner, first);
  chains_.put(corner, e, second);
  chain_mark_[at(corner)] = arc_record ? -1 : 1;
}

Status Refiner::bisect(int ele) {
  int status = 0;
  const Ele e = read_element(ele);
  const int l = level_[at(ele)];
  const bool second = e.second();
  mark_[at(ele)] = 0;

  // The longest edge L (the first of equal lengths) from P to Q; O the opposite corner.
  int edge = 0;
  float longest = -1.0f;
  for (int k = 0; k < 3; ++k) {
    const Pt a = node_pt(e.corner(k)), b = node_pt(e.corner(k + 1));
    const float len = calc_seg_length({a.x, a.y}, {b.x, b.y});
    if (len > longest) {
      longest = len;
      edge = k;
    }
  }
  const int p = e.corner(edge), q = e.corner(edge + 1), o = e.corner(edge + 2);
  const int mid_pq = second ? e.middle(edge) : 0;
  const int mid_qo = second ? e.middle(edge + 1) : 0;
  const int mid_op = second ? e.middle(edge + 2) : 0;

  int near_p = 0, near_q = 0;  // the new edge node(s): M twice, or A1 and A2
  bool evaluate_edge = false;
  int neighbour = 0;
  if (pending_.get(p, q, near_p, near_q)) {
    evaluate_edge = true;  // the other side made them; both sides now stand
  } else {
    neighbour = get_ele_nbr(ele, p, q);
    if (neighbour != 0) {
      const Ele n = read_element(neighbour);
      if (directed_edge(n, q, p) < 0 && directed_edge(n, p, q) < 0) neighbour = 0;
    }
    const NodeData np = read_node(p), nq = read_node(q);
    const int cp = np.bc, cq = nq.bc;
    int bc = 0;
    float vp_p = 0.0f, vp_q = 0.0f;  // start potentials of the node(s) nearer P, nearer Q
    bool periodic = false;
    if (neighbour == 0) {
      if (cp == 0 || cq == 0) {
        periodic = per_map_[at(p)] != 0 && per_map_[at(q)] != 0;
        evaluate_edge = true;
      } else if (cp == 1 && cq == 1) {
        bc = 1;
      } else if (cp == cq && (cp == 3 || cp == 4)) {
        bc = cp;
        periodic = true;
      } else {
        bc = 2;
        if (second) {
          vp_p = 0.75f * np.vp + 0.25f * nq.vp;
          vp_q = 0.25f * np.vp + 0.75f * nq.vp;
        } else {
          vp_p = vp_q = 0.5f * (np.vp + nq.vp);
        }
      }
    } else if (cp == 1 && cq == 1) {
      bc = 1;
    } else if (cp == 2 && cq == 2) {
      bc = 2;
      vp_p = vp_q = np.vp;
    }
    if (periodic) evaluate_edge = true;

    // Placement: on the circle about the origin for an edge between two arc nodes, unless a
    // straight node-chain record lies on the edge.
    const int chain = chain_mark_[at(p)] != 0 && chain_mark_[at(q)] != 0 ? chains_.find(p, q) : 0;
    bool on_arc = chain_mark_[at(p)] == -1 && chain_mark_[at(q)] == -1;
    if (chain != 0) {
      const auto u = at(chain);
      on_arc = db().ndchn_table.ncnod1[u] < 0 || db().ndchn_table.ncnod2[u] < 0;
    }
    const Pt pp{np.x, np.y}, pq{nq.x, nq.y};
    auto place = [&](float t) { return on_arc ? arc_point(pp, pq, t) : line_point(pp, pq, t); };
    if (second) {
      near_p = new_node(place(0.25f), bc, 0, nq.sv, vp_p, 0.0f);
      near_q = new_node(place(0.75f), bc, 0, nq.sv, vp_q, 0.0f);
    } else {
      near_p = near_q = new_node(place(0.5f), bc, 0, nq.sv, vp_p, 0.0f);
      if (on_arc) chain_mark_[at(near_p)] = -1;
    }
    const int corner = second ? mid_pq : near_p;

    // The partner edge across the periodic boundary is bisected too.
    if (periodic) {
      const int p2 = per_map_[at(p)], q2 = per_map_[at(q)];
      std::vector<std::int32_t> list_p, list_q;
      int k = p2;
      read_nd_ele(kByKey, k, kNodeElementsRead, list_p);
      k = q2;
      read_nd_ele(kByKey, k, kNodeElementsRead, list_q);
      int partner = 0;
      for (std::int32_t c : list_p) {
        if (c != ele && std::find(list_q.begin(), list_q.end(), c) != list_q.end()) {
          partner = c;
          break;
        }
      }
      std::array<std::int32_t, 2> children{};
      std::array<std::int32_t, 3> nodes{};
      int corner2 = 0;
      if (partner != 0) {
        if (second) {
          const Ele pe = read_element(partner);
          int kk = directed_edge(pe, q2, p2);
          if (kk < 0) kk = directed_edge(pe, p2, q2);
          if (kk >= 0 && pe.second()) corner2 = pe.middle(kk);
          if (corner2 != 0) chain_mark_[at(corner2)] = 1;
        }
        mark_[at(partner)] = 0;
        bisect_at_edge(partner, q2, p2, children, nodes);
      }
      if (children[0] == 0) {
        status = kRefinePeriodic;
      } else {
        if (!second) {
          corner2 = nodes[0];
          chain_mark_[at(corner2)] = 1;
        }
        if (corner2 != 0) {
          per_map_[at(corner)] = corner2;
          per_map_[at(corner2)] = corner;
        }
        // Edge nodes position for position: M with the partner's node; A1 (nearer P) with
        // the partner's quarter node nearer P', A2 with the one nearer Q'.
        const std::array<std::array<int, 2>, 2> pairs =
            second ? std::array<std::array<int, 2>, 2>{{{near_p, nodes[1]}, {near_q, nodes[0]}}}
                   : std::array<std::array<int, 2>, 2>{{{near_p, nodes[0]}, {0, 0}}};
        const bool both_ways = cp >= 3 || cq >= 3;
        for (const auto& pr : pairs) {
          if (pr[0] == 0 || pr[1] == 0) continue;
          set_partner(pr[1], pr[0]);
          if (both_ways) set_partner(pr[0], pr[1]);
        }
        for (std::int32_t c : children) stack_.push_back({c, false});
      }
    }

    // The node-chain record on the edge is split at the new corner.
    if (chain != 0) {
      split_chain(chain, p, q, corner, second ? near_p : 0, second ? near_q : 0, on_arc);
    }

    // The other element of the edge takes up the same node(s).
    if (neighbour != 0) pending_.put(p, q, near_p, near_q);
  }

  // A second-order element gets a new interior mid-side node between the new corner and O.
  int inner = 0;
  if (second) {
    const NodeData no = read_node(o);
    const Pt c = node_pt(mid_pq);
    inner = new_node(line_point(c, {no.x, no.y}, 0.5f), 0, 0, no.sv, no.vp, no.vp_im);
  }

  // E is replaced by its two children.
  del_ele(ele);
  forget(ele);
  int c1, c2;
  if (second) {
    c1 = write_element(e, e.type, {p, near_p, mid_pq, inner, o, mid_op});
    c2 = write_element(e, e.type, {mid_pq, near_q, q, mid_qo, o, inner});
  } else {
    c1 = write_element(e, e.type, {p, near_p, o});
    c2 = write_element(e, e.type, {near_p, q, o});
  }
  made(c1, l);
  made(c2, l);

  // Stack: the neighbour is worked first, then the second child, then the first (children only
  // while an edge of theirs waits for a node).
  stack_.push_back({c1, false});
  stack_.push_back({c2, false});
  if (neighbour != 0) {
    mark_[at(neighbour)] = 0;
    const int ln = level_[at(neighbour)];
    int half = neighbour;
    const int type = db().ele_table.type[at(neighbour)];
    if (type == 2 || type == 4) {
      const auto halves = split_quad(neighbour, ln);
      const Ele h1 = read_element(halves[0]);
      half = directed_edge(h1, q, p) >= 0 || directed_edge(h1, p, q) >= 0 ? halves[0] : halves[1];
    }
    stack_.push_back({half, false});
  }

  if (potential_ == 1) {
    if (second) evaluate(inner);
    if (evaluate_edge) {
      evaluate(near_p);
      if (near_q != near_p) evaluate(near_q);
    }
  }
  return status;
}

Status Refiner::pass(std::span<const std::int32_t> elements, std::span<const std::int32_t> levels,
                     std::vector<std::int32_t>& result, std::vector<std::int32_t>& result_levels) {
  int status = 0;
  // The new elements are drawn on the screen, not into the scratch segment.
  const grf::ScratchSegmentPause scratch;
  result.clear();
  result_levels.clear();
  const EleTable& et = db().ele_table;
  for (std::int32_t k : elements) {
    const int type = et.in_use(k) ? et.type[at(k)] : 0;
    if (type < 1 || type > 4) {
      status = kRefineNoSide;
      return status;
    }
  }
  begin_pass();

  // The work list: triangles as they are, quadrilaterals split into two.
  std::vector<std::int32_t> work;
  work.reserve(elements.size() * 2);
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const int k = elements[i];
    const int lv = i < levels.size() ? levels[i] : 0;
    if (!et.in_use(k)) continue;  // a key listed twice: its first entry split it
    if (et.type[at(k)] == 2 || et.type[at(k)] == 4) {
      for (std::int32_t h : split_quad(k, lv)) {
        work.push_back(h);
        mark_[at(h)] = 1;
      }
    } else {
      work.push_back(k);
      mark_[at(k)] = 1;
      level_[at(k)] = lv;
    }
  }

  for (std::int32_t w : work) {
    if (mark_[at(w)] == 0) continue;
    stack_.assign(1, Entry{w, true});
    while (!stack_.empty()) {
      const Entry top = stack_.back();
      stack_.pop_back();
      if (!et.in_use(top.ele)) continue;
      const int type = et.type[at(top.ele)];
      if (!top.required && !has_pending(top.ele)) continue;
      if (type != 1 && type != 3) {
        status = kRefineNoSide;
        return status;
      }
      if (const Status limit = limits_reached(); !limit.ok()) return limit.code;
      // A periodic pair that does not split is kept in the status; the pass goes on with the
      // elements it can split.
      if (const Status split = bisect(top.ele); !split.ok()) status = split.code;
    }
  }

  // The distinct elements made in the pass, each once (a key freed and given again in the pass
  // stands for the element that holds it now).
  for (std::int32_t m : made_) mark_[at(m)] = 1;
  for (std::size_t i = 0; i < made_.size(); ++i) {
    const int m = made_[i];
    if (mark_[at(m)] == 0 || !et.in_use(m)) continue;
    mark_[at(m)] = 0;
    result.push_back(m);
    result_levels.push_back(made_level_[i] - 1);
  }
  return status;
}

void Refiner::bisect_at_edge(int& element, int a, int b, std::array<std::int32_t, 2>& children,
                             std::array<std::int32_t, 3>& new_nodes) {
  children = {0, 0};
  new_nodes = {0, 0, 0};
  if (!db().ele_table.in_use(element) || a == b) return;
  Ele e = read_element(element);
  if (!e.triangle() && !e.quad()) return;
  auto holds = [&](const Ele& x) {
    return directed_edge(x, a, b) >= 0 || directed_edge(x, b, a) >= 0;
  };
  if (!holds(e)) return;

  // Code and partner of the new node(s); when their potential comes from the local equation.
  const NodeData na = read_node(a), nb = read_node(b);
  const int ca = na.bc, cb = nb.bc;
  int bc = 0, per = 0;
  enum { kNever, kFlag, kAlways } eval = kFlag;
  if (ca == cb) {
    bc = ca;
    per = nb.per;
    if (ca == 2) eval = kAlways;
  } else if (ca == 0 || cb == 0) {
    bc = 0;
    per = 0;
  } else if ((ca == 1 && cb == 2) || (ca == 2 && cb == 1)) {
    bc = 2;
    eval = kAlways;
  } else if ((ca == 1 || ca == 2) && cb >= 3) {
    bc = cb;
    per = nb.per;
  } else if (ca >= 3 && (cb == 1 || cb == 2)) {
    bc = ca;
    per = na.per;
  } else {
    bc = cb;
    per = nb.per;
    eval = kNever;
  }

  if (e.quad()) {
    const auto halves = split_quad(element, level_[at(element)]);
    const Ele h1 = read_element(halves[0]);
    element = holds(h1) ? halves[0] : halves[1];
    e = read_element(element);
  }
  int k = directed_edge(e, a, b);
  if (k < 0) k = directed_edge(e, b, a);
  const int p = e.corner(k), q = e.corner(k + 1), o = e.corner(k + 2);
  const bool second = e.second();
  const float share = 0.1f * grf::view().draw_param.arc_tolerance;
  const Pt pa{na.x, na.y}, pb{nb.x, nb.y};
  int near_p = 0, near_q = 0, inner = 0, corner = 0;
  const int mid_pq = second ? e.middle(k) : 0;
  if (second) {
    const int na_node =
        new_node(polar_or_line(pa, pb, 0.25f, share), bc, per, nb.sv, nb.vp, nb.vp_im);
    const int nb_node =
        new_node(polar_or_line(pa, pb, 0.75f, share), bc, per, nb.sv, nb.vp, nb.vp_im);
    new_nodes = {na_node, nb_node, 0};
    near_p = p == a ? na_node : nb_node;
    near_q = p == a ? nb_node : na_node;
    const Pt c = node_pt(mid_pq), po = node_pt(o);
    inner = new_node(line_point(c, po, 0.5f), 0, 0, nb.sv, nb.vp, nb.vp_im);
    new_nodes[2] = inner;
    corner = mid_pq;
  } else {
    near_p = near_q = new_node(polar_or_line(pa, pb, 0.5f, share), bc, per, nb.sv, nb.vp, nb.vp_im);
    new_nodes[0] = near_p;
    corner = near_p;
  }
  // A neighbour across the edge (none on a boundary) takes up the same node(s).
  const int neighbour = get_ele_nbr(element, p, q);
  if (neighbour != 0) {
    pending_.put(p, q, near_p, near_q);
    stack_.push_back({neighbour, false});
  }

  const int l = level_[at(element)];
  del_ele(element);
  forget(element);
  if (second) {
    children[0] = write_element(e, e.type, {p, near_p, mid_pq, inner, o, e.middle(k + 2)});
    children[1] = write_element(e, e.type, {mid_pq, near_q, q, e.middle(k + 1), o, inner});
  } else {
    children[0] = write_element(e, e.type, {p, near_p, o});
    children[1] = write_element(e, e.type, {near_p, q, o});
  }
  made(children[0], l);
  made(children[1], l);
  element = children[0];

  if (potential_ == 1 && second) evaluate(inner);
  if (eval == kAlways || (eval == kFlag && potential_ == 1)) {
    evaluate(near_p);
    if (near_q != near_p) evaluate(near_q);
  }

  // The node-chain record on the edge: rewritten up to the new corner, a second record on.
  const int chain = chains_.find(a, b);
  if (chain != 0) {
    int key = chain, s, en, mid;
    read_ndchn(kByKey, key, s, en, mid);
    const int mid_s = second ? (s == p ? near_p : near_q) : 0;
    const int mid_e = second ? (s == p ? near_q : near_p) : 0;
    rewr_ndchn(chain, s, corner, mid_s);
    int next;
    nxt_nckey(next);
    writ_ndchn(next, corner, en, mid_e);
    split_ndchn_in_se(chain, chain, next);
    chains_.put(s, corner, chain);
    chains_.put(corner, en, next);
  }
}

}  // namespace

void split_quad_ele(int element, int type, std::array<std::int32_t, 2>& halves, int potential) {
  halves = {0, 0};
  if (!db().ele_table.in_use(element)) return;
  const Ele q = read_element(element);
  if (q.type != type || (type != 2 && type != 4) || q.n < (type == 2 ? 4 : 8)) return;
  const auto& v = q.nodes;
  del_ele(element);
  if (type == 2) {
    halves[0] = write_element(q, 1, {v[0], v[1], v[2]});
    halves[1] = write_element(q, 1, {v[2], v[3], v[0]});
    return;
  }
  const NodeData n1 = read_node(v[0]);
  const Pt d = polar_or_line({n1.x, n1.y}, node_pt(v[4]), 0.5f, 0.1f);
  const int dn = new_node(d, 0, 0, n1.sv, n1.vp, n1.vp_im);
  halves[0] = write_element(q, 3, {v[0], v[1], v[2], v[3], v[4], dn});
  halves[1] = write_element(q, 3, {v[4], v[5], v[6], v[7], v[0], dn});
  if (potential == 1) field_routines().node_vp_local(dn);
}

void bisect_ele_at_edge(int& element, int a, int b, std::array<std::int32_t, 2>& children,
                        std::array<std::int32_t, 3>& new_nodes, int draw, int potential) {
  Refiner r(draw, potential);
  r.index_chains();
  r.bisect_at_edge(element, a, b, children, new_nodes);
}

Status bisect_ele_list(std::span<const std::int32_t> elements, std::span<const std::int32_t> levels,
                       int count, int draw, int potential, std::vector<std::int32_t>& result,
                       std::vector<std::int32_t>& result_levels, int& result_count) {
  int status = 0;
  const auto n = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
      count, 0, static_cast<std::ptrdiff_t>(std::min(elements.size(), levels.size()))));
  Refiner r(draw, potential);
  status = r.pass(elements.first(n), levels.first(n), result, result_levels).code;
  result_count = static_cast<int>(result.size());
  return status;
}

Status refine_ele_list(std::vector<std::int32_t>& elements, std::vector<std::int32_t>& levels,
                       int& count, int /*work*/, int draw, int potential) {
  int status = 0;
  const auto n = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
      count, 0, static_cast<std::ptrdiff_t>(std::min(elements.size(), levels.size()))));
  if (n == 0) return status;
  Refiner r(draw, potential);
  std::vector<std::int32_t> list(elements.begin(),
                                 elements.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<std::int32_t> lv(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(n));
  std::vector<std::int32_t> result, result_levels;
  for (;;) {
    status = r.pass(list, lv, result, result_levels).code;
    if (status != 0) return status;
    status = swap_ele_diagonals(result, draw);
    if (status != 0) return status;
    status = collect_smooth_nodes(result, draw, kSmoothSweeps);
    if (status != 0) return status;
    list.clear();
    lv.clear();
    for (std::size_t i = 0; i < result.size(); ++i) {
      if (result_levels[i] <= 0) continue;
      list.push_back(result[i]);
      lv.push_back(result_levels[i]);
    }
    if (list.empty()) break;
  }
  elements = result;
  levels.assign(result.size(), 0);
  count = static_cast<int>(result.size());
  return status;
}

int refine_ele_list(std::vector<std::int32_t>& elements, std::vector<std::int32_t>& levels,
                    int draw) {
  int count = static_cast<int>(std::min(elements.size(), levels.size()));
  int status = 0;
  status = refine_ele_list(elements, levels, count, 0, draw, 0).code;
  return status;
}

std::string refine_limit_text() {
  std::string text;
  if (get_numel() > kElementGuard) {
    db_room(NUMEL, INT_MAX, text);
  } else if (get_numnd() > kNodeGuard) {
    db_room(NUMND, INT_MAX, text);
  } else if (get_numnc() > kChainGuard) {
    db_room(NUMNC, INT_MAX, text);
  } else if (db().db_counters[NUMSND] > kCellGuard) {
    db_room(NUMSND, INT_MAX, text);
  }
  return text;
}

}  // namespace quelm::model
