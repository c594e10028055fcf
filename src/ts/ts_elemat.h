// The field part of the direct time step's system: every listed element's geometric matrix K
// (the stiffness for a relative reluctivity of 1) and magnet source r, scaled by the element's
// reluctivity, under its node constraints, added to the constant left-hand list A and to the
// right-hand side f once per skew slice through the links of the sliding interface.
//
// Pass 1 (`ele_sys_ts_dbl`) integrates the elements and caches K and r unscaled (types 1 and
// 2 in memory, types 3 and 4 in the element-matrix work file, which the caller rewinds before
// each pass); the later passes (`ele_sys_nonlin_ts_dbl`) update the reluctivities from the
// magnetisation curves and read the caches back in the same order.
#pragma once

#include <span>
#include <string>

#include "base/status.h"

namespace quelm::ts {

// 1/mu0 in A/(T m), in single precision as the element tables use it.
inline constexpr double kTsNu0 = 795774.6875;

// `ele_sys_ts_dbl`: the linear system of pass 1 into list A and `f` (unknown i at index
// i - 1). Status 0, or 1 after a failing element (a non-positive Jacobian, a zero diagonal at a
// free node, a type without a matrix or an element without nodes; `message` names the first),
// from which on every element is marked red and none is assembled.
[[nodiscard]] int ele_sys_ts_dbl(int n_node, int n_slices, double* f, std::string& message);

// `ele_sys_nonlin_ts_dbl`: the system of a later pass with relaxed reluctivities from the
// curves (correction system when `newton_flag` is clear, full system when set), into list A
// and `f`; the largest and smallest relative permeability come back. Status 1 when a magnet's
// curve is missing (the caller's 301), else 0. Beside the relaxed change (`nonlin_state`'s
// norm) it leaves the change without relaxation in `ts_system().work.settle`.
[[nodiscard]] int ele_sys_nonlin_ts_dbl(int n_node, int n_slices, double* f, float& mur_max,
                                        float& mur_min);

// `ele_sys_conduc_ts_dbl`: the conductance matrix f sigma int N_i N_j of every element of a
// solid conductor (superelements of positive conductivity whose conductor kind is no wire, 1, 2
// or 5), under the node constraints, into the time-step dependent lists B and D, once per
// skew slice through the links of the interface copies. `status` 1 after a distorted element
// (its matrix is still added), else 0.
Status ele_sys_conduc_ts_dbl(int n_node, int n_slices);

struct TsSysStore;

// `ele_sys_conductance`: the same matrices in single precision, over dt, into the conductance
// values C of the iterative step's store (cleared first): one block, no interface copies, each
// off-diagonal entry once in the column of the smaller equation. `status` 2 when the store ran
// full, 1 after the first entry of a distorted element; the routine returns at once then.
// `skip_voltage_bars`: the current formulation carries the eddy currents of a voltage-fed bar
// in its bar meshes, and those bars get no conductance there.
Status ele_sys_conductance(float dt, TsSysStore& store, bool skip_voltage_bars = false);

// rhs(i) += sum_j C(i, j) x_old(j) over the node unknowns 1..n_node: the previous-step term of
// the conductances in the system of a step of the current formulation.
void ts_conductance_rhs(TsSysStore& st, std::span<const double> x_old, int n_node);

// The massive conductors of the current formulation (the current-fed bars of
// `ts_system().massive_sr`, unknowns n_field + 1, ..., after the node unknowns of every skew
// slice and before the circuit unknowns of the winding groups): beside its impressed current each
// subregion carries eddy currents sigma (d u / L - dA/dt) (d its direction, L the turn length at
// the element: the iron length l, in an r-z model the ring's 2 pi r) whose sum over it vanishes,
// u the voltage they need, one unknown. The row of u, scaled by -dt / Lw so that the system
// stays symmetric (Lw the turn length over the weight of the node rows, l or 2 pi; a and int N_k
// of the section's plane measure):
//   (u, k)  -sigma d f int N_k / Lw     (also the field row k's entry of u)
//   (u, u)  sum of sigma f a dt / (L Lw) over the elements (sigma f S dt / l^2 in a plane model)
//   rhs(u)  -sum_k sigma d f int N_k / Lw A_old(k).
// The impressed current I spreads as the conductance does, sigma f u0 / L with u0 = I / G (G
// the sum of sigma f a / L, `ts_massive_conductance`): the node rows get that density less the
// uniform one of the element sources (nothing in a plane conductor of one conductivity).
// Status 0, 2 when the store ran full, 1 for a distorted element (`message` names it).
[[nodiscard]] int ts_massive_rows(TsSysStore& st, float dt, std::span<const double> x_old,
                                  int n_node, int n_field, std::string& message);

// Relaxation factor of an iron element at B^2 (T^2) in pass `pass`: lambda, 0.1 lambda between
// 4.3 and 8 T^2 up to pass 25, 0.2 lambda above 4.3 T^2 from pass 26, 0.4 lambda from pass 51.
// In a step that continues the field of the step before (`continued`), the element starts
// from its reluctivity of that step and iron between 4.3 and 8 T^2 takes the 0.4 lambda of the
// late passes from the first pass on: held at 0.1 lambda it would trail the turning rotor by
// steps.
float ts_iron_relax(float b2, int pass, float lambda, bool continued = false);
// The relaxed reluctivity of an element that is no magnet: linear toward a smaller curve
// value, harmonic with 0.8 phi toward a larger one.
float ts_relax_nu(float nu_new, float nu_old, float phi);

}  // namespace quelm::ts
