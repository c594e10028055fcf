// The circuit windings of a time-stepping run and their coupling to the field: which windings
// take part in circuit equations, the coefficients that link a winding's current or voltage to
// the node potentials of its conductor elements, the DC resistance of each winding, the choice
// of the direct factorisation, and the winding sources in the right-hand side of a direct step.
//
// Conductor kind of a winding: the type of the first subregion of its own list (1 wire fed by
// current, 2 wire fed by flux, 3 bar fed by current, 4 bar fed by flux, 5 wire fed by voltage,
// 6 bar fed by voltage). Coupling entries exist only at nodes with an equation.
#pragma once

#include <string>

#include "base/status.h"

namespace quelm::ts {

// Status of a set-up that met an element with a non-positive Jacobian (the message names it).
inline constexpr int kTsDistortedElement = 303;

inline constexpr int kCplMaxNodes = 9;

// The nodes of an element with I_k = integral of N_k over it (A_e / 3 for a plane linear
// triangle): the coupling of a conductor to the node potentials.
struct CplElement {
  int n = 0;
  int nodes[kCplMaxNodes] = {};
  double integral[kCplMaxNodes] = {};
};

// The integrals of element `ele`; false when the Jacobian is not positive at a point (an
// element type without shape functions couples nothing: n = 0).
bool cpl_element_integrals(int ele, CplElement& out);

// The conductor kind of winding `key`, 0 for a winding without subregions.
int ts_wdg_kind(int key);
// Whether winding `key` is a voltage-fed bar winding whose bars (one a conductor element) get
// meshes of their own in the current formulation: one outside a star or cage group.
bool ts_bar_meshed(int key);

// `set_wdg_coupling_dvp`: the circuit windings of the vector-potential formulation (kinds 1,
// 3, 5, 6), one coupling entry per conductor element and node with an equation (bars
// I_k d sigma / l, wires I_k d N / A), and the DC resistance of every winding, into
// `ts_system()`. Returns 0, or kTsDistortedElement with the message naming the element.
[[nodiscard]] int set_wdg_coupling_dvp(std::string& message);

// `set_wdg_coupling_dcur`: after the `offset` rows of the massive conductors, one row per
// winding of kind 2, 5 or 6 in the source-region lists and the compressed coupling rows (wires
// merge a node's entries, voltage-fed bars keep one per element and node, tagged with the
// element), with the bar elements and their areas. `rows` receives the number of rows; the
// status is 0 or kTsDistortedElement (the rows made before the element are counted).
Status set_wdg_coupling_dcur(int offset, int& rows, std::string& message);

// `get_curr_windings`: appends every winding of kind 1 to the source-region lists after
// `offset` rows; returns their number.
int get_curr_windings(int offset);

// `check_solver_ts`: the LU factorisation with circuit unknowns (`lu_flag` 1) when a winding's
// first subregion is a bar fed by current or a wire fed by voltage, or it has a positive
// external resistance or inductance; else LDLT. Writes "LDLT-Solver" or "LU-Solver" to the
// console (nothing without windings). Status 0, message blanks.
Status check_solver_ts(std::string& message, int message_length);

// `set_src_rhs_ts`: the winding sources into the right-hand side of the direct step (`rhs`
// from index 0 = unknown 1): with `lu_flag` the current or voltage of each circuit into its
// third unknown; without, coefficient x voltage (voltage-fed bars) or current (current-fed
// wires) at each coupled node's equation in each of the S slices of N node unknowns.
void set_src_rhs_ts(int n, int slices, double* rhs);

}  // namespace quelm::ts
