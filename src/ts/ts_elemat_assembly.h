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

// The scaled element matrix and vector into list A and f, once per slice with the offset of
// the slice and the couplings of the interface copies of that slice.
void ts_ele_assemble(const TsEleNodes& nd, const TsEleMat& k, const double* r, int n_node,
                     int n_slices, double* f);

}  // namespace quelm::ts
