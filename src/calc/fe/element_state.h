// The element-level records of the field solution: the element list of a solution with the
// kept first-pass element matrices and reluctivity derivatives, and the spline store of the
// magnetisation curves.
#pragma once

#include <memory>
#include <vector>

#include "calc/fe/element_matrix_cache.h"
#include "calc/solver/sparse_store.h"


namespace quelm::calc {

// Room of the per-element work arrays.
inline constexpr int kMaxSolveElements = 70000;

// The elements of one solution in the order of every pass (`solve_ele_list`).
struct SolveEleList {
  std::vector<int> keys;
  std::vector<float> areas;  // m^2, one per entry
  int count() const { return static_cast<int>(keys.size()); }
};

struct ElementState {
  SolveEleList solve_ele_list;
  // First-pass element matrices of the types 1 and 2 in list order (`elemat_store`): per local
  // node j, q_j and then S(j, 1..j).
  std::vector<double> elemat_store;
  // The relaxed d nu_r / d(B^2) per element key (`dnu_store`).
  std::vector<float> dnu_store = std::vector<float>(kMaxSolveElements + 1, 0.0f);
  // The entries of the element blocks of a nonlinear pass, one list per block, kept with their
  // room from pass to pass.
  std::vector<std::vector<SysEntry>> block_entries;
  // While a multi-position run goes on: the first-pass matrices kept between its positions.
  std::unique_ptr<ElementMatrixCache> matrix_cache;
};

}  // namespace quelm::calc
