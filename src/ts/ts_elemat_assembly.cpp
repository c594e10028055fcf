/*
 * Carries one element's local matrix and load vector into the global system. The node list is read
 * first, fixed nodes are then taken out and constrained nodes redirected to their partners, and
 * ts_ele_assemble spreads what remains over the skew slices. The steps communicate through
 * TsEleNodes: a key of 0 marks a node as dropped, and eq holds the equation its entries go to.
 * Links of the sliding interface are built on demand and shared through ts_system().
 */
#include "ts/ts_elemat_assembly.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/regions/boundary_conditions.h"
#include "ts/slide_links.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts/ts_triplets.h"

namespace quelm::ts {

int ts_ele_read_nodes(int ele, TsEleNodes& nd) {
  const model::NodTable& nt = model::db().nod_table;
  model::EleNodes nodes{};
  int key = ele;
  int n = model::read_ele_nd(model::kByKey, key, nodes);
  if (n > kTsEleMax) n = kTsEleMax;
  nd.n = n;
  for (int i = 0; i < n; ++i) {
    const int k = nodes[static_cast<std::size_t>(i)];
    const auto K = static_cast<std::size_t>(k);
    nd.key[i] = k;
    nd.code[i] = nt.bc[K];
    nd.eq[i] = std::abs(nt.sv_pntr[K]);
    nd.partner[i] = std::abs(nt.per_nd[K]);
    nd.a[i] = nt.vp_re[K];
    nd.x[i] = nt.x[K];
    nd.y[i] = nt.y[K];
  }
  return n;
}

void ts_ele_fixed_potentials(TsEleNodes& nd, TsEleMat& k, double* r, double scale) {
  for (int c = 0; c < nd.n; ++c) {
    const int kind = model::bcond_class(nd.code[c]);
    if (kind != 1 && kind != 2) continue;
    // The load has to move before the column is cleared below: with scale 2, k[j][c] 3 and
    // potential 0.5, r[j] drops by 3. Rows of fixed nodes handled earlier are already zero, so
    // their r stays 0.
    if (kind == 2)
      for (int j = 0; j < nd.n; ++j) r[j] -= scale * k[j][c] * nd.a[c];
    nd.key[c] = 0;
    for (int j = 0; j < nd.n; ++j) k[j][c] = k[c][j] = 0.0;
    r[c] = 0.0;
  }
}

void ts_ele_partners(TsEleNodes& nd, TsEleMat& k, double* r) {
  const model::NodTable& nt = model::db().nod_table;
  for (int c = 0; c < nd.n; ++c) {
    const int kind = model::bcond_class(nd.code[c]);
    const int p = nd.partner[c];
    if (kind == 3) {
      if (p == 0) {
        nd.key[c] = 0;
        continue;
      }
      nd.key[c] = p;
      nd.eq[c] = std::abs(nt.sv_pntr[static_cast<std::size_t>(p)]);
      // At j == c both statements hit the diagonal, which is negated twice and keeps its sign, as
      // it must for a partner of opposite sign.
      for (int j = 0; j < nd.n; ++j) {
        k[j][c] = -k[j][c];
        k[c][j] = -k[c][j];
      }
      r[c] = -r[c];
    } else if (kind == 4 && p != 0) {
      nd.key[c] = p;
      nd.eq[c] = std::abs(nt.sv_pntr[static_cast<std::size_t>(p)]);
    }
  }
}

void ts_ele_slice_links(const TsEleNodes& nd, int slice, TsNodeLinks& l) {
  TsSystem& sys = ts_system();
  const SlideInterface& si = sys.slide;
  const model::NodTable& nt = model::db().nod_table;
  if (si.copies > 0 && static_cast<int>(sys.links.size()) < slice)
    slide_links_ts(0.0, std::max(slice, ts_state().n_slices), ts_state().skew_angle);
  const auto eq_of = [&](int key) {
    return key > 0 ? std::abs(nt.sv_pntr[static_cast<std::size_t>(key)]) : 0;
  };
  for (int i = 0; i < nd.n; ++i) {
    l.e1[i] = l.e2[i] = 0;
    l.c1[i] = 1.0;
    l.c2[i] = 0.0;
    if (nd.key[i] <= 0) continue;
    const int j = si.node_position(nd.key[i]);
    if (j > 0 && si.positions > 0) {
      const SlideLinks& k = sys.links[static_cast<std::size_t>(slice - 1)];
      const auto J = static_cast<std::size_t>(j - 1);
      // Position j draws on two partner entries, and position 1 wraps round to entry `copies`:
      // with 12 copies it uses entries 0 and 12, while position 5 uses 4 and 3.
      const auto before = j == 1 ? static_cast<std::size_t>(si.copies) : J - 1;
      l.e1[i] = eq_of(k.partner[J]);
      l.e2[i] = eq_of(k.partner[before]);
      l.c1[i] = k.w1 * k.sign1[J];
      l.c2[i] = k.w2 * k.sign2[J];
    } else {
      l.e1[i] = nd.eq[i];
    }
  }
}

void ts_ele_assemble(const TsEleNodes& nd, const TsEleMat& k, const double* r, int n_node,
                     int n_slices, double* f) {
  TsNodeLinks l;
  std::vector<calc::RealTriplet>& left = ts_triplet_lists().left;
  const auto add = [&left](int row, int col, double value) { left.emplace_back(row - 1, col - 1, value); };
  for (int s = 1; s <= n_slices; ++s) {
    // Slices hold consecutive blocks of n_node equations: for slice 3 with n_node 100, equation 7
    // adds to f[206].
    const int o = (s - 1) * n_node;
    ts_ele_slice_links(nd, s, l);
    for (int i = 0; i < nd.n; ++i) {
      if (nd.key[i] == 0 || l.e1[i] == 0) continue;
      f[l.e1[i] + o - 1] += l.c1[i] * r[i];
      if (l.e2[i] != 0) f[l.e2[i] + o - 1] += l.c2[i] * r[i];
    }
    ts_ele_add_pairs(nd, k, l, o, add);
  }
}

}  // namespace quelm::ts
