// Element level of the vector-potential assembly, free of the model database: the geometric
// element matrix of one element from its coordinates, the node constraints (fixed potentials,
// periodic and antiperiodic partners) and the hand-over of the element's entries to the sparse
// system and the right-hand side.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "calc/fe/element_integration.h"
#include "calc/solver/sparse_store.h"

namespace quelm::calc {

// Node constraint codes (`CONSTR` modulo 5).
inline constexpr int kConstrFree = 0;
inline constexpr int kConstrZero = 1;
inline constexpr int kConstrGiven = 2;
inline constexpr int kConstrAntiPeriodic = 3;
inline constexpr int kConstrPeriodic = 4;

// The matrix S (full after `mirror_lower`) and source vector q of one element with n nodes, in
// double precision.
struct EleSystem {
  int n = 0;
  EleMatrix s{};
  std::array<double, kEleDim> q{};
};

// What the assembly needs of an element's node: its potential, constraint code, equation
// number (absolute value used, 0 = none), and its periodic partner's key and equation number.
struct EleNode {
  float vp = 0.0f;
  int constr = 0;
  int eq = 0;
  int partner = 0;
  int partner_eq = 0;
};

// Geometric element matrix and source vector of the linear pass (lower triangle filled):
//   type 1 in x-y, closed form with b_i = y_j - y_k, c_i = x_k - x_j and the element area A:
//     S_ij = (b_i b_j + c_i c_j) / (4 A), q_i = J A / 3, or for a magnet (m1 c_i - m2 b_i) / 2,
//     A from the coordinates (the 4-byte `area` only tells whether the element has one);
//   types 1 to 4 otherwise: the integrals of `ele_shape_cb` with the element's Gauss rule.
// `n` is the element's node count (at most 9). Returns kEleNoMatrix for other types (nothing
// filled), kEleDistorted for an element turned inside out or folded (a non-positive Jacobian
// at a point, or for the closed form no positive area: what is filled is not its matrix).
Status ele_matrix_linear(int type, int n, const float* x, const float* y, float area, float m1,
                         float m2, float j, bool magnet, int coord_system, EleSystem& out);

// Completes S from its lower triangle.
void mirror_lower(EleSystem& e);

// Fixed potentials: a node with code 1 or 2 leaves the element (active[j] = false) after its
// row, column and q_j are zeroed; for code 2 first q_i -= scale * S_ij A_j for every i.
void apply_fixed_potentials(EleSystem& e, std::span<const EleNode> nodes, double scale,
                            std::span<bool> active);

// True when an active node has a zero diagonal entry (a degenerate element).
bool zero_active_diagonal(const EleSystem& e, std::span<const bool> active);

// Periodic partners: an antiperiodic node (code 3) negates its row and column (the diagonal
// keeps its sign) and q_j; a node with code 3 or 4 and a partner takes the partner's equation
// number. Fills eq[j] with the equation each local node assembles into.
void apply_periodic(EleSystem& e, std::span<const EleNode> nodes, std::span<const bool> active,
                    std::span<int> eq);

// Adds the element into the system: rhs[e_i] += q_i and, for e_i <= e_j, the entry
// factor * S_ij through `add_sys_entry`. Returns the store's flag (0, or 2 when full).
[[nodiscard]] int assemble_element(const EleSystem& e, std::span<const bool> active, std::span<const int> eq,
                                   double factor, std::span<double> rhs, SysStoreIt& store, int& next_free);

// The hand-overs `assemble_element` makes of the element, in its order, appended to `out`.
void collect_element(const EleSystem& e, std::span<const bool> active, std::span<const int> eq,
                     double factor, std::vector<SysEntry>& out);

// The right-hand side hand-overs of `collect_element` alone, in its order.
void collect_element_rhs(const EleSystem& e, std::span<const bool> active, std::span<const int> eq,
                         std::vector<SysEntry>& out);

}  // namespace quelm::calc
