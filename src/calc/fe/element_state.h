// The element-level records of the field solution: the element list of a solution with the
// kept first-pass element matrices and reluctivity derivatives, and the spline store of the
// magnetisation curves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/fe/element_matrix_cache.h"
#include "calc/fe/element_nodes.h"
#include "calc/solver/sparse_store.h"
#include "platform/parallel_blocks.h"


namespace quelm::calc {

// Room of the per-element work arrays.
inline constexpr int kMaxSolveElements = 70000;

// The elements of one solution in the order of every pass (`solve_ele_list`).
struct SolveEleList {
  std::vector<int> keys;
  std::vector<float> areas;  // m^2, one per entry
  [[nodiscard]] int count() const { return static_cast<int>(keys.size()); }
};

// What the nonlinear passes of one solution read of a list entry and never change within it:
// the gathered element less its reluctivities, magnetisation and node potentials (read afresh
// by every pass), its nodes' partner equations, and where its first-pass matrix is kept.
struct PassElement {
  bool present = false;  // in use, with a first-pass matrix kept
  EleData data;
  std::array<int, kEleDim> partner_eq{};
  bool kept_in_file = false;  // types 3 and 4: in `PassElements::file_values`
  std::size_t kept_offset = 0;
  int kept_nodes = 0;
  // The interval of its curve's table where the last pass found the element's field: the next
  // pass starts its lookup there (the field moves little from pass to pass).
  long curve_interval = -1;
};

// The list entries as the first nonlinear pass of a solution found them, for the passes after
// it. The linear pass, which forms the kept matrices of a solution afresh (a new mesh, a moved
// rotor, other data), drops them.
struct PassElements {
  bool valid = false;
  // A magnet of the list may report its missing curve through the message door (found by the
  // pass that gathers): every pass then makes its changes of the model in list order.
  bool may_report = false;
  std::vector<PassElement> entries;
  std::vector<double> file_values;  // the matrices of types 3 and 4 read from the scratch file
  // With the direct solver, the first nonlinear pass of a solution also finds the entries of
  // every pass in direct form (`product_terms`): the element matrix entries, each its
  // geometric term at its position, with the list entry whose reluctivity scales it
  // (`product_weight`), and the right-hand side entries per element. The passes in direct form
  // after it hand the matrix over as that product (`sparse_chol_keep_product`, which holds
  // the terms from then on).
  enum class Product { none, found, kept, refused };
  Product product = Product::none;
  std::vector<SysEntry> product_terms;
  std::vector<int> product_weight;
  // The right-hand side entries of list entry i in direct form: `rhs_entries` from
  // `rhs_start[i]` to `rhs_start[i + 1]`; `special[i]`: they change from pass to pass (a magnet,
  // or a node of given potential), else they are those of the pass that found them, whatever
  // the reluctivity.
  std::vector<SysEntry> rhs_entries;
  std::vector<std::uint32_t> rhs_start;
  std::vector<char> special;
};

struct ElementState {
  SolveEleList solve_ele_list;
  // First-pass element matrices of the types 1 and 2 in list order (`elemat_store`): per local
  // node j, q_j and then S(j, 1..j).
  std::vector<double> elemat_store;
  // The relaxed d nu_r / d(B^2) per element key (`dnu_store`).
  std::vector<float> dnu_store = std::vector<float>(kMaxSolveElements + 1, 0.0f);
  // The entries of the element blocks of a nonlinear pass, one list per block, kept with their
  // room from pass to pass. Each list on a cache line of its own: the threads of a pass append
  // to their blocks' lists side by side, and lists sharing a line made every append a miss.
  struct alignas(64) BlockEntries {
    std::vector<SysEntry> list;
    std::vector<SysEntry> terms;  // the entries in direct form of the pass that finds them
  };
  std::vector<BlockEntries> block_entries;
  PassElements pass_elements;
  // The threads of the element blocks, kept from pass to pass while a `PassThreadsScope` lives
  // (none: each pass makes its own).
  std::unique_ptr<platform::BlockThreads> pass_threads;
  // While a multi-position run goes on: the first-pass matrices kept between its positions.
  std::unique_ptr<ElementMatrixCache> matrix_cache;
};

}  // namespace quelm::calc
