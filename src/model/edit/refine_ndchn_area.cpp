#include "model/edit/refine_ndchn_area.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_cross_check.h"
#include "model/chains/ndchn_relations.h"
#include "model/chains/ndchn_store.h"
#include "model/chains/ndchn_store_steps.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/geometry/plane_geometry.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_delete.h"
#include "model/templates/template_undo.h"

namespace quelm::model {

namespace refine_area {

auto at(int key) { return static_cast<std::size_t>(std::abs(key)); }

// A node-chain record with its signed end keys.
struct Chain {
  int key = 0, start = 0, end = 0, mid = 0;
};

Chain chain_of(int key) {
  const NdchnTable& t = db().ndchn_table;
  const auto u = at(key);
  return {key, t.ncnod1[u], t.ncnod2[u], t.ncnodmid[u]};
}

struct Pt {
  double x = 0.0, y = 0.0;
};

Pt node_pt(int key) {
  float x = 0.0f, y = 0.0f;
  node_xy(std::abs(key), x, y);
  return {x, y};
}

double chord2(const Chain& c) {
  const Pt a = node_pt(c.start), b = node_pt(c.end);
  return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
}

void erase_chain(int key) { draw_ndchn_ends(2, key, grf::view().background_colour); }
void draw_chain(int key) { draw_ndchn_ends(2, key, grf::colour_var(grf::kColourNodeChains)); }

int new_node(const Pt& p) {
  int key = 0;
  nxt_nkey(key);
  writ_nod(key, 1, 0, 0, 0, static_cast<float>(p.x), static_cast<float>(p.y), 0.0f, 0.0f);
  return key;
}

// Moves an existing node onto the middle of the chain from start to end (signed keys).
void centre_mid_node(int mid, int start, int end) {
  const Pt a = node_pt(start), b = node_pt(end);
  float mx = 0.0f, my = 0.0f;
  chain_mid_xy(start, static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
               static_cast<float>(b.y), mx, my);
  int key = std::abs(mid), bc = 0, per = 0, sv = 0;
  float ox = 0.0f, oy = 0.0f, vr = 0.0f, vi = 0.0f;
  if (!read_nod(kByKey, key, 0, bc, per, sv, ox, oy, vr, vi)) return;
  rewr_nod(key, 0, bc, per, sv, mx, my, vr, vi);
}

// The value asked through the panel of the field, the proposal where nobody can answer.
double asked_value(std::string_view field, std::string_view prompt, double proposal) {
  double value = proposal;
  ask_value_panel(field, prompt, value);
  return value;
}

// The chains whose chord lies inside the polygon and is longer than the least length.
struct Selection {
  std::vector<std::int32_t> chosen;  // in key order
  std::vector<std::int32_t> others;
  double longest2 = 0.0;
};

Selection select_chains(std::span<const float> xs, std::span<const float> ys, double least2,
                        bool delete_meshes, int& status) {
  Selection s;
  const NdchnTable& t = db().ndchn_table;
  std::vector<std::int32_t> superelements;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const Chain c = chain_of(k);
    const Pt a = node_pt(c.start), b = node_pt(c.end);
    const float cx[2] = {static_cast<float>(a.x), static_cast<float>(b.x)};
    const float cy[2] = {static_cast<float>(a.y), static_cast<float>(b.y)};
    const double l2 = chord2(c);
    if (pnt_list_in_region(xs, ys, cx, cy) != 0 || !(l2 > least2)) {
      s.others.push_back(k);
      continue;
    }
    s.longest2 = std::max(s.longest2, l2);
    if (delete_meshes) {
      get_ndchn_se_list(k, superelements);
      for (const std::int32_t se : superelements) del_se_mesh(se);
    }
    s.chosen.push_back(k);
    draw_ndchn_ends(2, k, 1);
  }
  return s;
}

// Every selected chain longer than a tenth of the longest cut into pieces + 1 equal parts.
// 0 when the node and node-chain tables have room to refine the chains into `pieces` each:
// every chain gets `pieces` new nodes and chains, and each new chain of a chain with a middle
// node a middle node of its own. Otherwise the status and the refusal of the fuller table.
int refine_room(long chains, long with_middle, int pieces, std::string& message) {
  const auto capped = [](long n) { return static_cast<int>(std::min<long>(n, kMaxNodes + 1L)); };
  const long new_chains = chains * pieces, new_nodes = new_chains + with_middle * pieces;
  const int status = db_room(NUMND, capped(new_nodes), message);
  return status != 0 ? status : db_room(NUMNC, capped(new_chains), message);
}

// Whether refine_chains splits the chain (one shorter than a tenth of the longest stays).
bool refined(const Selection& s, const Chain& c) { return chord2(c) > 0.01 * s.longest2; }

void refine_chains(const Selection& s, int pieces) {
  for (const std::int32_t key : s.chosen) {
    const Chain c = chain_of(key);
    if (!refined(s, c)) continue;
    erase_chain(key);
    const int sign = c.start < 0 ? -1 : 1;
    const Pt a = node_pt(c.start), b = node_pt(c.end);
    std::vector<int> nodes{std::abs(c.start)};
    if (sign < 0) {
      double r1 = 0.0, p1 = 0.0, r2 = 0.0, p2 = 0.0;
      cart_to_polar_dbl(a.x, a.y, r1, p1);
      cart_to_polar_dbl(b.x, b.y, r2, p2);
      if (p2 - p1 > kPiDouble) p2 -= 2.0 * kPiDouble;
      if (p1 - p2 > kPiDouble) p2 += 2.0 * kPiDouble;
      for (int i = 1; i <= pieces; ++i) {
        const double f = static_cast<double>(i) / (pieces + 1);
        const double r = r1 + (r2 - r1) * f, p = p1 + (p2 - p1) * f;
        nodes.push_back(new_node({r * std::cos(p), r * std::sin(p)}));
      }
    } else {
      for (int i = 1; i <= pieces; ++i) {
        const double f = static_cast<double>(i) / (pieces + 1);
        nodes.push_back(new_node({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}));
      }
    }
    nodes.push_back(std::abs(c.end));
    // The chain keeps its key and start; its middle node moves onto the first piece.
    if (c.mid != 0) centre_mid_node(c.mid, sign * nodes[0], sign * nodes[1]);
    int k = key, s0 = 0, e0 = 0, m0 = 0;
    read_ndchn_sign(kByKey, k, s0, e0, m0);
    rewr_ndchn(key, sign * nodes[0], sign * nodes[1], c.mid);
    draw_chain(key);
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) {
      const int from = sign * nodes[i], to = sign * nodes[i + 1];
      int fresh = 0;
      nxt_nckey(fresh);
      writ_ndchn(fresh, from, to, c.mid != 0 ? ndchn_mid_node(from, to) : 0);
      draw_chain(fresh);
    }
  }
}

// The joins of the unrefine: pairs of selected chains that continue each other.
class Unrefiner {
 public:
  explicit Unrefiner(const Selection& s) : chosen_(s.chosen), state_(s.chosen.size(), 0) {
    const NodTable& nodes = db().nod_table;
    ends_at_.assign(static_cast<std::size_t>(nodes.hwm) + 1, 0);
    std::vector<char> unselected_end(ends_at_.size(), 0);
    const NdchnTable& t = db().ndchn_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      const Chain c = chain_of(k);
      for (const int n : {c.start, c.end}) {
        if (at(n) < ends_at_.size()) ++ends_at_[at(n)];
      }
    }
    for (const std::int32_t k : s.others) {
      const Chain c = chain_of(k);
      for (const int n : {c.start, c.end}) {
        if (at(n) < unselected_end.size()) unselected_end[at(n)] = 1;
      }
    }
    by_node_.resize(ends_at_.size());
    for (std::size_t i = 0; i < chosen_.size(); ++i) {
      const Chain c = chain_of(chosen_[i]);
      for (const int n : {c.start, c.end}) {
        if (at(n) >= by_node_.size()) continue;
        by_node_[at(n)].push_back(i);
        if (unselected_end[at(n)] != 0) state_[i] = 2;
      }
    }
  }

  // One pass over the selection; each run joins pairs along a line of chains.
  void run() {
    for (std::size_t i = 0; i < chosen_.size(); ++i) {
      std::size_t c = i;
      while (state_[c] == 0) {
        std::size_t j = 0;
        int common = 0;
        if (!choose_join(c, j, common)) break;
        bool joined = false;
        if (!join(c, j, common, joined)) return;
        if (!joined) break;
        // On from the far end of the kept chain.
        const Chain kept = chain_of(chosen_[j]);
        const std::optional<std::size_t> next = free_chain_at(kept.end, j);
        if (!next) break;
        c = *next;
      }
    }
  }

 private:
  // The free selected chains other than c with an end (signed) at node n.
  std::vector<std::size_t> free_at(int n, std::size_t c) const {
    std::vector<std::size_t> out;
    if (n == 0 || at(n) >= by_node_.size()) return out;
    for (const std::size_t k : by_node_[at(n)]) {
      if (k == c || state_[k] != 0) continue;
      const Chain o = chain_of(chosen_[k]);
      if (o.start == n || o.end == n) out.push_back(k);
    }
    return out;
  }
  std::optional<std::size_t> free_chain_at(int n, std::size_t except) const {
    const std::vector<std::size_t> found = free_at(n, except);
    if (found.empty()) return std::nullopt;
    return found.front();
  }

  static int far_end(const Chain& c, int common) { return c.start == common ? c.end : c.start; }

  // Whether the way from c's far end through the common node to j's far end runs straight on
  // within 18 degrees.
  bool straight(std::size_t c, std::size_t j, int common) const {
    const Chain a = chain_of(chosen_[c]), b = chain_of(chosen_[j]);
    const Pt p = node_pt(far_end(a, common)), o = node_pt(common), q = node_pt(far_end(b, common));
    const float angle =
        angle_two_vectors(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(o.x),
                          static_cast<float>(o.y), static_cast<float>(q.x), static_cast<float>(q.y));
    return angle > 2.8274333f && angle < 3.4557521f;
  }

  // The neighbour and the node of the join of c, by the counts of free neighbours at its ends.
  bool choose_join(std::size_t c, std::size_t& j, int& common) const {
    const Chain ch = chain_of(chosen_[c]);
    const std::vector<std::size_t> s = free_at(ch.start, c), e = free_at(ch.end, c);
    const bool one_s = s.size() == 1, one_e = e.size() == 1;
    bool at_end = false;
    if (one_s && one_e) {
      if (straight(c, e[0], ch.end)) {
        at_end = true;
      } else if (straight(c, s[0], ch.start)) {
        at_end = false;
      } else {
        return false;
      }
    } else if (one_e && s.size() != 1) {
      at_end = true;
    } else if (one_s && e.size() != 1) {
      at_end = false;
    } else {
      return false;
    }
    j = at_end ? e[0] : s[0];
    common = at_end ? ch.end : ch.start;
    return true;
  }

  // Joins c into j at the common node when the way runs straight on and no other chain ends
  // there. False (the routine ends) when a node key is missing.
  bool join(std::size_t c, std::size_t j, int common, bool& joined) {
    joined = false;
    const Chain a = chain_of(chosen_[c]), b = chain_of(chosen_[j]);
    const int a_far = far_end(a, common), b_far = far_end(b, common);
    if (a_far == 0 || b_far == 0 || common == 0) return false;
    state_[c] = 2;
    state_[j] = 1;
    int live_at_common = 0;
    for (const std::size_t k : by_node_[at(common)]) {
      if (state_[k] == 2) continue;
      const Chain o = chain_of(chosen_[k]);
      if (at(o.start) == at(common) || at(o.end) == at(common)) ++live_at_common;
    }
    if (!straight(c, j, common) || live_at_common >= 3 || ends_at_[at(common)] != 2) return true;

    erase_chain(a.key);
    erase_chain(b.key);
    int mid = b.mid;
    if (mid != 0) {
      centre_mid_node(mid, a_far, b_far);
    } else if (a.mid != 0) {
      mid = ndchn_mid_node(a_far, b_far);
    }
    int k = b.key, s0 = 0, e0 = 0, m0 = 0;
    read_ndchn_sign(kByKey, k, s0, e0, m0);
    rewr_ndchn(b.key, a_far, b_far, mid);
    del_ndchn_rec(a.key);
    // The node between them and c's middle node belong to no chain and no element any more.
    del_nod(std::abs(common));
    if (a.mid != 0) del_nod(std::abs(a.mid));
    ends_at_[at(common)] = 0;
    by_node_[at(common)].clear();
    auto& far_list = by_node_[at(a_far)];
    std::replace(far_list.begin(), far_list.end(), c, j);
    draw_chain(b.key);
    joined = true;
    return true;
  }

  std::vector<std::int32_t> chosen_;
  std::vector<int> state_;                         // 0 free, 1 kept after a join, 2 done
  std::vector<int> ends_at_;                       // chains of the model ending at a node
  std::vector<std::vector<std::size_t>> by_node_;  // selected chains at a node
};

// The end nodes of the chains inside, every node inside, and the middle nodes of those chains,
// each turned once about the origin.
void turn_nodes(std::span<const float> xs, std::span<const float> ys, double angle_rad) {
  NodTable& nodes = db().nod_table;
  std::vector<char> turned(static_cast<std::size_t>(nodes.hwm) + 1, 0);
  std::vector<std::int32_t> turn, mids;
  auto add = [&](int n) {
    if (n == 0 || at(n) >= turned.size() || turned[at(n)] != 0) return;
    turned[at(n)] = 1;
    turn.push_back(std::abs(n));
  };
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const Chain c = chain_of(k);
    const Pt a = node_pt(c.start), b = node_pt(c.end);
    if (pnt_in_poly(xs, ys, static_cast<float>(a.x), static_cast<float>(a.y)) != 0 ||
        pnt_in_poly(xs, ys, static_cast<float>(b.x), static_cast<float>(b.y)) != 0) {
      continue;
    }
    add(c.start);
    add(c.end);
    if (c.mid != 0) mids.push_back(std::abs(c.mid));
  }
  for (int k = 1; k <= nodes.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (nodes.in_use(k) && pnt_in_poly(xs, ys, nodes.x[u], nodes.y[u]) == 0) add(k);
  }
  for (const std::int32_t m : mids) add(m);
  redraw_pictures();
  const double cs = std::cos(angle_rad), sn = std::sin(angle_rad);
  for (const std::int32_t k : turn) {
    const auto u = static_cast<std::size_t>(k);
    const double x = nodes.x[u], y = nodes.y[u];
    nodes.x[u] = static_cast<float>(x * cs - y * sn);
    nodes.y[u] = static_cast<float>(x * sn + y * cs);
  }
  if (!turn.empty()) mesh_index_node_changed();
}

}  // namespace refine_area

void refine_ndchn_area(int n, std::span<const float> x, std::span<const float> y, int& status,
                       float& angle, int& count, int mode, std::string& message) {
  using namespace refine_area;
  status = 0;
  count = 0;
  CtrlWordBlock& words = control().ctrl_word_block;
  words.set_integer(kWordMeshCompleteSaved, words.integer(kWordMeshComplete));
  if (n < 3) return;
  const std::size_t m = std::min({static_cast<std::size_t>(n), x.size(), y.size()});
  const std::span<const float> xs = x.first(m), ys = y.first(m);
  if (get_numnc() <= 0) {
    write_mess(kAreaNoChains);
    return;
  }

  int pieces = 0;
  if (mode == kAreaRefine) {
    const double asked = asked_value("refine", "Input Number of subdivisions, 0 = stop", 1.0);
    pieces = std::min(static_cast<int>(std::lround(asked)), kAreaMostSubdivisions);
    if (pieces <= 0) return;
  }
  const bool turning = mode == kAreaRotateAsk || mode == kAreaRotate;
  if (mode == kAreaRotateAsk) {
    angle = static_cast<float>(asked_value("rotate", "Input Rotation Angle [Degr]", angle));
  }
  if (turning && angle == 0.0f) return;

  double least2 = 0.0;
  if (mode == kAreaRefine || mode == kAreaCount || mode == kAreaRotate) {
    float pick = 0.0f, width = 0.0f, height = 0.0f;
    get_pick_tolerance(pick, width, height);
    least2 = 0.001 * static_cast<double>(pick * width) * static_cast<double>(pick * width);
  }
  // A turn is undone when it makes chains cross, and a refine the node or node-chain table has
  // no room for is refused: the model as it was before the selection deleted any mesh. (A
  // refine that has room even if every chain were split with a middle node needs no copy.)
  std::optional<TemplateUndoCopy> at_call;
  std::string unused;
  if (turning || (mode == kAreaRefine &&
                  refine_room(get_numnc(), get_numnc(), pieces, unused) != 0))
    at_call.emplace();

  const bool delete_meshes = mode != kAreaRotateAsk && mode != kAreaCount;
  const Selection s = select_chains(xs, ys, least2, delete_meshes, status);
  count = s.chosen.empty() ? 0 : static_cast<int>(s.chosen.size()) + 1;

  if (mode == kAreaRefine) {
    if (s.chosen.empty()) {
      write_mess(kAreaNoRefine);
      return;
    }
    long chains = 0, with_middle = 0;
    for (const std::int32_t key : s.chosen) {
      const Chain c = chain_of(key);
      if (!refined(s, c)) continue;
      ++chains;
      if (c.mid != 0) ++with_middle;
    }
    std::string refusal;
    if (refine_room(chains, with_middle, pieces, refusal) != 0) {
      // Named with the counts of the model put back (the selection deleted a mesh).
      if (at_call) {
        at_call->restore();
        refine_room(chains, with_middle, pieces, refusal);
      }
      status = kStatusModelLimit;
      message = refusal;
      write_mess(refusal);
      return;
    }
    refine_chains(s, pieces);
  } else if (mode == kAreaUnrefine) {
    if (s.chosen.empty()) {
      write_mess(kAreaNoUnrefine);
      return;
    }
    Unrefiner(s).run();
  } else if (turning) {
    turn_nodes(xs, ys, static_cast<double>(angle) * 3.1415927 / 180.0);
    if (check_ndchn_crossing() == 0) {
      at_call->restore();
      status = kAreaTurnRefused;
      message = std::string(kAreaTurnCrosses);
      write_mess(kAreaTurnCrosses);
    }
    redraw_pictures();
    set_window_ndchn(1);
    draw_model();
  }
}

}  // namespace quelm::model
