// The mechanical system on the magnetic mesh: equation numbering, stiffness, mass and load
// assembly, and the copy of a solution into the nodes.
//
// Unknowns are two displacement components per node in the node's local direction pair
// (`MechRecords::dir_cos/dir_sin`): the first along (c, s), the second along (-s, c). The
// node's integer word (`sv_pntr`) holds its first equation number, `eq_word2` the second.
// Every element matrix, formed in x/y components, is turned to the local components of its
// nodes (T^T K T) before it enters the system; fixed components (the constraint table of
// `mech_fixed_components`) get their row and column cleared and 1 on the diagonal. The
// assemblies write the symmetric linked store through `add_sys_entry` (the solver choice is
// held at the store for their duration), switch the coordinate system to cartesian while they
// run, and fill each finished element in colour 2 (a failed one in colour 1).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "calc/fe/mech_element.h"
#include "calc/mech/mech_records.h"
#include "calc/solver/sparse_store.h"

namespace quelm::calc {

// Which local components of a node are held, from its constraint code and its partner's code
// (signs ignored), tested in this order: code 1 both; code 5 the first; codes 6, 8, partner
// codes 8 and 9, code 9 the second; otherwise none.
struct FixedComponents {
  bool first = false;
  bool second = false;
};
FixedComponents mech_fixed_components(int code, int partner_code);

// Status of a numbering that met an element it cannot take (the message names it).
inline constexpr int kMechElementRefused = 7;

// Numbers two equations for every node of an element of a superelement with Young's modulus
// above 0, in node-table order, and lists those elements with their areas. An element of such
// a superelement whose type has no mechanical shape functions (not 1 to 4) or whose area is
// not positive (clockwise or folded) is refused: status kMechElementRefused and a message
// naming it; otherwise status 0.
[[nodiscard]] int number_equations_mech(MechRecords& r, std::string& message);

// Assembles the stiffness of the listed elements into the store (values cleared first; the
// caller has initialised it for r.ndof equations). Status 0; 1 after an element whose
// Jacobian was not positive (the assembly ends there); 2 when the store ran full.
[[nodiscard]] int ele_sys_stiff_mech(const MechRecords& r, SysStoreIt& store, int& next_free);

// M = sum_g w_g det J_g rho N^T N of one element (the two components uncoupled). Returns 1
// when a determinant was not positive, else 0.
[[nodiscard]] int ele_mass_integ(int n, const float* x, const float* y, double rho, const GaussRule& rule,
                                 ShapeSet field, ShapeSet geo, MechMatrix& m);

// The consistent mass of the listed elements, turned to the nodes' local components like the
// stiffness, with the same constraint rule and statuses.
[[nodiscard]] int ele_sys_mass_mech(const MechRecords& r, SysStoreIt& store, int& next_free);

// The centrifugal nodal forces of one element spinning about the origin at `speed` (1/min;
// below 1.1 none): rho omega^2 times the element's first moments, shared equally by its n
// nodes. fx and fy receive n values.
void ele_centrif_force(int n, const float* x, const float* y, double rho, double speed,
                       double* fx, double* fy);

// The nodal forces K u_free of the free thermal expansion of one element at temperature t
// (deg C, reference 20). Returns the status of the element stiffness.
[[nodiscard]] int ele_therm_force(int type, int n, const float* x, const float* y, double e, double nu,
                                  double alpha, double t, double* fx, double* fy);

// The right-hand side (index = equation number - 1, r.ndof entries, cleared first): the node
// forces (x 1000: N per metre of depth), applied once per node, the centrifugal load at the
// model speed and, in analysis mode 2, the thermal expansion of superelements not at 20 deg C;
// turned to local components, fixed components dropped. Returns 1 when a thermal evaluation
// met a non-positive Jacobian (the loop goes on), else 0.
[[nodiscard]] int ele_sys_force_mech(const MechRecords& r, std::vector<double>& rhs);

// Copies a solution (index = equation - 1) into VP_RE (first local component) and VP_IM
// (second) of the nodes.
void store_displ_mech(std::span<const double> solution, const MechRecords& r);
// The same turned into x (VP_RE) and y (VP_IM) displacements with the node directions of r:
// u_x = a1 cos - a2 sin, u_y = a1 sin + a2 cos, a component without equation counting 0. In a
// polar model the local components are radial and tangential, so a picture that moves the
// nodes needs these.
void store_displ_mech_xy(std::span<const double> solution, const MechRecords& r);

}  // namespace quelm::calc
