/*
 * Sets conditions on model nodes by writing the code, partner link and given values of the shared
 * node table and redrawing the node markers as it goes. The two script entry points snap their
 * points to chain nodes, then either walk the chains between them or take a stretch of the
 * boundary loop, and they check everything before the first write. The two list setters handle a
 * node in a fixed order: erase the marker, undo the old pairing, write the new condition, draw the
 * new marker. That order matters because the erasing step reads the code still stored in the
 * table.
 */
#include "model/chains/ndchn_conditions.h"

#include <cmath>
#include <cstdlib>
#include <span>

#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/polygon_tests.h"
#include "model/regions/boundary_conditions.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"
#include "base/numbers.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace {
// Bounds the chain walk, which only refuses to step straight back and could otherwise circle in a
// closed loop of chains for ever.
constexpr int kMaxPathSteps = 10000;

// The sign of the code is dropped, so 8 and -8 share a marker; codes beyond 9 fall back to marker
// 1, the one for code 0.
int marker_of(int code) {
  static constexpr int kMarkers[10] = {1, 4, 5, 3, 2, 2, 3, 7, 3, 3};
  const int k = std::abs(code);
  return k <= 9 ? kMarkers[k] : 1;
}

NodTable& nodes() { return db().nod_table; }
std::size_t ix(int node) { return static_cast<std::size_t>(node); }

// The marker of a condition kind; conditions set are marked in the boundary-condition colour
// (`bcond_colour`, the one the condition drawing shows them in), erased in the background.
void draw_marker(int node, int colour, int code) {
  const NodTable& t = nodes();
  model::draw_symbol(t.x[ix(node)], t.y[ix(node)], colour, marker_of(code));
}

// Redraws the symbol that belongs to the code stored now, so it has to run before that code is
// overwritten; afterwards a different symbol would be painted and the old one would stay on the
// screen.
void erase_marker(int node) {
  draw_marker(node, grf::view().background_colour, nodes().bc[ix(node)]);
}

// A given value in the r-z system is divided by the node's radius (0 on the axis).
void given_values(int node, float re, float im, float& vr, float& vi) {
  vr = re;
  vi = im;
  if (control().coord_system != kCoordRz) return;
  const float r = nodes().x[ix(node)];
  vr = r == 0.0f ? 0.0f : re / r;
  vi = r == 0.0f ? 0.0f : im / r;
}

// Undoes the old pairing of the node: a periodic partner (unless `keep_fixed` and its code is
// +-8 or +-9) loses code and link; a slim-element coupling of the node itself is removed with
// its values.
void unlink(int node, bool keep_fixed) {
  NodTable& t = nodes();
  const int p = t.per_nd[ix(node)];
  if (p > 0) {
    // A link to a deleted node leaves nothing to undo on the other side; the node's own link is
    // left for the caller's write.
    if (!t.in_use(p)) return;
    const int pc = t.bc[ix(p)];
    // The partner keeps its code and its link back in this case; only the listed node is rewritten
    // afterwards.
    if (keep_fixed && (std::abs(pc) == 8 || std::abs(pc) == 9)) return;
    erase_marker(p);
    t.per_nd[ix(p)] = 0;
    t.bc[ix(p)] = 0;
  } else if (p < 0) {
    // A negative link marks a coupling held by the node itself, so no other node is touched here.
    erase_marker(node);
    t.per_nd[ix(node)] = 0;
    t.bc[ix(node)] = 0;
    t.vp_re[ix(node)] = t.vp_im[ix(node)] = 0.0f;
    t.vp_prev[ix(node)] = 0.0f;
  }
}

// The common write of both list routines for the kinds 0 to 4 and the others (code stored,
// values kept). Returns false when the node took no pairing because it is its own partner.
void write_kind(int node, int kind, int partner, bool self_rule, float re, float im) {
  NodTable& t = nodes();
  const auto u = ix(node);
  // The code goes in first for every kind; kinds outside 0 to 4 stop there and keep the node's
  // values and link.
  t.bc[u] = static_cast<std::int16_t>(kind);
  if (kind == 0 || kind == 1) {
    t.vp_re[u] = t.vp_im[u] = 0.0f;
    t.per_nd[u] = 0;
  } else if (kind == 2) {
    given_values(node, re, im, t.vp_re[u], t.vp_im[u]);
    t.per_nd[u] = 0;
  } else if (kind == 3 || kind == 4) {
    t.vp_re[u] = t.vp_im[u] = 0.0f;
    // With the self rule a node that is its own partner, such as one on the axis of symmetry of
    // the pair, ends with code 0 and no link.
    if (self_rule && partner == node) {
      t.bc[u] = 0;
      t.per_nd[u] = 0;
    } else {
      // Pairing node 7 with node 12 makes each link to the other, while only 7 receives the code.
      // A partner of 0, given when the partner list is too short, stores the code without a link.
      t.per_nd[u] = partner;
      if (partner > 0 && t.in_use(partner)) t.per_nd[ix(partner)] = node;
    }
  }
}

// The first `count` partners of a periodic list lose their code and values.
void reset_partners(std::span<const std::int32_t> partners, int count, bool clear_condition) {
  NodTable& t = nodes();
  for (int i = 0; i < count && i < static_cast<int>(partners.size()); ++i) {
    const int p = partners[static_cast<std::size_t>(i)];
    if (!t.in_use(p)) continue;
    // Only code and values go; the link back to the paired node stays, so the pair can still be
    // found from either side. This runs after the whole list is written, which leaves the code on
    // the listed node alone.
    t.bc[ix(p)] = 0;
    t.vp_re[ix(p)] = t.vp_im[ix(p)] = 0.0f;
    if (clear_condition) t.vp_prev[ix(p)] = 0.0f;
    draw_marker(p, grf::bcond_colour(), 0);
  }
}

// A list shorter than the node list yields 0, meaning no partner; the script path relies on this,
// as it passes no partners at all.
int partner_at(std::span<const std::int32_t> partners, std::size_t i) {
  return i < partners.size() ? partners[i] : 0;
}

const char* text_of(int status, bool mech) {
  switch (status) {
    case 1:
      return "Invalid condition";
    case 2:
      return "Node not found";
    case 3:
      return mech ? "This node is not a boundary node" : "Node not node chain node";
    case 4:
      return "Node not node chain node";
    case kPointOffChains:
      return "Point on no node chain";
    default:
      return "";
  }
}

// The chain nodes nearest to the two points; status 0, 2, `missing`, or kPointOffChains when a
// point lies farther than the store distance from every node chain.
int snap_points(float x1, float y1, float x2, float y2, int missing, int& n1, int& n2) {
  n1 = n2 = 0;
  const bool same = std::hypot(x2 - x1, y2 - y1) < 1e-6f;
  const int status = find_ndchn_node_on_chain(x1, y1, n1);
  if (status == kOnChainFar) return kPointOffChains;
  if (same) {
    n2 = n1;
    return n1 == 0 ? 2 : 0;
  }
  if (find_ndchn_node_on_chain(x2, y2, n2) == kOnChainFar) return kPointOffChains;
  return (n1 == 0 || n2 == 0) ? missing : 0;
}
}  // namespace

// Scans the whole chain table, since the end keys may carry a sign and are compared by magnitude.
// A chain that closes on the node is listed once.
int ndchns_at_nod(int node, std::vector<std::int32_t>& chains) {
  chains.clear();
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    if (std::abs(t.ncnod1[u]) == node || std::abs(t.ncnod2[u]) == node) chains.push_back(k);
  }
  return static_cast<int>(chains.size());
}

// A greedy walk: each step compares directions only, not lengths, so the result need not be the
// shortest way, and it may end without reaching `last`.
int ndchn_nodes_ordered(int first, int last, std::vector<std::int32_t>& path) {
  path = {first};
  if (first == last) return 1;
  const NdchnTable& t = db().ndchn_table;
  const NodTable& nd = nodes();
  const float pi = kPi;
  int prev = 0, cur = first;
  std::vector<std::int32_t> chains;
  for (int step = 0; step < kMaxPathSteps; ++step) {
    ndchns_at_nod(cur, chains);
    const float cx = nd.x[ix(cur)], cy = nd.y[ix(cur)];
    float to_last = std::atan2(nd.y[ix(last)] - cy, nd.x[ix(last)] - cx);
    model::norm_angle_2pi(to_last);
    int best = 0;
    float best_diff = 0.0f;
    for (std::int32_t k : chains) {
      const auto u = static_cast<std::size_t>(k);
      const int s = std::abs(t.ncnod1[u]), e = std::abs(t.ncnod2[u]);
      // Leaves out every chain leading back to the node just left, so the walk cannot swing
      // between two nodes; older nodes may be met again.
      if (prev != 0 && (s == prev || e == prev)) continue;
      const int other = s == cur ? e : s;
      float a = std::atan2(nd.y[ix(other)] - cy, nd.x[ix(other)] - cx);
      model::norm_angle_2pi(a);
      float diff = a - to_last;
      // Brings the difference into the half turn either side of 0. A chain at 0.1 rad with the
      // target at 6.2 rad differs by -6.1, which becomes about 0.18 and so counts as nearly
      // straight ahead.
      model::norm_angle_from(diff, -pi);
      // The strict comparison lets the chain with the lower key win a tie.
      if (best == 0 || std::fabs(diff) < best_diff) {
        best = other;
        best_diff = std::fabs(diff);
      }
    }
    if (best == 0) {
      path.push_back(cur);
      break;
    }
    path.push_back(best);
    model::draw_symbol(nd.x[ix(best)], nd.y[ix(best)], 2, 3);
    if (best == last) break;
    prev = cur;
    cur = best;
  }
  return static_cast<int>(path.size());
}

void set_nccond_nodes(int kind, std::span<const std::int32_t> list,
                      std::span<const std::int32_t> partners, int partner_count, float re,
                      float im) {
  // The imaginary value is replaced before any node is written, so the whole list gets the same
  // pair.
  if (control().problem_type == kProblemTransient) im = re;
  NodTable& t = nodes();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int node = list[i];
    if (!t.in_use(node)) continue;
    erase_marker(node);
    unlink(node, true);
    write_kind(node, kind, partner_at(partners, i), true, re, im);
    draw_marker(node, grf::bcond_colour(), kind);
  }
  grf::g_flush();
  if (kind == 3 || kind == 4) reset_partners(partners, partner_count, false);
}

void set_bcond_path_nodes(int kind, std::span<const std::int32_t> list,
                          std::span<const std::int32_t> partners, int partner_count, float re,
                          float im, float periods, float phase) {
  if (control().problem_type == kProblemTransient) im = re;
  NodTable& t = nodes();
  // The first and last entries are read next, which an empty list does not have.
  if (list.empty()) return;
  const int first = list.front(), last = list.back();
  const float x0 = t.x[ix(first)], y0 = t.y[ix(first)];
  const float x1 = t.x[ix(last)], y1 = t.y[ix(last)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int node = list[i];
    if (!t.in_use(node)) continue;
    const auto u = ix(node);
    erase_marker(node);
    unlink(node, false);
    int marker = kind;
    if (kind >= 5 && kind <= 7) {
      const float d1 = std::hypot(t.x[u] - x0, t.y[u] - y0);
      const float d2 = std::hypot(t.x[u] - x1, t.y[u] - y1);
      // With the ends at x = 0 and 10, a node at 2.5 on the line between them gets s = 0.25. On a
      // path that closes on its first node the two distances are equal, giving 0.5 everywhere but
      // at that node, where the sum is 0 and s is set to 0.
      const float s = d1 + d2 > 0.0f ? d1 / (d1 + d2) : 0.0f;
      t.bc[u] = 2;
      t.per_nd[u] = 0;
      if (kind == 6) {
        // With one period and no phase, s = 0.25 gives a quarter turn: the real part becomes 0 and
        // the imaginary part `re`.
        const float a = periods * kTwoPi * s + phase;
        t.vp_re[u] = re * std::cos(a);
        t.vp_im[u] = re * std::sin(a);
      } else if (kind == 7) {
        // From 1 to 5, a node at s = 0.25 gets 0.25 * 4 + 1 = 2; the imaginary value is not
        // written.
        t.vp_re[u] = s * (im - re) + re;
      }
      if (kind != 5) marker = 2;
    } else {
      write_kind(node, kind, partner_at(partners, i), false, re, im);
    }
    t.vp_prev[u] = t.vp_im[u];
    draw_marker(node, grf::bcond_colour(), marker);
  }
  grf::g_flush();
  if (kind == 3 || kind == 4) reset_partners(partners, partner_count, true);
}

void set_bcond_interval_nodes(int kind, float re, float im, std::span<const float> px,
                              std::span<const float> py) {
  if (control().problem_type == kProblemTransient) im = re;
  NodTable& t = nodes();
  std::vector<std::int32_t> partners;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = ix(k);
    if (t.flag[u] != 1) continue;
    if (model::pnt_in_poly(px, py, t.x[u], t.y[u]) != 0) continue;
    // Nodes of such superelements take the condition; for the others inside only the partner is
    // remembered.
    if (nod_on_plain_se(k) == 0) {
      if (kind == 0 || kind == 1) {
        t.bc[u] = static_cast<std::int16_t>(kind);
        t.vp_re[u] = t.vp_im[u] = 0.0f;
      } else if (kind == 2) {
        t.bc[u] = 2;
        given_values(k, re, im, t.vp_re[u], t.vp_im[u]);
      } else if (kind == 5) {
        t.bc[u] = 2;
      }
      t.vp_prev[u] = t.vp_im[u];
      t.per_nd[u] = 0;
      draw_marker(k, grf::bcond_colour(), kind);
      grf::g_flush();
    } else if (t.per_nd[u] != 0) {
      // Clearing waits until the scan is over. If nodes 5 and 9 are paired and both come here,
      // clearing 9 at once would hide its link to 5, and 5 would keep its own. The magnitude is
      // taken because links can be negative.
      partners.push_back(std::abs(t.per_nd[u]));
    }
  }
  for (std::int32_t p : partners) {
    if (!t.in_use(p)) continue;
    t.bc[ix(p)] = 0;
    t.per_nd[ix(p)] = 0;
  }
}

int nod_on_plain_se(int node) {
  // A key not in use counts as belonging to no such superelement.
  if (!nodes().in_use(node)) return 1;
  std::vector<std::int32_t> elements;
  int key = node;
  read_nd_ele(kByKey, key, kMaxElements, elements);
  const SeTable& st = db().se_table;
  for (std::int32_t e : elements) {
    const int se = std::abs(db().ele_table.sekey[ix(e)]);
    if (st.in_use(se) && st.cond_typ[static_cast<std::size_t>(se)] != 3) return 0;
  }
  return 1;
}

namespace {

// A tangential displacement held (kind 6 in a polar model) has no direction at the centre,
// where the nodes of every radial edge meet: a node there is held in both components, as the
// axis of a body turning about it stands still.
void hold_centre_nodes(int kind, std::span<const std::int32_t> list) {
  if (kind != 6 || control().coord_system != kCoordPolar) return;
  const NodTable& t = nodes();
  for (const std::int32_t node : list) {
    if (!t.in_use(node) || t.x[ix(node)] != 0.0f || t.y[ix(node)] != 0.0f) continue;
    write_kind(node, 1, 0, true, 0.0f, 0.0f);
    draw_marker(node, grf::bcond_colour(), 1);
  }
}

}  // namespace

int def_nccond(float x1, float y1, float x2, float y2, float re, float im, int kind,
               std::string& message) {
  message.clear();
  int status = kind < 0 ? 1 : 0;
  int n1 = 0, n2 = 0;
  if (status == 0) status = snap_points(x1, y1, x2, y2, 3, n1, n2);
  if (status != 0) {
    message = text_of(status, false);
    return status;
  }
  std::vector<std::int32_t> path;
  ndchn_nodes_ordered(n1, n2, path);
  set_nccond_nodes(kind, path, {}, 0, re, im);
  hold_centre_nodes(kind, path);
  return 0;
}

// Both nodes must lie on the boundary loop listed from the first one. The positions found there,
// not the node keys, select the stretch, and a node missing from the list ends the call before
// anything is written.
int def_bcond_mech(float x1, float y1, float x2, float y2, float re, float im, int kind,
                   std::string& message, BoundaryStretch* stretch) {
  message.clear();
  int status = kind < 0 ? 1 : 0;
  int n1 = 0, n2 = 0;
  if (status == 0) status = snap_points(x1, y1, x2, y2, 4, n1, n2);
  std::vector<std::int32_t> list;
  int pos1 = 0, pos2 = 0;
  if (status == 0) {
    boundary_node_list(n1, list);
    if (index_in_list(list, n1, pos1) != 0 || index_in_list(list, n2, pos2) != 0) status = 3;
  }
  if (status != 0) {
    message = text_of(status, true);
    return status;
  }
  set_bcond_nodes(kind, pos1, pos2, pos2, 0, list, re, im);
  // Only the two end nodes are tested for lying at the centre, not the nodes between them.
  const std::int32_t ends[] = {n1, n2};
  hold_centre_nodes(kind, ends);
  if (stretch != nullptr) *stretch = boundary_stretch(list, pos1, pos2);
  return 0;
}

}  // namespace quelm::model
