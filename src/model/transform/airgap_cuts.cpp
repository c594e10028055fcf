#include "model/transform/airgap_cuts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_node_chains.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/intersect_lines.h"
#include "model/geometry/plane_geometry.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/element_geometry.h"
#include "model/mesh/mesh_delete.h"
#include "model/regions/boundary_conditions.h"
#include "model/regions/point_in_node_loop.h"

namespace quelm::model {

namespace {

auto at(int key) { return static_cast<std::size_t>(std::abs(key)); }

// One node chain of the work table: its key (negated once the chain is taken into a cut) and
// its end nodes.
struct WorkChain {
  int key = 0;
  int start = 0;
  int end = 0;
};

// Boundary or interior cut records as one view: end nodes, widths, chain counts.
template <int N>
struct CutList {
  CutEnds<N>& ends;
  std::array<float, static_cast<std::size_t>(N)>& widths;
  std::array<int, static_cast<std::size_t>(N)>& chains;
  int& count;

  void swap_ends(int k) { std::swap(ends.first(k), ends.second(k)); }
  void swap_rows(int a, int b) {
    std::swap(ends.first(a), ends.first(b));
    std::swap(ends.second(a), ends.second(b));
    std::swap(widths[static_cast<std::size_t>(a - 1)], widths[static_cast<std::size_t>(b - 1)]);
    std::swap(chains[static_cast<std::size_t>(a - 1)], chains[static_cast<std::size_t>(b - 1)]);
  }
  // Removes the cuts with an end node that is missing or no longer in the model.
  void drop_incomplete() {
    const NodTable& nt = db().nod_table;
    int kept = 0;
    for (int k = 1; k <= count; ++k) {
      const int a = ends.first(k), b = ends.second(k);
      if (a == 0 || b == 0 || !nt.in_use(std::abs(a)) || !nt.in_use(std::abs(b))) continue;
      ++kept;
      ends.first(kept) = a;
      ends.second(kept) = b;
      widths[static_cast<std::size_t>(kept - 1)] = widths[static_cast<std::size_t>(k - 1)];
      chains[static_cast<std::size_t>(kept - 1)] = chains[static_cast<std::size_t>(k - 1)];
    }
    for (int k = kept + 1; k <= count; ++k) {
      ends.first(k) = ends.second(k) = 0;
      widths[static_cast<std::size_t>(k - 1)] = 0.0f;
      chains[static_cast<std::size_t>(k - 1)] = 0;
    }
    count = kept;
  }
  // Puts the end inside the closed path first.
  void orient(std::span<const float> px, std::span<const float> py) {
    const NodTable& nt = db().nod_table;
    for (int k = 1; k <= count; ++k) {
      const int a = std::abs(ends.first(k));
      if (a == 0 || !nt.in_use(a)) continue;
      int e1 = 0, e2 = 0;
      if (pnt_in_poly_edge(px, py, nt.x[at(a)], nt.y[at(a)], e1, e2) == -2) swap_ends(k);
    }
  }
};

double node_angle_2pi(int node) {
  const NodTable& nt = db().nod_table;
  double a = polar_angle_dbl(nt.x[at(node)], nt.y[at(node)]);
  if (a < 0.0) a += kTwoPiDouble;
  return a;
}

// The sector between the outside nodes a and b of the first two boundary cuts, as an angle:
// of the two arcs between their polar angles, the one that holds the model (the centre of its
// first element), so that a sector lying across the negative x axis gets its own width.
float rotation_period(int a, int b) {
  const NodTable& nt = db().nod_table;
  const double p1 = polar_angle_dbl(nt.x[at(a)], nt.y[at(a)]);
  const double p2 = polar_angle_dbl(nt.x[at(b)], nt.y[at(b)]);
  const double span = std::fabs(p2 - p1);
  const EleTable& et = db().ele_table;
  for (int k = 1; k <= et.hwm; ++k) {
    if (!et.in_use(k) || et.sekey[at(k)] <= 0) continue;
    int type = 0;
    float r = 0.0f, phi = 0.0f;
    get_ele_centre_pol(k, type, r, phi);
    const double c = phi;
    const bool between = c >= std::min(p1, p2) && c <= std::max(p1, p2);
    return static_cast<float>(between ? span : kTwoPiDouble - span);
  }
  return static_cast<float>(span);
}

}  // namespace

int cut_airgap_ndchn(int np, std::span<const float> xs, std::span<const float> ys,
                     float moved_angle, int rotate, int linear, AirgapCutSet& cuts,
                     std::span<const std::int32_t> boundary_nodes, CutSearchResult& result) {
  const BoundaryCuts saved_boundary = cuts.saved_boundary;
  const InteriorCuts saved_interior = cuts.saved_interior;
  cuts = AirgapCutSet{};
  cuts.saved_boundary = saved_boundary;
  cuts.saved_interior = saved_interior;
  result = CutSearchResult{};
  if (linear == 1 && control().coord_system == kCoordPolar &&
      std::fabs(moved_angle) < 0.0349066f)
    return kCutsFound;
  const int n = std::min({np, static_cast<int>(xs.size()), static_cast<int>(ys.size())});
  if (n < 2) return kCutsFound;

  // The closed path: point n + 1 is point 1 again.
  std::vector<float> px(xs.begin(), xs.begin() + n), py(ys.begin(), ys.begin() + n);
  px.push_back(px.front());
  py.push_back(py.front());

  // The air-gap superelements: those holding a path point. Their mesh goes only once the cuts
  // are known, so that a refused search leaves the model as it was.
  for (int i = 0; i < n; ++i) {
    int ele = 0, found = 1;
    find_ele_at_xy(px[at(i)], py[at(i)], ele, found);
    if (found != 0 || ele <= 0) continue;
    const int se = std::abs(static_cast<int>(db().ele_table.sekey[at(ele)]));
    if (se > 0 && std::find(cuts.airgap_se.begin(), cuts.airgap_se.end(), se) == cuts.airgap_se.end())
      cuts.airgap_se.push_back(se);
  }

  // The work table of all chains and the chains at each node.
  std::vector<WorkChain> work;
  std::unordered_map<int, std::vector<std::size_t>> at_node;
  const NdchnTable& ct = db().ndchn_table;
  // The place of each chain key in the work table, for the chains the index finds near a
  // stretch of the path.
  std::vector<std::int32_t> work_of_key(static_cast<std::size_t>(std::max(ct.hwm, 0)) + 1, -1);
  for (int k = 1; k <= ct.hwm; ++k) {
    if (!ct.in_use(k)) continue;
    int key = k, s = 0, e = 0, m = 0;
    read_ndchn_sign(kByKey, key, s, e, m);
    WorkChain w{k, std::abs(s), std::abs(e)};
    at_node[w.start].push_back(work.size());
    if (w.end != w.start) at_node[w.end].push_back(work.size());
    work_of_key[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(work.size());
    work.push_back(w);
  }

  CutList<kMaxBoundaryCuts> bnd{cuts.boundary, cuts.boundary_widths, cuts.boundary_chains,
                                cuts.boundary_count};
  CutList<kMaxInteriorCuts> inr{cuts.interior, cuts.interior_widths, cuts.interior_chains,
                                cuts.interior_count};
  const NodTable& nt = db().nod_table;
  auto in_boundary_list = [&](int node) {
    int pos = 0;
    return index_in_list(boundary_nodes, node, pos) == 0;
  };

  // Follows the line of chains from node h (coming from prev) while exactly one untaken chain
  // goes on; returns the node where two or more go on (or where a shift's boundary line bends
  // by more than 60 degrees), 0 at a dead end.
  auto follow = [&](int h, int prev, bool check_bend, int& chains_taken) {
    for (;;) {
      std::size_t next = work.size();
      bool several = false;
      const auto it = at_node.find(h);
      if (it != at_node.end()) {
        for (const std::size_t i : it->second) {
          if (work[i].key <= 0) continue;
          if (next == work.size()) {
            next = i;
          } else {
            several = true;
            break;
          }
        }
      }
      if (next == work.size()) return 0;
      if (several) return h;
      const int far = work[next].start == h ? work[next].end : work[next].start;
      if (check_bend) {
        const float bend = angle_three_points({nt.x[at(prev)], nt.x[at(h)], nt.x[at(far)]},
                                              {nt.y[at(prev)], nt.y[at(h)], nt.y[at(far)]});
        if (bend < 120.0f || bend > 240.0f) return h;
      }
      work[next].key = -work[next].key;
      ++chains_taken;
      prev = h;
      h = far;
    }
  };

  // The first stretch of the path looks at every chain not taken yet, for the highest boundary
  // code among them as well; a later stretch can only meet chains whose box meets its own, and
  // those the chain index gives, in key order (the order of the work table). The chains a later
  // stretch looks at were untaken throughout the first one, which saw their codes.
  int highest_code = -1;
  std::vector<std::int32_t> near;
  std::vector<std::size_t> order(work.size());
  for (std::size_t w = 0; w < work.size(); ++w) order[w] = w;
  for (int i = 0; i < n; ++i) {
    const double sx1 = px[at(i)], sy1 = py[at(i)], sx2 = px[at(i + 1)], sy2 = py[at(i + 1)];
    if (i > 0) {
      chains_near_box(std::min(sx1, sx2), std::min(sy1, sy2), std::max(sx1, sx2),
                      std::max(sy1, sy2), near);
      order.clear();
      for (const std::int32_t key : near) {
        const auto k = static_cast<std::size_t>(key);
        if (k < work_of_key.size() && work_of_key[k] >= 0)
          order.push_back(static_cast<std::size_t>(work_of_key[k]));
      }
    }
    for (const std::size_t wi : order) {
      WorkChain& w = work[wi];
      if (w.key <= 0) continue;
      const int code = nt.bc[at(w.start)];
      if (code > highest_code) {
        highest_code = code;
        if (code == 3) result.period_kind = 3;
      }
      const double x1 = nt.x[at(w.start)], y1 = nt.y[at(w.start)];
      const double x2 = nt.x[at(w.end)], y2 = nt.y[at(w.end)];
      const double lox = std::min(sx1, sx2), hix = std::max(sx1, sx2);
      const double loy = std::min(sy1, sy2), hiy = std::max(sy1, sy2);
      if ((x1 < lox && x2 < lox) || (x1 > hix && x2 > hix)) continue;
      if ((y1 < loy && y2 < loy) || (y1 > hiy && y2 > hiy)) continue;
      double cx = 0.0, cy = 0.0;
      if (intersect_lines_d(x1, x2, y1, y2, sx1, sx2, sy1, sy2, cx, cy) != 2) continue;

      w.key = -w.key;
      result.crossed = 1;
      int st1 = 0, st2 = 0;
      const int r1 = pnt_in_node_loop(px[at(i)], py[at(i)], boundary_nodes, st1);
      const int r2 = pnt_in_node_loop(px[at(i + 1)], py[at(i + 1)], boundary_nodes, st2);
      if (st1 != 0 || st2 != 0) {
        write_mess(" Error with node chain or path 2 ");
        return kCutsRefused;
      }
      const auto width = static_cast<float>(
          std::sqrt(0.25 * ((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1))));
      const bool boundary =
          (r1 > 0 || r2 > 0) && (in_boundary_list(w.start) || in_boundary_list(w.end));
      int k = 0;
      if (boundary) {
        if (bnd.count == kMaxBoundaryCuts) {
          write_mess("Max. 4 cuts with nd-chains possible");
          return kCutsRefused;
        }
        k = ++bnd.count;
        bnd.widths[at(k - 1)] = width;
      } else {
        if (inr.count == kMaxInteriorCuts) {
          write_mess("More than 600 cuts with int. nd-chains");
          return kCutsRefused;
        }
        k = ++inr.count;
        inr.widths[at(k - 1)] = width;
      }
      int taken = 1;
      const bool bend = boundary && linear == 1;
      std::array<int, 2> ends{};
      int recorded = 0;
      for (const int side : {1, 2}) {
        const int from = side == 1 ? w.start : w.end;
        const int other = side == 1 ? w.end : w.start;
        const int end = follow(from, other, bend, taken);
        if (end != 0) ends[at(recorded++)] = end;
      }
      if (boundary) {
        bnd.ends.first(k) = ends[0];
        bnd.ends.second(k) = ends[1];
        bnd.chains[at(k - 1)] = taken;
      } else {
        inr.ends.first(k) = ends[0];
        inr.ends.second(k) = ends[1];
        inr.chains[at(k - 1)] = taken;
      }
    }
  }

  auto no_cuts = [&] {
    bnd.count = 0;
    inr.count = 0;
    result.period = 0.0f;
  };
  if (result.crossed == 0) {
    cuts.airgap_se.clear();
    no_cuts();
    return kCutsFound;
  }
  int regenerate = 2;
  if (airgap_cut_state().cut_question_mode == 1) {
    int answer = 2;  // Yes preselected
    message_n("Delete crossed nd-chains ( Yes/No )", 1, answer);
    if (answer == 1) {
      cuts = AirgapCutSet{};
      cuts.saved_boundary = saved_boundary;
      cuts.saved_interior = saved_interior;
      return kCutsFound;
    }
    message_n("Crossed nd-chains deleted, Generate new ones ( Yes/No )", 1, regenerate);
  }

  if (bnd.count == 1) bnd.chains[0] = 0;
  for (const int se : cuts.airgap_se) {
    if (db().se_table.in_use(se)) del_se_mesh(se);
  }
  for (const WorkChain& w : work) {
    if (w.key >= 0) continue;
    if (ct.in_use(-w.key)) del_ndchn(-w.key);
    cuts.deleted_chains.push_back(-w.key);
  }
  cuts.airgap_se_count = static_cast<int>(cuts.airgap_se.size());
  if (regenerate == 1) {
    no_cuts();
    return kCutsFound;
  }

  // Interior cuts: the end inside the path first; cuts left without an end go.
  inr.orient(px, py);
  inr.drop_incomplete();

  if (bnd.count >= 1) {
    bnd.orient(px, py);
    float widest = 0.0f;
    for (int k = 1; k <= bnd.count; ++k) widest = std::max(widest, bnd.widths[at(k - 1)]);
    for (int k = 1; k <= bnd.count; ++k) bnd.widths[at(k - 1)] = widest;
    auto in_order = [&](int a, int b) {
      if (bnd.ends.first(a) == 0 || bnd.ends.first(b) == 0) return;
      if (node_angle_2pi(bnd.ends.first(b)) < node_angle_2pi(bnd.ends.first(a))) bnd.swap_rows(a, b);
    };
    if (rotate == 1 && bnd.count >= 2) {
      in_order(1, 2);
      if (bnd.count == 4) in_order(3, 4);
    }
  }
  const BoundaryCuts& b = cuts.boundary;
  if (bnd.count >= 2 && b.first(1) != 0 && b.second(1) != 0 && b.first(2) != 0 &&
      b.second(2) != 0) {
    for (int k = 1; k <= bnd.count; ++k) {
      for (const int node : {b.first(k), b.second(k)}) {
        if (node != 0 && nt.in_use(std::abs(node)))
          result.period_kind = std::max(result.period_kind, static_cast<int>(nt.bc[at(node)]));
      }
    }
    bnd.drop_incomplete();
    if (bnd.count >= 2) {
      const int o1 = b.second(1), o2 = b.second(2);
      if (rotate == 1) {
        result.period = rotation_period(o1, o2);
      } else {
        result.period = static_cast<float>(
            std::hypot(static_cast<double>(nt.x[at(o2)]) - nt.x[at(o1)],
                       static_cast<double>(nt.y[at(o2)]) - nt.y[at(o1)]));
      }
    }
  }
  return kCutsFound;
}

}  // namespace quelm::model
