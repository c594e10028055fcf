#include "model/transform/transf_core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_relations.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/sketch_lines.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/element_geometry.h"
#include "model/mesh/mesh_delete.h"
#include "model/regions/boundary_conditions.h"
#include "model/transform/ndchn_mid_nodes.h"
#include "model/transform/transf_work.h"
#include "model/db/db_snapshots.h"

namespace quelm::model {

void TransfWork::size_once() {
  if (!node_entry.empty()) return;
  const auto nodes = static_cast<std::size_t>(kMaxNodes) + 1;
  const auto chains = static_cast<std::size_t>(kMaxNodeChains) + 1;
  bnd.reserve(nodes);
  poly_x.reserve(kTransfMaxPolygon);
  poly_y.reserve(kTransfMaxPolygon);
  // The seam pairs and then every node of one copy.
  map_src.assign(nodes + kTransfMaxPolygon, 0);
  map_dst.assign(nodes + kTransfMaxPolygon, 0);
  seam_first.reserve(nodes);
  pairs.reserve(nodes);
  sel_chains.reserve(chains);
  chn_src.reserve(chains);
  chn_copy.reserve(chains);
  sel_nodes.reserve(nodes);
  ele_list.reserve(static_cast<std::size_t>(kMaxElements));
  bnd_chains.reserve(chains);
  se_src.reserve(kMaxSuperelements);
  se_dst.reserve(kMaxSuperelements);
  cross_work.reserve(2 * chains);
  node_entry.assign(nodes, 0);
  sel_node_at.assign(nodes, 0);
  poly_pos.assign(nodes, 2);
  in_bnd.assign(nodes, 0);
  chain_selected.assign(chains, 0);
  chain_entry.assign(chains, 0);
  adj_head.assign(nodes, -1);
  adj_next.assign(2 * chains, -1);
}

TransfWork& transf_work() { return *state().model.transf_work; }

namespace {

// The limits of the model tables as the copies count them: a copy that would go beyond the
// last usable key is refused before anything changes.
constexpr std::int64_t kChainRoom = kMaxNodeChains - 1;
constexpr std::int64_t kSeRoom = kMaxSuperelements - 1;
constexpr std::int64_t kEleRoom = kMaxElements - 1;
constexpr std::int64_t kNodeRoom = kMaxNodes - 1;


// A magnetisation component at or below this magnitude counts as none.
constexpr float kNoMagnetisation = 1e-5f;

struct Affine {
  const TransfMatrix& t;
  void point(float x, float y, float& xo, float& yo) const {
    const double xd = x, yd = y;
    xo = static_cast<float>(t[0] * xd + t[1] * yd + t[2]);
    yo = static_cast<float>(t[3] * xd + t[4] * yd + t[5]);
  }
  void vector(float& vx, float& vy) const {
    const double xd = vx, yd = vy;
    vx = static_cast<float>(t[0] * xd + t[1] * yd);
    vy = static_cast<float>(t[3] * xd + t[4] * yd);
  }
};

std::size_t transf_u(int k) { return static_cast<std::size_t>(k); }

// Node order of a mirrored element that keeps its orientation positive.
void mirror_node_order(int type, std::span<std::int32_t> nodes) {
  const std::size_t n = nodes.size();
  if (n < 2) return;
  switch (type) {
    case 1:
    case 2:
      std::reverse(nodes.begin(), nodes.end());
      break;
    case 3:
    case 4:
      std::reverse(nodes.begin() + 1, nodes.end());
      break;
    case 5:
      // The first three (the corners) among themselves, the further nodes but the last among
      // themselves; the last stays. Three nodes only: the corners reversed.
      if (n <= 3) {
        std::reverse(nodes.begin(), nodes.end());
      } else {
        std::reverse(nodes.begin(), nodes.begin() + 3);
        std::reverse(nodes.begin() + 3, nodes.end() - 1);
      }
      break;
    default:
      // No order of its own: the corners of a triangle or quadrilateral reversed keep the
      // area positive.
      std::reverse(nodes.begin(), nodes.end());
      break;
  }
}

class TransfRun {
 public:
  TransfRun(TransfWork& w, const TransfMatrix& t) : w_(w), affine_{t} {}

  // Chains by end node, for the first-match look-ups of the chain copies.
  void index_chain(int key) {
    const NdchnTable& t = db().ndchn_table;
    const int ends[2] = {std::abs(t.ncnod1[transf_u(key)]), std::abs(t.ncnod2[transf_u(key)])};
    for (int side = 0; side < 2; ++side) {
      const int inc = 2 * key + side;
      w_.adj_next[transf_u(inc)] = w_.adj_head[transf_u(ends[side])];
      w_.adj_head[transf_u(ends[side])] = inc;
    }
  }

  void index_all_chains() {
    const NdchnTable& t = db().ndchn_table;
    for (int k = t.hwm; k >= 1; --k) {
      if (t.flag[transf_u(k)] == 1) index_chain(k);
    }
  }

  void unindex_chains() {
    const NdchnTable& t = db().ndchn_table;
    for (int k = 1; k <= t.hwm; ++k) {
      w_.adj_next[transf_u(2 * k)] = -1;
      w_.adj_next[transf_u(2 * k + 1)] = -1;
      w_.adj_head[transf_u(std::abs(t.ncnod1[transf_u(k)]))] = -1;
      w_.adj_head[transf_u(std::abs(t.ncnod2[transf_u(k)]))] = -1;
    }
  }

  // Visits the chains with end nodes a and b (either way round).
  template <class F>
  void chains_between(int a, int b, F&& visit) const {
    const NdchnTable& t = db().ndchn_table;
    for (int inc = w_.adj_head[transf_u(a)]; inc >= 0; inc = w_.adj_next[transf_u(inc)]) {
      const int key = inc / 2;
      if (t.flag[transf_u(key)] != 1) continue;
      const int other =
          inc % 2 == 0 ? std::abs(t.ncnod2[transf_u(key)]) : std::abs(t.ncnod1[transf_u(key)]);
      if (other == b) visit(key);
    }
  }

  // Node map: the first entry with the node as source.
  int map_lookup(int node) const { return w_.node_entry[transf_u(node)]; }
  void map_append(int& m, int src, int dst) {
    ++m;
    w_.map_src[transf_u(m)] = src;
    w_.map_dst[transf_u(m)] = dst;
    if (w_.node_entry[transf_u(src)] == 0) w_.node_entry[transf_u(src)] = m;
  }
  void map_clear(int m) {
    for (int i = 1; i <= m; ++i) w_.node_entry[transf_u(w_.map_src[transf_u(i)])] = 0;
  }

  void chain_map_index(bool set) {
    for (std::size_t i = 0; i < w_.chn_src.size(); ++i) {
      std::int32_t& e = w_.chain_entry[transf_u(w_.chn_src[i])];
      if (!set) {
        e = 0;
      } else if (e == 0) {
        e = static_cast<std::int32_t>(i) + 1;
      }
    }
  }

  TransfWork& w_;
  Affine affine_;
};

void draw_polygon(const TransfWork& w) {
  const std::size_t n = w.poly_x.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    draw_line_col(w.poly_x[i], w.poly_y[i], w.poly_x[j], w.poly_y[j], 1);
  }
}

void load_polygon(TransfWork& w) {
  w.poly_x.clear();
  w.poly_y.clear();
  for (std::int32_t node : w.bnd) {
    float x = 0.0f, y = 0.0f;
    node_xy(node, x, y);
    w.poly_x.push_back(x);
    w.poly_y.push_back(y);
  }
}

// Clears the flags and positions the run left in the indexes by node and chain key.
void clear_indexes(TransfWork& w, TransfRun& run, int m) {
  run.map_clear(m);
  run.chain_map_index(false);
  for (std::int32_t node : w.bnd) w.in_bnd[transf_u(node)] = 0;
  for (std::int32_t c : w.sel_chains) w.chain_selected[transf_u(c)] = 0;
  const NodTable& nodes = db().nod_table;
  for (int k = 1; k <= nodes.hwm; ++k) w.sel_node_at[transf_u(k)] = 0;
  std::fill(w.poly_pos.begin(), w.poly_pos.begin() + nodes.hwm + 1, 2);
  run.unindex_chains();
}

}  // namespace

std::string transf_status_text(int status, int required, int limit) {
  // The counts in their five columns, or whole where they do not fit (a copy may need more
  // than 99999 elements).
  auto count = [](int n) {
    std::string text = io::fmt_string("( I5 )", n);
    if (text.find('*') != std::string::npos) text = std::to_string(n);
    return text;
  };
  auto limit_text = [&](std::string_view what) {
    return "No transformation: " + std::string(what) + " required:" + count(required) +
           ", larger than limit:" + count(limit);
  };
  switch (status) {
    case kTransfAxisNodes:
    case kTransfNotOnLoop:
      return "Error in definition of mirror axis !!";
    case kTransfCountsDiffer:
      return " Different numbers of nodes in both segments or illegal sequence of nodes!";
    case kTransfOverlap:
      return " Illegal sequence of nodes or overlapping segments!!";
    case kTransfBeyondTurn:
      return "Rotation angle greater than 2pi !!";
    case kTransfChainLimit:
      return limit_text("Node-chains");
    case kTransfSeLimit:
      return limit_text("Superelements");
    case kTransfElementLimit:
      return limit_text("Elements");
    case kTransfNodeLimit:
      return limit_text("Nodes");
    case kTransfBadElement:
      return "Bad Element at red, borders are not straight lines, close inserts with Ndchns";
    case kTransfMirrorOverlap:
      return "Overlapping node-chains (red colour)! - Error in mirror axis!";
    case kTransfCopyOverlap:
      return "Overlapping node-chains (red colour)!! - Error in sections selection !";
    case kTransfCrossing:
      return "Error, Check red boundary for wrong node-chain connections";
    default:
      return "";
  }
}

void transf_ndchn_core(int& n_copies, int n_bnd, int /*trans_flag*/, int rot_flag,
                       int mirror_flag, int& kept_flag, const std::vector<std::int32_t>& bnd_list,
                       const std::vector<SeamPair>& pair_list, int& closed,
                       const TransfMatrix& tmat, int seam_steps, int n_pairs, int polarity,
                       int& status, int& required, int& limit) {
  n_bnd = std::clamp(n_bnd, 0, static_cast<int>(bnd_list.size()));
  n_pairs = std::clamp(n_pairs, 0, static_cast<int>(pair_list.size()));
  // The region's polygon holds at most kTransfMaxPolygon nodes: a longer loop is refused like
  // a node limit (required = the loop's length, limit = the polygon's capacity), before any
  // change.
  if (n_bnd > kTransfMaxPolygon) {
    status = kTransfNodeLimit;
    required = n_bnd;
    limit = kTransfMaxPolygon;
    return;
  }
  if (mirror_flag != 0) n_copies = 1;
  closed = 0;
  if (n_copies < 1) return;

  del_infinite_bcond();

  TransfWork& w = transf_work();
  w.size_once();
  TransfRun run(w, tmat);
  ModelDb& d = db();

  w.bnd.assign(bnd_list.begin(), bnd_list.begin() + n_bnd);
  load_polygon(w);
  w.seam_first.clear();
  for (int i = 0; i < n_pairs; ++i) w.seam_first.push_back(pair_list[transf_u(i)].a);
  for (std::int32_t node : w.bnd) w.in_bnd[transf_u(node)] = 1;

  // Position of every node against the polygon (0 inside, 1 on the outline, 2 outside); nodes
  // outside the polygon's box are outside without the crossing count.
  const NodTable& nodes = d.nod_table;
  float bx0 = 0.0f, bx1 = 0.0f, by0 = 0.0f, by1 = 0.0f;
  if (n_bnd > 0) {
    bx0 = *std::min_element(w.poly_x.begin(), w.poly_x.end());
    bx1 = *std::max_element(w.poly_x.begin(), w.poly_x.end());
    by0 = *std::min_element(w.poly_y.begin(), w.poly_y.end());
    by1 = *std::max_element(w.poly_y.begin(), w.poly_y.end());
  }
  for (int k = 1; k <= nodes.hwm; ++k) {
    if (nodes.flag[transf_u(k)] != 1) continue;
    const float x = nodes.x[transf_u(k)], y = nodes.y[transf_u(k)];
    int r = 2;
    if (n_bnd < 3 || (x >= bx0 && x <= bx1 && y >= by0 && y <= by1)) {
      r = pnt_in_poly(w.poly_x, w.poly_y, x, y);
    }
    w.poly_pos[transf_u(k)] = static_cast<std::int8_t>(r == 0 || r == 1 ? r : 2);
  }

  // Chains with both end nodes on the loop or strictly inside it.
  const NdchnTable& nc = d.ndchn_table;
  w.sel_chains.clear();
  w.chn_src.clear();
  w.chn_copy.clear();
  auto node_inside = [&](int node) {
    return w.in_bnd[transf_u(node)] != 0 || w.poly_pos[transf_u(node)] == 0;
  };
  for (int k = 1; k <= nc.hwm; ++k) {
    if (nc.flag[transf_u(k)] != 1) continue;
    if (!node_inside(std::abs(nc.ncnod1[transf_u(k)])) ||
        !node_inside(std::abs(nc.ncnod2[transf_u(k)]))) {
      continue;
    }
    w.sel_chains.push_back(k);
    w.chain_selected[transf_u(k)] = 1;
    w.chn_src.push_back(k);
    w.chn_copy.push_back(0);
  }

  // Superelements whose boundary consists of selected chains.
  w.se_src.clear();
  const SeTable& se_table = d.se_table;
  for (int k = 1; k <= se_table.hwm; ++k) {
    if (se_table.flag[transf_u(k)] != 1) continue;
    int key = k;
    const int n = read_se_ndchn(2, key, w.bnd_chains);
    bool all = true;
    for (int i = 0; i < n && all; ++i)
      all = w.chain_selected[transf_u(std::abs(w.bnd_chains[transf_u(i)]))] != 0;
    if (all) w.se_src.push_back(k);
  }

  // Nodes inside or on the polygon.
  w.sel_nodes.clear();
  for (int k = 1; k <= nodes.hwm; ++k) {
    if (nodes.flag[transf_u(k)] != 1 || w.poly_pos[transf_u(k)] == 2) continue;
    w.sel_nodes.push_back(k);
    w.sel_node_at[transf_u(k)] = static_cast<std::int32_t>(w.sel_nodes.size());
  }

  // Limits, before anything changes.
  std::int64_t ne = 0;
  for (std::int32_t se : w.se_src) {
    int key = se;
    ne += get_se_ele(2, key, w.ele_list);
  }
  const std::int64_t copies = n_copies;
  const std::int64_t nc_sel = static_cast<std::int64_t>(w.sel_chains.size());
  const std::int64_t nn = static_cast<std::int64_t>(w.sel_nodes.size());
  const std::int64_t need_nc = get_numnc() + copies * (nc_sel - seam_steps);
  const std::int64_t need_se = get_numse() + copies * static_cast<std::int64_t>(w.se_src.size());
  const std::int64_t need_el = get_numel() + copies * ne;
  const std::int64_t need_nd = get_numnd() + copies * (nn + n_bnd - seam_steps + 1);
  auto refuse = [&](int code, std::int64_t need, int cap) {
    status = code;
    required = static_cast<int>(std::min<std::int64_t>(need, INT32_MAX));
    limit = cap;
  };
  int refusal = 0;
  if (need_nc > kChainRoom) {
    refuse(kTransfChainLimit, need_nc, kMaxNodeChains);
    refusal = 1;
  } else if (need_se > kSeRoom) {
    refuse(kTransfSeLimit, need_se, kMaxSuperelements);
    refusal = 1;
  } else if (need_el > kEleRoom) {
    write_mess(kTransfElementLimitMessage);
    refuse(kTransfElementLimit, need_el, kMaxElements);
    refusal = 1;
  } else if (need_nd > kNodeRoom) {
    refuse(kTransfNodeLimit, need_nd, kMaxNodes);
    refusal = 1;
  }
  if (refusal != 0) {
    clear_indexes(w, run, 0);
    return;
  }

  run.index_all_chains();

  // The inner nodes of the source's first stretch become inner nodes of the copied model.
  for (int i = 1; i < n_pairs - 1; ++i) {
    int key = pair_list[transf_u(i)].a;
    NodFields f;
    if (!read_nod_raw(2, key, f)) continue;
    f.bc = kBcNone;
    f.per_nd = 0;
    rewr_nod(key, f);
  }

  // The seam's own length scale: the shortest step between neighbouring nodes of the first
  // stretch. Two points closer than a tenth of it are one node; the view plays no part.
  double seam_step = 0.0;
  for (int i = 1; i < n_pairs; ++i) {
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
    node_xy(pair_list[transf_u(i - 1)].a, xa, ya);
    node_xy(pair_list[transf_u(i)].a, xb, yb);
    const double step = std::hypot(static_cast<double>(xb) - xa, static_cast<double>(yb) - ya);
    if (step > 0.0 && (seam_step == 0.0 || step < seam_step)) seam_step = step;
  }
  if (seam_step == 0.0 && n_pairs > 0) {
    // A seam of one point: a hundred-thousandth of its distance from the centre of the turn.
    float x = 0.0f, y = 0.0f;
    node_xy(pair_list[0].a, x, y);
    seam_step = 1e-4 * std::hypot(static_cast<double>(x), static_cast<double>(y));
  }
  const double join_tol = 0.1 * seam_step;

  // Closure: a seam node turned n + 1 times comes back onto itself. The node is one off the
  // centre of the turn: a seam that starts at the origin (a sector of a disc or a shaft) comes
  // back onto itself after any number of copies.
  if (rot_flag != 0 && n_pairs > 0 && join_tol > 0.0) {
    for (int i = 0; i < n_pairs; ++i) {
      float x = 0.0f, y = 0.0f;
      node_xy(pair_list[transf_u(i)].a, x, y);
      double xd = x, yd = y;
      if (std::hypot(xd, yd) <= join_tol) continue;  // the turns are about the origin
      for (int k = 0; k <= n_copies; ++k) {
        const double xn = tmat[0] * xd + tmat[1] * yd + tmat[2];
        yd = tmat[3] * xd + tmat[4] * yd + tmat[5];
        xd = xn;
      }
      if (std::hypot(xd - x, yd - y) <= join_tol) closed = 1;
      break;
    }
  }

  std::vector<SeamPair>& pairs_work = w.pairs;
  pairs_work.assign(pair_list.begin(), pair_list.begin() + n_pairs);
  int m = 0;
  auto load_seam = [&] {
    run.map_clear(m);
    m = 0;
    for (const SeamPair& p : pairs_work) run.map_append(m, p.a, p.b);
  };

  int fail = 0;
  bool redraw_after = false;
  std::vector<std::int32_t>& se_dst = w.se_dst;
  for (int c = 1; c <= n_copies && fail == 0; ++c) {
    load_seam();
    run.chain_map_index(true);
    const bool merge_last = closed != 0 && c == n_copies && mirror_flag == 0;
    if (merge_last) {
      // The last copy closes the turn: the image of the source's second stretch falls on the
      // first piece's first stretch. Each of its nodes is joined to the first piece's node it
      // coincides with (within a tenth of the seam's node distance) before any element is
      // formed, so that the closing elements take the first piece's nodes, with their
      // boundary conditions, and no other node can be taken for a seam node however near it
      // lies. A node at the centre of the turn is its own partner already.
      for (const SeamPair& p : pairs_work) {
        if (p.a == p.b || run.map_lookup(p.b) > 0) continue;
        float x = 0.0f, y = 0.0f;
        node_xy(p.b, x, y);
        float xi = 0.0f, yi = 0.0f;
        run.affine_.point(x, y, xi, yi);
        int best = 0;
        double best_d = join_tol;
        for (std::int32_t first : w.seam_first) {
          float xf = 0.0f, yf = 0.0f;
          node_xy(first, xf, yf);
          const double dist =
              std::hypot(static_cast<double>(xf) - xi, static_cast<double>(yf) - yi);
          if (dist <= best_d) {
            best = first;
            best_d = dist;
          }
        }
        if (best != 0) run.map_append(m, p.b, best);
      }
    }
    se_dst.clear();

    // Superelements with their elements and nodes.
    for (std::size_t j = 0; j < w.se_src.size() && fail == 0; ++j) {
      int src = w.se_src[j];
      SeFields sf;
      read_se(2, src, sf);
      SeMechFields mf;
      read_se_me(2, src, mf);
      int copy_sr = sf.srkey;
      if (sf.srkey != 0) {
        SrFields rf;
        int sr = sf.srkey;
        read_sr(2, sr, rf);
        if (rf.wbkey != 0) {
          if (polarity == 2) rf.curdir = -rf.curdir;
          nxt_srkey(copy_sr);
          writ_sr(copy_sr, rf);
          add_sr_to_wb(std::abs(rf.wbkey), copy_sr);
        }
      }
      if (polarity == 2) {
        sf.curd_re = -sf.curd_re;
        sf.curd_im = -sf.curd_im;
      }
      sf.srkey = copy_sr;
      int se_copy = 0;
      nxt_sekey(se_copy);
      writ_se(se_copy, sf);
      rewr_se_me(se_copy, mf);
      se_dst.push_back(se_copy);

      int key = src;
      get_se_ele(2, key, w.ele_list);
      for (std::size_t q = 0; q < w.ele_list.size() && fail == 0; ++q) {
        int ele = w.ele_list[q];
        draw_ele_fill_se(2, ele);
        EleFields ef;
        read_ele_sign(2, ele, ef);
        EleNodes en{};
        const int count = read_ele_nd(2, ele, en);
        if (!ele_shape_ok(ele, ef.type)) {
          check_ele_shape(ele, ef.type);
          fail = kTransfBadElement;
          break;
        }
        EleNodes targets{};
        for (int i = 0; i < count; ++i) {
          int node = en[transf_u(i)];
          NodFields nf;
          read_nod_raw(2, node, nf);
          if (nf.per_nd != 0 || nf.bc == kBcPeriodicNeg || nf.bc == kBcPeriodicPos) {
            nf.per_nd = 0;
            if (nf.bc == kBcPeriodicNeg || nf.bc == kBcPeriodicPos) nf.bc = kBcNone;
            rewr_nod(node, nf);
          }
          if (c == 1) {
            std::int32_t& at = w.sel_node_at[transf_u(node)];
            if (at > 0) {
              w.sel_nodes[transf_u(at - 1)] = 0;
              at = 0;
            }
          }
          const int entry = run.map_lookup(node);
          if (entry > 0) {
            targets[transf_u(i)] = w.map_dst[transf_u(entry)];
            continue;
          }
          float xi = 0.0f, yi = 0.0f;
          run.affine_.point(nf.x, nf.y, xi, yi);
          int target = 0;
          nxt_nkey(target);
          writ_nod(target, NodFields{nf.bc, 0, 0, xi, yi, nf.vp_re, nf.vp_im});
          run.map_append(m, node, target);
          targets[transf_u(i)] = target;
        }
        float mx = ef.mag_1, my = ef.mag_2;
        if (std::abs(mx) > kNoMagnetisation || std::abs(my) > kNoMagnetisation) {
          if (mirror_flag != 0 || rot_flag != 0) run.affine_.vector(mx, my);
          if (polarity == 2) {
            mx = -mx;
            my = -my;
          }
        }
        int ele_copy = 0;
        nxt_ekey(ele_copy);
        writ_ele(ele_copy, ef.type, se_copy, ef.reluc_1, ef.reluc_2, mx, my);
        add_el_to_se(se_copy, ele_copy);
        std::span<std::int32_t> list(targets.data(), transf_u(count));
        if (mirror_flag != 0) mirror_node_order(ef.type, list);
        writ_ele_nd(ele_copy, list);
        for (std::int32_t node : list) add_el_to_nd(node, ele_copy);
        // No copy may hold an element without area: the first copy is tested as its source
        // was, every copy for repeated corners and zero or negative area (a closing seam).
        if ((c == 1 && !ele_shape_ok(ele_copy, ef.type)) || !ele_area_sound(ele_copy, ef.type)) {
          check_ele_shape(ele_copy, ef.type);
          fail = kTransfBadElement;
          redraw_after = true;
        }
      }
      if (fail == 0 && copy_sr != 0) add_se_to_sr(copy_sr, se_copy);
    }
    if (fail != 0) break;

    // Nodes of the region that belong to no copied element. A seam node keeps its partner of
    // the seam (and the first piece's node where the last copy closes the turn).
    for (std::int32_t& node : w.sel_nodes) {
      if (node == 0) continue;
      if (const int entry = run.map_lookup(node); entry > 0) {
        node = w.map_dst[transf_u(entry)];
        continue;
      }
      int key = node;
      NodFields nf;
      if (!read_nod_raw(2, key, nf)) continue;
      float xi = 0.0f, yi = 0.0f;
      run.affine_.point(nf.x, nf.y, xi, yi);
      int target = 0;
      nxt_nkey(target);
      writ_nod(target, NodFields{nf.bc, 0, 0, xi, yi, nf.vp_re, nf.vp_im});
      draw_symbol(xi, yi, 2, 3);
      run.map_append(m, node, target);
      node = target;
    }

    // Node chains.
    for (std::size_t k = 0; k < w.chn_src.size() && fail == 0; ++k) {
      int key = w.chn_src[k];
      int s = 0, e = 0, mid = 0;
      read_ndchn_sign(2, key, s, e, mid);
      bool fresh = false;
      auto map_node = [&](int node) {
        const int entry = node == 0 ? 0 : run.map_lookup(node);
        if (entry == 0) return node;
        if (entry > n_pairs) fresh = true;
        return static_cast<int>(w.map_dst[transf_u(entry)]);
      };
      const int ms = map_node(std::abs(s)), me = map_node(std::abs(e));
      const int mm = map_node(std::abs(mid));
      bool on_selected = false;
      run.chains_between(ms, me, [&](int chain) {
        if (w.chain_selected[transf_u(chain)] != 0) on_selected = true;
      });
      if (on_selected || !fresh) {
        // An existing chain: the first among the chain map's sources, else the first of the
        // model in table order.
        int best_entry = 0, best_key = 0;
        run.chains_between(ms, me, [&](int chain) {
          const int entry = w.chain_entry[transf_u(chain)];
          if (entry > 0 && (best_entry == 0 || entry < best_entry)) best_entry = entry;
          if (best_key == 0 || chain < best_key) best_key = chain;
        });
        const int found = best_entry > 0 ? w.chn_src[transf_u(best_entry - 1)] : best_key;
        if (found == 0) {
          // The copy's end nodes are joined by no chain: the copied superelement boundary
          // would reference nothing.
          draw_line_col(nodes.x[transf_u(ms)], nodes.y[transf_u(ms)], nodes.x[transf_u(me)],
                        nodes.y[transf_u(me)], 1);
          fail = kTransfCrossing;
          break;
        }
        const bool reversed = ms != me && std::abs(nc.ncnod1[transf_u(found)]) == me;
        w.chn_copy[k] = reversed ? -found : found;
        continue;
      }
      if (c == 1 && draw_adjacent_edge(ms, me, w.bnd) == 0) {
        fail = mirror_flag != 0 ? kTransfMirrorOverlap : kTransfCopyOverlap;
        break;
      }
      int chain = 0;
      nxt_nckey(chain);
      if (s < 0) {
        writ_ndchn(chain, -ms, -me, mm);
      } else {
        writ_ndchn(chain, ms, me, mm);
      }
      run.index_chain(chain);
      w.chn_copy[k] = chain;
    }
    if (fail != 0) break;

    // Boundaries of the copied superelements.
    for (std::size_t j = 0; j < w.se_src.size(); ++j) {
      int src = w.se_src[j];
      const int n = read_se_ndchn(2, src, w.bnd_chains);
      w.bnd_chains.resize(transf_u(n));
      for (std::int32_t& ch : w.bnd_chains) {
        const int entry = w.chain_entry[transf_u(std::abs(ch))];
        const int copy = entry > 0 ? w.chn_copy[transf_u(entry - 1)] : 0;
        const int sign = ch < 0 ? -1 : 1;
        ch = mirror_flag != 0 ? -sign * copy : sign * copy;
      }
      if (mirror_flag != 0) std::reverse(w.bnd_chains.begin(), w.bnd_chains.end());
      writ_se_ndchn(se_dst[j], w.bnd_chains);
    }

    // The next copy is made from this one.
    run.chain_map_index(false);
    for (std::size_t k = 0; k < w.chn_src.size(); ++k) w.chn_src[k] = std::abs(w.chn_copy[k]);
    for (SeamPair& p : pairs_work) {
      if (p.a == p.b) continue;
      int next = 0;
      const int entry = run.map_lookup(p.b);
      if (entry > n_pairs) {
        next = w.map_dst[transf_u(entry)];
      } else {
        for (int i = n_pairs + 1; i <= m && next == 0; ++i) {
          if (w.map_src[transf_u(i)] == p.b) next = w.map_dst[transf_u(i)];
        }
        if (next == 0 && entry > 0) next = w.map_dst[transf_u(entry)];
      }
      p = SeamPair{p.b, next == 0 ? p.b : next};
    }
    w.se_src.swap(se_dst);
  }

  if (fail == 0) {
    update_ndchn_coords();
    if (sel_ndchn_in_region(w.cross_work) == 0) fail = kTransfCrossing;
  }
  clear_indexes(w, run, m);
  if (fail == 0) return;

  // Everything since the undo copy was taken goes.
  model::db_snapshots().rest_tmp();
  kept_flag = 0;
  status = fail;
  if (fail == kTransfBadElement && redraw_after) {
    redraw_pictures();
    draw_ndchn(0);
    draw_mesh();
  } else if (fail == kTransfMirrorOverlap || fail == kTransfCopyOverlap) {
    load_polygon(w);
  } else if (fail == kTransfCrossing) {
    draw_polygon(w);
    draw_ndchn(0);
    grf::g_flush();
  }
}

}  // namespace quelm::model
