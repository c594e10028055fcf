// What both element passes of the direct time step share: the nodes of an element with their
// constraints, and the assembly of a finished element matrix over the skew slices through the
// links of the sliding interface. Used by ts_elemat_linear.cpp and ts_elemat_nonlin.cpp only.
#pragma once

#include <array>

namespace quelm::ts {

inline constexpr int kTsEleMax = 9;

using TsEleMat = std::array<std::array<double, kTsEleMax>, kTsEleMax>;

// The nodes of one element (at most nine) as the element list gives them.
struct TsEleNodes {
  int n = 0;
  int key[kTsEleMax] = {};
  int code[kTsEleMax] = {};
  int eq[kTsEleMax] = {};
  int partner[kTsEleMax] = {};
  double a[kTsEleMax] = {};  // VP_RE
  float x[kTsEleMax] = {}, y[kTsEleMax] = {};
};

int ts_ele_read_nodes(int ele, TsEleNodes& nd);

// Fixed potentials: kind-1 nodes dropped with their rows and columns; kind-2 nodes move
// -scale K(j, k) A_k into every r_j first.
void ts_ele_fixed_potentials(TsEleNodes& nd, TsEleMat& k, double* r, double scale);

// Partners: kind-3 nodes take the partner with row and column negated (a node without partner
// is dropped), kind-4 nodes (code modulo 5) the partner when there is one.
void ts_ele_partners(TsEleNodes& nd, TsEleMat& k, double* r);

// The links of an element's nodes in one skew slice: node i goes to equation e1 with factor c1
// and, for a copy of the sliding interface with a second partner, to e2 with c2 (0: none).
struct TsNodeLinks {
  int e1[kTsEleMax] = {}, e2[kTsEleMax] = {};
  double c1[kTsEleMax] = {}, c2[kTsEleMax] = {};
};
void ts_ele_slice_links(const TsEleNodes& nd, int slice, TsNodeLinks& l);

// Every entry k(i, j) of the element through the links of both nodes, at the slice offset,
// handed to `add` (row, column from 1, value).
template <class Add>
void ts_ele_add_pairs(const TsEleNodes& nd, const TsEleMat& k, const TsNodeLinks& l, int offset,
                      Add&& add) {
  const int o = offset;
  for (int i = 0; i < nd.n; ++i) {
    if (nd.key[i] <= 0 || l.e1[i] == 0) continue;
    for (int j = 0; j < nd.n; ++j) {
      if (nd.key[j] <= 0 || l.e1[j] == 0) continue;
      const double v = k[i][j];
      add(l.e1[i] + o, l.e1[j] + o, l.c1[i] * l.c1[j] * v);
      if (l.e2[i] != 0) add(l.e2[i] + o, l.e1[j] + o, l.c2[i] * l.c1[j] * v);
      if (l.e2[j] != 0) {
        add(l.e1[i] + o, l.e2[j] + o, l.c1[i] * l.c2[j] * v);
        if (l.e2[i] != 0) add(l.e2[i] + o, l.e2[j] + o, l.c2[i] * l.c2[j] * v);
      }
    }
  }
}

// The scaled element matrix and vector into list A and f, once per slice with the offset of
// the slice and the couplings of the interface copies of that slice.
void ts_ele_assemble(const TsEleNodes& nd, const TsEleMat& k, const double* r, int n_node,
                     int n_slices, double* f);

}  // namespace quelm::ts
