// The static, linear-elastic solution of the plane mechanical model: node directions, contact
// pairs of the press-fit joints, equation numbering, stiffness and loads, one factorisation of
// the stiffness, the contact-force iteration when pairs exist, and the results in global x/y
// components (`MechRecords::displ_x/displ_y`, `joint_x/joint_y`; the local components in VP_RE
// and VP_IM of the nodes).
#pragma once

#include <string>
#include <vector>

#include "calc/mech/mech_records.h"

namespace quelm::calc {

// Statuses of calc_mech_strength; the message is the text beside it (at most 60 characters).
inline constexpr int kMechRzModel = 1;        // "Strength calculation not implemented for r/z coordinates"
inline constexpr int kMechElementError = 2;   // "Error in element stiffness matrix"
inline constexpr int kMechCapacity = 3;       // "Numbre of equations exceed limit"
inline constexpr int kMechSingular = 4;       // "Stiffness matrix singular: model not held (rigid motion)"
inline constexpr int kMechSolverError = 5;    // "Solver failed in strength calculation"
inline constexpr int kMechNoElements = 6;     // "No element with Young's modulus > 0"
// 7 (kMechElementRefused of mech_assembly.h): the message names the element.

// The keys of all nodes in table order.
std::vector<std::int32_t> get_nod_keys();

// Fills the node directions of `r` for every node: the joint normal at press-fit nodes (codes
// +-8, +-9; radial for the negative codes) and at their partners, radial in a polar model
// ((0, 0) at the origin), (1, 0) otherwise. Returns true when a press-fit node exists.
bool calc_node_dir_mech(MechRecords& r);

// The contact pairs of the press-fit nodes (node, partner, closure of the code's overlap slot;
// in analysis mode 1 less the normal component of the relative node shift). True when a pair
// exists.
bool get_contact_pairs(MechRecords& r);

// The calculation in the current analysis mode. Returns 0 on success (the message untouched),
// otherwise the status and its message; an r-z model is refused before anything changes. A
// contact iteration that does not converge warns on the message line with its error.
[[nodiscard]] int calc_mech_strength(std::string& message);

// The calculation of `calc_mech_displ` on the model as it stands: clears the node shifts, sets
// analysis mode 2 and calls calc_mech_strength. Keeping the user's model around it (and the
// results flag) is the caller's.
[[nodiscard]] int mech_static_solution(std::string& message);

}  // namespace quelm::calc
