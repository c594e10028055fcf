// Stand-in for the model database's element refinement until its owner builds it: the
// conforming longest-edge bisection of first-order meshes. Second-order elements are refused
// (status 65) before anything changes, and a boundary edge with periodic partners stops the
// refinement with status 64 once the pass is done (the partner edge is not followed).
#include "model/ele_refine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <unordered_map>

#include "app/mask_front.h"
#include "model/coord_helpers.h"
#include "model/db_elements.h"
#include "model/db_node_chains.h"
#include "model/db_nodes.h"
#include "model/db_relations.h"
#include "model/db_superelements.h"
#include "model/mesh_improvement.h"
#include "model/model_db.h"
#include "ui/model_drawing.h"

namespace quelm::model {

namespace {
// Both guards are tested before each bisection. A step adds at most one node and one element net,
// or two elements when a quadrilateral across the edge is cut first, so a step begun at the guard
// overshoots it by no more than that.
constexpr int kElementGuard = 69950;
constexpr int kNodeGuard = 79950;

// A node already placed on an edge by the bisection of the element across; 0 means the edge is
// still whole.
struct Pending {
  int a = 0;
  bool set() const { return a != 0; }
};

// Work item of the stack. Edge k runs from node k to node (k + 1) % 3. At most one pending node is
// set: a listed element starts with none, a child inherits one, a neighbour receives one.
struct Entry {
  int ele = 0;
  std::array<Pending, 3> pending{};  // by the element's own edge number (0-based)
  int level = 0;
};

// The two elements at an edge run it in opposite directions, so the key ignores direction: (7, 3)
// and (3, 7) both put 3 in the upper half and 7 in the lower.
std::uint64_t edge_key(int a, int b) {
  const auto lo = static_cast<std::uint64_t>(std::min(a, b)),
             hi = static_cast<std::uint64_t>(std::max(a, b));
  return (lo << 32) | hi;
}

// State of one pass, indexed directly by element or node key. Children can be bisected again
// within the pass, so `made_list` also names elements that are gone; `made` tells which still
// stand.
struct Pass {
  std::vector<char> waiting;        // by element key: still to be bisected for itself
  std::vector<std::int32_t> level;  // by element key
  std::vector<char> made;           // by element key: made in this pass and still there
  std::vector<std::int32_t> made_list, made_level;
  std::vector<std::int8_t> chain_mark;  // by node key: -1 arc, 1 straight chain node, 0 none
  std::vector<std::int32_t> periodic;   // by node key: periodic partner of a chain node
  std::unordered_map<std::uint64_t, int> chain_of_edge;
  std::vector<Entry> stack;
  int draw = 0;
  int status = 0;

  Pass()
      : waiting(static_cast<std::size_t>(kMaxElements) + 1, 0),
        level(static_cast<std::size_t>(kMaxElements) + 1, 0),
        made(static_cast<std::size_t>(kMaxElements) + 1, 0),
        chain_mark(static_cast<std::size_t>(kMaxNodes) + 1, 0),
        periodic(static_cast<std::size_t>(kMaxNodes) + 1, 0) {}
};

struct Ele {
  int type = 0, se = 0;
  float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
  EleNodes nodes{};
  int count = 0;
};

Ele read_element(int e) {
  Ele el;
  int key = e;
  read_ele_sign(2, key, el.type, el.se, el.r1, el.r2, el.m1, el.m2);
  key = e;
  el.count = read_ele_nd(2, key, el.nodes);
  return el;
}

// The element keeps the sign of the superelement key, while the superelement's list is reached by
// the absolute value; 0 means no superelement to enter it in.
int write_element(const Ele& like, int type, std::initializer_list<int> nodes, int draw) {
  int key;
  nxt_ekey(key);
  writ_ele(key, type, like.se, like.r1, like.r2, like.m1, like.m2);
  const std::vector<std::int32_t> list(nodes.begin(), nodes.end());
  writ_ele_nd(key, list);
  if (like.se != 0) add_el_to_se(std::abs(like.se), key);
  for (int n : nodes) add_el_to_nd(n, key);
  if (draw == 1) ui::draw_ele_fill_se(2, key);
  return key;
}

std::array<float, 2> xy_of(int node) {
  float x = 0.0f, y = 0.0f;
  node_xy(node, x, y);
  return {x, y};
}

// A four-node quadrilateral becomes the triangles (1, 2, 3) and (3, 4, 1).
std::array<int, 2> split_quad(Pass& pass, int e, int level) {
  // Read before the deletion, because both halves copy its data. Nodes 10, 11, 12, 13 give (10,
  // 11, 12) and (12, 13, 10), which keep the sense of rotation that bisect_top needs to find a
  // shared edge.
  const Ele q = read_element(e);
  del_ele(e);
  pass.made[static_cast<std::size_t>(e)] = 0;
  const int h1 = write_element(q, 1, {q.nodes[0], q.nodes[1], q.nodes[2]}, pass.draw);
  const int h2 = write_element(q, 1, {q.nodes[2], q.nodes[3], q.nodes[0]}, pass.draw);
  for (int h : {h1, h2}) pass.level[static_cast<std::size_t>(h)] = level;
  return {h1, h2};
}

// The new node in the middle of P-Q: on the arc about the origin when both are arc nodes.
std::array<float, 2> middle(Pass& pass, int p, int q) {
  const auto a = xy_of(p), b = xy_of(q);
  // The marks belong to nodes, not edges, so an edge joining two arcs of radii 0.05 and 0.06 is
  // halved in polar form too, at radius 0.055.
  if (pass.chain_mark[static_cast<std::size_t>(p)] == -1 &&
      pass.chain_mark[static_cast<std::size_t>(q)] == -1) {
    float r1, f1, r2, f2;
    cart_to_pol(a[0], a[1], r1, f1);
    cart_to_pol(b[0], b[1], r2, f2);
    std::array<float, 2> angles{f1, f2};
    // Without this, angles 0.1 and 6.2 would average to 3.15, on the far side of the circle;
    // unwrapped, 0.1 becomes 6.383 and the mean is 6.292.
    unwrap_angles(angles);
    float x, y;
    pol_to_cart(0.5f * (r1 + r2), 0.5f * (angles[0] + angles[1]), x, y);
    return {x, y};
  }
  return {0.5f * (a[0] + b[0]), 0.5f * (a[1] + b[1])};
}

// Code and start potential of the new node of edge P-Q (`inner`: an element lies across).
void new_condition(Pass& pass, int p, int q, bool inner, int& code, float& vp) {
  const NodTable& t = db().nod_table;
  const int cp = t.bc[static_cast<std::size_t>(p)], cq = t.bc[static_cast<std::size_t>(q)];
  const float vpp = t.vp_re[static_cast<std::size_t>(p)],
              vpq = t.vp_re[static_cast<std::size_t>(q)];
  code = 0;
  vp = 0.0f;
  // Across an inner edge a code survives only when both ends carry 1 or both carry 2; every other
  // pair gives code 0.
  if (inner) {
    if (cp == 1 && cq == 1) code = 1;
    if (cp == 2 && cq == 2) {
      code = 2;
      vp = vpp;
    }
    return;
  }
  // A periodic status is only recorded here; the bisection goes on.
  const bool paired = pass.periodic[static_cast<std::size_t>(p)] != 0 &&
                      pass.periodic[static_cast<std::size_t>(q)] != 0;
  if (cp == 0 || cq == 0) {
    if (paired) pass.status = kRefinePeriodic;
  } else if (cp == 1 && cq == 1) {
    code = 1;
  } else if (cp == cq && (cp == 3 || cp == 4)) {
    code = cp;
    pass.status = kRefinePeriodic;
  } else {
    // Remaining pairs of nonzero codes, such as 1 with 2, become 2 with the mean potential: 0 and
    // 0.004 give 0.002.
    code = 2;
    vp = 0.5f * (vpp + vpq);
  }
}

// Replaces the chain on edge P-Q, if there is one, by two that meet at M. The halves follow the
// chain's own direction and keep its sign: a chain from -12 to -15 split at 40 becomes (-12, -40)
// and (-40, -15).
void split_chain(Pass& pass, int p, int q, int m) {
  if (pass.chain_mark[static_cast<std::size_t>(p)] == 0 ||
      pass.chain_mark[static_cast<std::size_t>(q)] == 0)
    return;
  const auto it = pass.chain_of_edge.find(edge_key(p, q));
  if (it == pass.chain_of_edge.end()) return;
  const int old = it->second;
  pass.chain_of_edge.erase(it);
  if (!db().ndchn_table.in_use(old)) return;
  int key = old, start, end, mid;
  read_ndchn_sign(2, key, start, end, mid);
  const bool arc = start < 0 && end < 0;
  const int s = std::abs(start), e = std::abs(end), sign = arc ? -1 : 1;
  int c1, c2;
  nxt_nckey(c1);
  writ_ndchn(c1, sign * s, sign * m, 0);
  nxt_nckey(c2);
  writ_ndchn(c2, sign * m, sign * e, 0);
  // The map and the mark of M are kept current so that a later bisection of P-M or M-Q in this
  // pass finds its chain and, on an arc, stays on the arc.
  pass.chain_of_edge[edge_key(s, m)] = c1;
  pass.chain_of_edge[edge_key(m, e)] = c2;
  const std::array<std::int32_t, 2> halves{c1, c2};
  replace_ndchn_in_se(old, halves);
  pass.chain_mark[static_cast<std::size_t>(m)] = static_cast<std::int8_t>(arc ? -1 : 1);
}

// Bisects the element on top of the stack at its longest edge.
void bisect_top(Pass& pass) {
  // Copied, not referenced: the entry is popped and the stack may reallocate on the pushes below,
  // while the level and pending nodes are still read.
  Entry top = pass.stack.back();
  const int e = top.ele;
  Ele el = read_element(e);
  if (el.type != 1) {
    pass.status = kRefineNoSide;
    pass.stack.pop_back();
    return;
  }
  const int c[3] = {el.nodes[0], el.nodes[1], el.nodes[2]};
  int longest = 0;
  float best = -1.0f;
  for (int k = 0; k < 3; ++k) {
    const float len = calc_seg_length(xy_of(c[k]), xy_of(c[(k + 1) % 3]));
    // The strict comparison lets the first of equally long edges win.
    if (len > best) {
      best = len;
      longest = k;
    }
  }
  const int p = c[longest], q = c[(longest + 1) % 3], r3 = c[(longest + 2) % 3];

  int m;
  int neighbour = 0, n_edge = 0, n_level = 0;
  // The longest edge was already split from the other side: its node is reused, and there is no
  // neighbour to inform and no chain to split.
  if (top.pending[static_cast<std::size_t>(longest)].set()) {
    m = top.pending[static_cast<std::size_t>(longest)].a;
  } else {
    neighbour = get_ele_nbr(e, p, q);
    int code;
    float vp;
    new_condition(pass, p, q, neighbour != 0, code, vp);
    const auto at = middle(pass, p, q);
    int bc, per, word;
    float qx, qy, vr, vi;
    int qk = q;
    read_nod_raw(2, qk, bc, per, word, qx, qy, vr, vi);
    nxt_nkey(m);
    writ_nod(m, 0, code, 0, word, at[0], at[1], vp, 0.0f);

    if (neighbour != 0) {
      int ntype = db().ele_table.type[static_cast<std::size_t>(neighbour)];
      // A neighbour that is itself waiting is bisected now with its own level and leaves the list.
      // One that is merely drawn in gets 0, so its children come back with -1 and stay out of the
      // next pass.
      n_level = pass.waiting[static_cast<std::size_t>(neighbour)]
                    ? pass.level[static_cast<std::size_t>(neighbour)]
                    : 0;
      pass.waiting[static_cast<std::size_t>(neighbour)] = 0;
      // Only triangles can be bisected, so a quadrilateral is cut first; its key is then gone, and
      // the half holding the shared edge takes its place.
      if (ntype == 2) {
        const auto halves = split_quad(pass, neighbour, n_level);
        neighbour = 0;
        for (int h : halves) {
          EleNodes hn{};
          int hk = h;
          read_ele_nd(2, hk, hn);
          for (int k = 0; k < 3; ++k) {
            if (hn[static_cast<std::size_t>(k)] == q &&
                hn[static_cast<std::size_t>((k + 1) % 3)] == p) {
              neighbour = h;
              n_edge = k;
            }
          }
        }
      } else if (ntype == 1) {
        EleNodes nn{};
        int nk = neighbour;
        read_ele_nd(2, nk, nn);
        int found = -1;
        for (int k = 0; k < 3; ++k) {
          // The neighbour runs the shared edge backwards, from Q to P: when (5, 8, 9) is split on
          // 5-8, a neighbour (8, 5, 3) matches at k = 0.
          if (nn[static_cast<std::size_t>(k)] == q &&
              nn[static_cast<std::size_t>((k + 1) % 3)] == p)
            found = k;
        }
        if (found < 0) {
          neighbour = 0;
        } else {
          n_edge = found;
        }
      } else {
        pass.status = kRefineNoSide;
        neighbour = 0;
      }
    }
    split_chain(pass, p, q, m);
  }

  // E becomes its two children.
  del_ele(e);
  // Cleared before the children are written: should one of them receive the freed key, clearing
  // later would wipe its marks.
  pass.level[static_cast<std::size_t>(e)] = 0;
  pass.made[static_cast<std::size_t>(e)] = 0;
  // Both children keep the sense of rotation and end in the opposite node. This fixes their edge
  // numbers: the uncut edge of the parent is edge 2 (r3 to P) in the first and edge 1 (Q to r3) in
  // the second.
  const int c1 = write_element(el, 1, {p, m, r3}, 0);
  const int c2 = write_element(el, 1, {m, q, r3}, 0);
  for (int child : {c1, c2}) {
    pass.level[static_cast<std::size_t>(child)] = top.level;
    pass.made[static_cast<std::size_t>(child)] = 1;
    pass.made_list.push_back(child);
    pass.made_level.push_back(top.level);
  }

  // A pending node on an uncut edge passes to the child that holds that edge; with longest = 1,
  // `before` is edge 0 and `after` edge 2. A child without a pending node is finished and is not
  // pushed.
  const Pending before = top.pending[static_cast<std::size_t>((longest + 2) % 3)];
  const Pending after = top.pending[static_cast<std::size_t>((longest + 1) % 3)];
  pass.stack.pop_back();
  if (before.set()) {
    Entry next;
    next.ele = c1;
    next.pending[2] = before;
    next.level = top.level;
    pass.stack.push_back(next);
  }
  if (pass.draw == 1) ui::draw_ele_fill_se(2, c1);
  if (after.set()) {
    Entry next;
    next.ele = c2;
    next.pending[1] = after;
    next.level = top.level;
    pass.stack.push_back(next);
  }
  if (pass.draw == 1) ui::draw_ele_fill_se(2, c2);
  // Pushed last, so bisected first. It contains the edge just split, so its own longest edge is at
  // least as long, and the spread moves towards longer edges.
  if (neighbour != 0) {
    Entry next;
    next.ele = neighbour;
    next.pending[static_cast<std::size_t>(n_edge)].a = m;
    next.level = n_level;
    pass.stack.push_back(next);
  }
}

// One pass over the list; the elements made come back with their levels less one.
int bisect_ele_list(const std::vector<std::int32_t>& elements,
                    const std::vector<std::int32_t>& levels, int draw,
                    std::vector<std::int32_t>& out, std::vector<std::int32_t>& out_levels) {
  Pass pass;
  pass.draw = draw;
  std::vector<std::int32_t> work, work_level;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const int e = elements[i];
    const int lv = i < levels.size() ? levels[i] : 0;
    if (!db().ele_table.in_use(e)) continue;
    const int type = db().ele_table.type[static_cast<std::size_t>(e)];
    std::vector<int> parts;
    if (type == 2) {
      // Both halves take the quadrilateral's level and are each bisected at least once, so level 1
      // leaves four triangles or more.
      const auto halves = split_quad(pass, e, lv);
      parts.assign(halves.begin(), halves.end());
    } else {
      parts.push_back(e);
    }
    for (int part : parts) {
      work.push_back(part);
      work_level.push_back(lv);
      pass.waiting[static_cast<std::size_t>(part)] = 1;
      pass.level[static_cast<std::size_t>(part)] = lv;
    }
  }

  // Chain nodes: arc nodes, straight chain nodes, periodic partners; slim-element couplings at
  // chain ends are undone.
  NodTable& nodes = db().nod_table;
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    const int links[2] = {t.ncnod1[u], t.ncnod2[u]};
    pass.chain_of_edge[edge_key(std::abs(links[0]), std::abs(links[1]))] = k;
    for (int link : links) {
      const int n = std::abs(link);
      auto& mark = pass.chain_mark[static_cast<std::size_t>(n)];
      // An arc mark overrides a straight one whatever the order of the chains, so a node where
      // both kinds meet counts as an arc node.
      if (link < 0) {
        mark = -1;
      } else if (mark == 0) {
        mark = 1;
      }
      const auto un = static_cast<std::size_t>(n);
      if (nodes.per_nd[un] < 0) {
        nodes.per_nd[un] = 0;
        nodes.bc[un] = 0;
        nodes.vp_re[un] = nodes.vp_im[un] = 0.0f;
      } else if (nodes.bc[un] >= 3 && nodes.per_nd[un] > 0) {
        const int partner = nodes.per_nd[un];
        pass.periodic[un] = partner;
        if (partner <= kMaxNodes) pass.periodic[static_cast<std::size_t>(partner)] = n;
      }
    }
  }

  for (std::size_t i = 0; i < work.size(); ++i) {
    const int e = work[i];
    // An element already bisected as a neighbour is skipped here, since its key no longer stands
    // for it; a triangle listed twice is likewise bisected once.
    if (!pass.waiting[static_cast<std::size_t>(e)]) continue;
    pass.waiting[static_cast<std::size_t>(e)] = 0;
    Entry first;
    first.ele = e;
    first.level = work_level[i];
    pass.stack.push_back(first);
    while (!pass.stack.empty()) {
      if (get_numel() > kElementGuard) {
        write_mess(" Maximum number of elements reached!");
        return kRefineLimit;
      }
      if (get_numnd() > kNodeGuard) {
        write_mess(" Maximum number of nodes reached!");
        return kRefineLimit;
      }
      bisect_top(pass);
    }
  }

  out.clear();
  out_levels.clear();
  std::vector<char> taken(static_cast<std::size_t>(kMaxElements) + 1, 0);
  // Drops children that were bisected further and keeps a key from being returned twice. An
  // element listed with level 3 yields children of level 2.
  for (std::size_t i = 0; i < pass.made_list.size(); ++i) {
    const int e = pass.made_list[i];
    const auto u = static_cast<std::size_t>(e);
    if (!pass.made[u] || taken[u]) continue;
    taken[u] = 1;
    out.push_back(e);
    out_levels.push_back(pass.level[u] - 1);
  }
  return pass.status;
}
}  // namespace

int refine_ele_list(std::vector<std::int32_t>& elements, std::vector<std::int32_t>& levels,
                    int draw) {
  // Second-order elements are not handled: refused before anything changes.
  for (std::int32_t e : elements) {
    if (db().ele_table.in_use(e) && db().ele_table.type[static_cast<std::size_t>(e)] > 2) {
      return kRefineNoSide;
    }
  }
  std::vector<std::int32_t> made, made_levels;
  // A level of 2 gives children of level 1, which form the next list; their children have level 0
  // and end the loop. An empty list returns 0 at once.
  while (!elements.empty()) {
    const int status = bisect_ele_list(elements, levels, draw, made, made_levels);
    // A status recorded during the pass also ends the work here, before the swap and smoothing,
    // with the caller's lists still holding the input of that pass.
    if (status != 0) return status;
    if (int s = swap_ele_diagonals(made, draw); s != 0) return s;
    if (int s = collect_smooth_nodes(made, draw, 4); s != 0) return s;
    std::vector<std::int32_t> next, next_levels;
    for (std::size_t i = 0; i < made.size(); ++i) {
      if (made_levels[i] > 0) {
        next.push_back(made[i]);
        next_levels.push_back(made_levels[i]);
      }
    }
    if (next.empty()) {
      elements = made;
      levels.assign(made.size(), 0);
      return 0;
    }
    elements = std::move(next);
    levels = std::move(next_levels);
  }
  return 0;
}

}  // namespace quelm::model
