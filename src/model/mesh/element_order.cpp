/*
 * Converts a mesh between first-order elements (types 1 and 2, corners only) and second-order ones
 * (types 3 and 4, with a middle node on each edge), one superelement at a time. change_ele_order
 * picks the direction from the superelement's highest element type and calls def_higher_order_ele
 * or def_lower_order_ele; a 3 from either makes it restore the snapshot it took. The node chains
 * are then brought into line, and only after that are the collected middle nodes freed. After
 * raising, set_mid_node_bcond gives the middle nodes of the outer boundary their codes and
 * periodic partners.
 */
#include "model/mesh/element_order.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "base/messages.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "io/units/fortran_io.h"
#include "model/db/db_snapshots.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_order.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_loops.h"
#include "model/chains/ndchn_store.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/model_drawing.h"
#include "model/draw/winding_drawing.h"
#include "grf/view_state.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

// Repeats are expected, since a middle node turns up in the chain of its edge and in the elements
// on both sides. A repeat succeeds even when the list is full; false means that a new node found
// no room.
bool NodeRemovalList::add(std::int32_t node) {
  if (listed_.contains(node)) return true;
  if (size() >= kMaxNodes) return false;
  listed_.insert(node);
  nodes_.push_back(node);
  return true;
}

namespace {

// The key does not depend on direction, because neighbouring elements run along their common edge
// in opposite senses: (7, 3) and (3, 7) both give 3 in the upper 32 bits and 7 in the lower.
std::uint64_t edge_key(int a, int b) {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b));
  const auto hi = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

// The known middle nodes of the superelement's edges. An entry is free while a second element
// may still meet its edge and taken once that element has used it.
struct OrderEdgeTable {
  struct Entry {
    int mid = 0;
    bool taken = false;
  };
  std::unordered_map<std::uint64_t, Entry> entries;
};

struct OrderNodeData {
  int bc = 0, per = 0, sv = 0;
  float x = 0.0f, y = 0.0f, vp_re = 0.0f, vp_im = 0.0f;
};

OrderNodeData order_read_node(int key) {
  OrderNodeData n;
  read_nod_raw(kByKey, key, n.bc, n.per, n.sv, n.x, n.y, n.vp_re, n.vp_im);
  return n;
}

// The middle of the edge from a to b: at the mean radius and angle when the edge lies on an arc
// about the origin (an arc chain of the boundary, or in the polar system two nodes at nearly
// the same radius less than 0.7 pi apart), else the straight middle.
void edge_middle(const OrderNodeData& a, const OrderNodeData& b, bool on_arc_chain, float& x,
                 float& y) {
  // The straight middle stands unless the arc test below replaces it. For ends (1, 0) and (0, 1)
  // it is (0.5, 0.5), at radius 0.707, while the arc middle is (0.707, 0.707), at radius 1.
  x = (a.x + b.x) / 2.0f;
  y = (a.y + b.y) / 2.0f;
  float ra, rb;
  std::array<float, 2> phi{};
  cart_to_pol(a.x, a.y, ra, phi[0]);
  cart_to_pol(b.x, b.y, rb, phi[1]);
  // Two nodes on either side of the cut at pi, say at angles 3.1 and -3.1, would otherwise average
  // to angle 0, on the opposite side of the origin.
  unwrap_angles(phi);
  bool arc = on_arc_chain;
  if (control().coord_system == kCoordPolar) {
    const float tol = grf::view().draw_param.arc_tolerance;
    // The tolerance grows with the radius: with arc_tolerance 0.01 and radii 10 and 10.01, the
    // difference 0.01 is below 0.1 * 0.01 * 20.01 = 0.02001, so the edge counts as an arc.
    arc = arc || (std::fabs(ra - rb) < 0.1f * tol * (ra + rb) &&
                  std::fabs(phi[0] - phi[1]) < 2.1991148f);
  }
  if (arc) pol_to_cart((ra + rb) / 2.0f, (phi[0] + phi[1]) / 2.0f, x, y);
}

void node_limit_message(int count) {
  write_mess(io::fmt_string("(A,I5,A,I5,A)", " Change not possible, node number:", count + 10,
                            " larger than limit:", kMaxNodes, " "));
}

int corner_count(int type) { return (type == 2 || type == 4) ? 4 : 3; }

}  // namespace

// On entry `nchains` only serves as a test for work to do; it is then replaced by the number of
// chains read for `se`. The result is 3 at the node limit, with this superelement still unchanged,
// and 0 otherwise, also when there was nothing to convert.
int def_higher_order_ele(int se, std::vector<std::int32_t>& chains, int& nchains) {
  if (nchains == 0 || get_numnd() == 0) return 0;
  if (get_numnd() >= kMaxNodes) {
    write_mess(io::fmt_string("(A,I5,A,I5,A)", " Change not possible, node number",
                              get_numnd() + 10, "larger than limit", kMaxNodes, "  "));
    return 3;
  }
  int key = se;
  nchains = read_se_ndchn(kByKey, key, chains);
  if (nchains == 0 && !chains.empty()) nchains = static_cast<int>(chains.size());

  // The middle nodes the chains have already, and the edges along arc chains.
  OrderEdgeTable table;
  std::unordered_set<std::uint64_t> arc_edges;
  for (std::int32_t c : chains) {
    int chain = std::abs(c), start, end, mid;
    read_ndchn_sign(kByKey, chain, start, end, mid);
    // Negative node numbers at both ends mark an arc chain, which is why the chains are read with
    // their signs here. The sign has to come off before a number is used in an edge key.
    if (start < 0 && end < 0) arc_edges.insert(edge_key(-start, -end));
    // A neighbouring superelement converted earlier may have given this chain its middle node
    // already. Entered as free, it is adopted by the first element on the edge, so both
    // superelements share one node there.
    if (mid != 0) table.entries[edge_key(std::abs(start), std::abs(end))] = {std::abs(mid), false};
  }

  std::vector<std::int32_t> elements;
  key = se;
  get_se_ele(kByKey, key, elements);

  // The nodes the conversion needs, counted before anything changes.
  {
    std::unordered_set<std::uint64_t> counted;
    int needed = 0;
    for (std::int32_t e : elements) {
      int ek = e;
      EleNodes nodes{};
      const int n = read_ele_nd(kByKey, ek, nodes);
      int type = 0, sekey = 0;
      float r1, r2, m1, m2;
      read_ele_sign(kByKey, ek, type, sekey, r1, r2, m1, m2);
      // The count ends at the same element at which the conversion loop below stops.
      if (type > 2) break;
      const int corners = std::min(n, corner_count(type));
      for (int k = 0; k < corners; ++k) {
        const auto edge = edge_key(nodes[static_cast<std::size_t>(k)],
                                   nodes[static_cast<std::size_t>((k + 1) % corners)]);
        // An edge counts once however many elements share it: two triangles with one common edge
        // and no known middle nodes need 5 new nodes, not 6.
        if (!table.entries.contains(edge) && counted.insert(edge).second) ++needed;
      }
    }
    if (get_numnd() + needed > kMaxNodes) {
      node_limit_message(get_numnd() + needed);
      return 3;
    }
  }

  for (std::int32_t e : elements) {
    int ek = e, type = 0, sekey = 0;
    float r1, r2, m1, m2;
    read_ele_sign(kByKey, ek, type, sekey, r1, r2, m1, m2);
    if (type > 2) return 0;  // second order already: the conversion stops here
    EleNodes nodes{};
    const int corners = std::min(read_ele_nd(kByKey, ek, nodes), corner_count(type));
    std::vector<std::int32_t> list;
    for (int k = 0; k < corners; ++k) {
      const int a = nodes[static_cast<std::size_t>(k)];
      const int b = nodes[static_cast<std::size_t>((k + 1) % corners)];
      const std::uint64_t edge = edge_key(a, b);
      int mid = 0;
      auto found = table.entries.find(edge);
      // The second element on an edge takes over the node made by the first and closes the entry.
      // An element that meets a closed entry gets a new node of its own, which then replaces the
      // entry.
      if (found != table.entries.end() && !found->second.taken) {
        mid = found->second.mid;
        found->second.taken = true;
        add_el_to_nd(mid, e);
      } else {
        const OrderNodeData na = order_read_node(a), nb = order_read_node(b);
        float x, y;
        edge_middle(na, nb, arc_edges.contains(edge), x, y);
        // Only equal end codes up to 2 pass to the middle node, together with the mean potential:
        // two ends of code 1 at 0.2 and 0.4 give code 1 and 0.3. Ends of codes 1 and 2 give code 0
        // and potential 0. Higher codes are periodic and need a partner, which set_mid_node_bcond
        // finds later.
        const bool same_code = na.bc == nb.bc && na.bc <= 2;
        nxt_nkey(mid);
        writ_nod(mid, kCoordCartesian, same_code ? na.bc : 0, 0, 0, x, y,
                 same_code ? (na.vp_re + nb.vp_re) / 2.0f : 0.0f,
                 same_code ? (na.vp_im + nb.vp_im) / 2.0f : 0.0f);
        add_el_to_nd(mid, e);
        table.entries[edge] = {mid, false};
      }
      // Corners and middle nodes alternate, starting with a corner: a triangle 1, 2, 3 becomes 1,
      // m12, 2, m23, 3, m31. The lowering relies on this order to tell them apart.
      list.push_back(a);
      list.push_back(mid);
    }
    writ_ele_nd(e, list);
    rewr_ele(e, type + 2, sekey, r1, r2, m1, m2);
  }

  // The chains take the middle nodes of their edges.
  for (std::int32_t c : chains) {
    int chain = std::abs(c), start, end, mid;
    read_ndchn_sign(kByKey, chain, start, end, mid);
    auto found = table.entries.find(edge_key(std::abs(start), std::abs(end)));
    // `start` and `end` go back with the signs they were read with, so an arc chain stays marked
    // as one.
    if (found != table.entries.end()) rewr_ndchn(chain, start, end, found->second.mid);
  }
  control().elem_order_flag = 2;
  grf::g_flush();
  return 0;
}

// Strips the middle nodes from the chains and elements of `se` and only collects them in
// `removed`; they must stay in the model for now, because neighbouring superelements may still use
// them. A 3 can come after part of the superelement has changed, so the caller has to restore the
// model.
int def_lower_order_ele(int se, std::vector<std::int32_t>& chains, int& nchains,
                        NodeRemovalList& removed) {
  int key = se;
  nchains = read_se_ndchn(kByKey, key, chains);
  if (nchains == 0 && !chains.empty()) nchains = static_cast<int>(chains.size());
  for (std::int32_t c : chains) {
    int chain = std::abs(c), start, end, mid;
    read_ndchn_sign(kByKey, chain, start, end, mid);
    if (mid == 0) continue;
    if (!removed.add(std::abs(mid))) return 3;
    rewr_ndchn(chain, start, end, 0);
  }
  std::vector<std::int32_t> elements;
  key = se;
  get_se_ele(kByKey, key, elements);
  for (std::int32_t e : elements) {
    int ek = e, type = 0, sekey = 0;
    float r1, r2, m1, m2;
    read_ele_sign(kByKey, ek, type, sekey, r1, r2, m1, m2);
    if (type != 3 && type != 4) continue;
    EleNodes nodes{};
    const int n = read_ele_nd(kByKey, ek, nodes);
    std::vector<std::int32_t> corners;
    for (int k = 0; k < n; ++k) {
      const int node = nodes[static_cast<std::size_t>(k)];
      // Counted from 0, even positions hold corners and odd ones middle nodes.
      if (k % 2 == 0) {
        corners.push_back(node);
      } else if (!removed.add(node)) {
        return 3;
      }
    }
    // The element is replaced under a new key, so its links to the superelement and to its corner
    // nodes are made again. The loop runs over its own copy of the element list, which these
    // changes do not touch.
    del_ele(e);
    int fresh;
    nxt_ekey(fresh);
    writ_ele(fresh, type - 2, sekey, r1, r2, m1, m2);
    writ_ele_nd(fresh, corners);
    add_el_to_se(se, fresh);
    for (std::int32_t c : corners) add_el_to_nd(c, fresh);
  }
  control().elem_order_flag = 1;
  return 0;
}

void change_ele_order() {
  if (get_numse() == 0) {
    write_mess(" Generate mesh first, there is no mesh ");
    return;
  }
  ControlState& control = quelm::control();
  get_mesh_order();
  if (control.elem_order_flag == 3) {
    write_mess(" Mixed elements, change not possible, delete all ");
    return;
  }
  const int saved_coord = control.coord_system;
  // edge_middle reads this setting, so while the conversion runs from here only the arc chains put
  // a middle node on an arc. The guard below brings the setting back on every way out.
  if (saved_coord == kCoordPolar) control.coord_system = kCoordCartesian;
  struct Restore {
    ControlState& c;
    int coord;
    ~Restore() { c.coord_system = coord; }
  } restore{control, saved_coord};
  // A conversion that stops at the node limit puts the model back from this copy.
  model::db_snapshots().save_tmp();

  NodeRemovalList removed;
  bool lowered = false;
  std::vector<std::int32_t> chains, elements;
  const int count = get_numse();
  for (int i = 0; i < count; ++i) {
    int se = 0;
    set_septr(i == 0 ? kFirstRecord : kNextRecord, se);
    if (se == 0) break;
    int key = se;
    get_se_ele(kByKey, key, elements);
    int highest = 0;
    for (std::int32_t e : elements) {
      int ek = e, type = 0, sekey = 0;
      float r1, r2, m1, m2;
      read_ele_sign(kByKey, ek, type, sekey, r1, r2, m1, m2);
      highest = std::max(highest, type);
    }
    if (control.elem_order_flag == 3) {
      write_mess(" Mixed elements with order 1 and 2 ");
      return;
    }
    // Any nonzero number will do here; the conversion routines replace it with the superelement's
    // own count.
    int nchains = get_numnc();
    // A single second-order element is enough to have the whole superelement lowered.
    if (highest > 2) {
      write_mess(" Change element order from 2 to 1 ");
      control.elem_order_flag = 1;
      if (def_lower_order_ele(se, chains, nchains, removed) == 3) {
        model::db_snapshots().rest_tmp();
        return;
      }
      lowered = true;
    } else {
      write_mess(" Change element order from 1 to 2 ");
      if (def_higher_order_ele(se, chains, nchains) == 3) {
        model::db_snapshots().rest_tmp();
        return;
      }
    }
  }

  // The node chains follow the elements.
  const grf::ViewState& view = grf::view();
  const int chain_colour = view.background_colour == 7 ? 8 : view.colours[grf::kColourNodeChains - 1];
  const int nc = get_numnc();
  for (int i = 0; i < nc; ++i) {
    int chain = 0, start, end, mid;
    read_ndchn_sign(i == 0 ? kFirstRecord : kNextRecord, chain, start, end, mid);
    if (chain <= 0) break;
    // The flag holds the direction of the last conversion. Chains on superelement boundaries
    // mostly agree with it by now, so this mainly reaches the chains that no conversion has
    // touched.
    if (mid != 0 && control.elem_order_flag == 1) {
      rewr_ndchn(chain, start, end, 0);
      removed.add(std::abs(mid));
    } else if (mid == 0 && control.elem_order_flag == 2) {
      const int made = ndchn_mid_node(start, end);
      if (made != 0) {
        rewr_ndchn(chain, start, end, made);
        model::draw_node(2, made, chain_colour);
      }
    }
  }

  // All superelements and chains have let go of these nodes by now. Each is painted over in the
  // background colour before it is freed, while its coordinates can still be read.
  for (std::int32_t node : removed.nodes()) {
    float x, y;
    if (!node_xy(node, x, y)) continue;
    model::draw_node(2, node, view.background_colour);
    free_nod(node);
  }
  grf::g_flush();
  if (lowered) {
    model::redraw_pictures();
    model::draw_nodes_marked();
    model::draw_mesh();
  } else {
    set_mid_node_bcond();
  }
}

// Finds the closed loop of chains round the outside and sets the middle node of each of its chains
// from the chain's end nodes: a plain code is copied, a periodic one leads to a pairing with the
// middle node of the partner chain. Without a loop nothing changes.
void set_mid_node_bcond() {
  // The chain start node farthest from the origin lies on the outer boundary.
  const int nc = get_numnc();
  int far = 0;
  // Starting below zero lets even a node at the origin, with squared distance 0, be chosen.
  float farthest = -1.0f;
  for (int i = 0; i < nc; ++i) {
    int chain = 0, start, end, mid;
    read_ndchn(i == 0 ? kFirstRecord : kNextRecord, chain, start, end, mid);
    float x, y;
    node_xy(start, x, y);
    if (x * x + y * y > farthest) {
      farthest = x * x + y * y;
      far = start;
    }
  }
  if (far == 0) return;
  std::vector<std::int32_t> loop;
  int node = far;
  if (find_ndchn_loop(0.0f, 0.0f, node, loop) != kLoopFound) return;
  // The loop finder leaves out the chain it started with; it belongs to the boundary too. It
  // joins the two nodes that the listed chains reach only once.
  if (!loop.empty()) {
    // Counts how often the listed chains touch each node. With 1-2, 2-3 and 3-4 listed, nodes 1
    // and 4 are reached once, so the chain between 4 and 1 is looked up, in either direction, and
    // added. A list that is already closed has no odd node and stays as it is.
    std::unordered_map<int, int> reached;
    for (std::int32_t c : loop) {
      int chain = std::abs(c), start, end, mid;
      read_ndchn(kByKey, chain, start, end, mid);
      ++reached[start];
      ++reached[end];
    }
    std::vector<int> ends;
    for (const auto& [n, times] : reached)
      if (times % 2 == 1) ends.push_back(n);
    if (ends.size() == 2) {
      for (int i = 0; i < nc; ++i) {
        int c = 0, s, e, m;
        read_ndchn(i == 0 ? kFirstRecord : kNextRecord, c, s, e, m);
        if ((s == ends[0] && e == ends[1]) || (s == ends[1] && e == ends[0])) {
          loop.insert(loop.begin(), c);
          break;
        }
      }
    }
  }
  for (std::int32_t c : loop) model::draw_ndchn_ends(2, std::abs(c), 1);

  struct Chain {
    int key, start, end, mid;
  };
  std::vector<Chain> chains;
  for (std::int32_t c : loop) {
    Chain ch{std::abs(c), 0, 0, 0};
    read_ndchn(kByKey, ch.key, ch.start, ch.end, ch.mid);
    ch.mid = std::abs(ch.mid);
    chains.push_back(ch);
  }
  std::unordered_set<int> paired;
  for (const Chain& ch : chains) {
    if (ch.mid == 0) continue;
    int bc, per, sv;
    float x, y, v1, v2;
    int start = ch.start;
    read_nod_raw(kByKey, start, bc, per, sv, x, y, v1, v2);
    if (bc <= 2) {
      int mid = ch.mid, mbc, mper, msv;
      float mx, my, mv1, mv2;
      read_nod_raw(kByKey, mid, mbc, mper, msv, mx, my, mv1, mv2);
      // Only the code changes. The partner number is written back as read, so a pairing made
      // earlier in this loop survives when the partner chain comes up with a plain code at its
      // start node.
      rewr_nod(mid, kCoordCartesian, bc, mper, msv, mx, my, mv1, mv2);
      continue;
    }
    // Periodic: the partner chain runs between the periodic partners of the end nodes.
    if (paired.contains(ch.key)) continue;
    int end = ch.end, ebc, eper, esv;
    float ex, ey, ev1, ev2;
    read_nod_raw(kByKey, end, ebc, eper, esv, ex, ey, ev1, ev2);
    const int pa = std::abs(per), pb = std::abs(eper);
    for (const Chain& other : chains) {
      if (other.key == ch.key || other.mid == 0 || paired.contains(other.key)) continue;
      // The partner chain may run either way: if the ends 5 and 6 have the partners 15 and 16,
      // both 15-16 and 16-15 match.
      const bool matches = (other.start == pa && other.end == pb) ||
                           (other.start == pb && other.end == pa);
      if (!matches) continue;
      int first = ch.mid, second = other.mid, fbc, fper, fsv, sbc, sper, ssv;
      float fx, fy, f1, f2, sx, sy, s1, s2;
      read_nod_raw(kByKey, first, fbc, fper, fsv, fx, fy, f1, f2);
      // The two middle nodes point at each other, but only the one whose chain comes first here
      // carries the periodic code; the other gets code 0.
      rewr_nod(first, kCoordCartesian, bc, second, fsv, fx, fy, f1, f2);
      read_nod_raw(kByKey, second, sbc, sper, ssv, sx, sy, s1, s2);
      rewr_nod(second, kCoordCartesian, 0, first, ssv, sx, sy, s1, s2);
      // Both chains are marked, since a second pairing from the partner's side would swap the
      // roles of the two nodes.
      paired.insert(ch.key);
      paired.insert(other.key);
      break;
    }
  }
}

}  // namespace quelm::model
