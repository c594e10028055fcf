// Flux-fed windings in the static solution: each winding of kind 2 ("wires and flux") adds one
// unknown, its current, and one equation, its prescribed flux linkage, to the node equations.
//
// The coupling coefficient of a node is c_k = t d I_k / A summed over the elements of the
// winding's coil sides (t turns, d direction, I_k the integral of the node's shape function
// over the element, A the coil-side area), so that the flux linkage per unit length is
// sum c_k A_k. Winding row r = Nn + j of the j-th winding reads
//   - sum c_k A_k - L_ext I = - Phi      (r-z models: L_ext and Phi divided by 2 pi)
// and the node equations get - c_k I in column r: the system stays symmetric.
#pragma once

#include <span>

#include "calc/solver/sparse_store.h"

namespace quelm::calc {

// `setup_wdg_coupling`: rebuilds the coupled-winding list and the coupling list of
// `static_field()` and returns their number Nw. Listed are the windings whose first coil side
// has kind 2, and kind 5 ("wires and voltage") while `field_freq` is not 0; their currents are
// cleared first (kind 5 also in a static solution, where it is not listed: a static solution
// has no voltage equation for it, and an unknown without a row would leave the system
// singular). Nodes with constraint code 1 take no part. Runs in x-y for a polar model.
int setup_wdg_coupling();

// `add_wdg_rows`: the rows and columns of the listed kind-2 windings into the system of Nn node
// equations (right-hand side 0-based); their currents are cleared. `flag` is the store's flag.
void add_wdg_rows(int nn, std::span<double> rhs, SysStoreIt& store, int& next_free, int& flag);

// `get_wdg_currents`: the solved winding unknowns x(Nn + j) into the currents of the listed
// kind-2 windings.
void get_wdg_currents(int nn, std::span<const double> x);

// Number of listed windings that get a row (kind 2).
[[nodiscard]] int coupled_row_count();

}  // namespace quelm::calc
