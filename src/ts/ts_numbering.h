// The system numbering of a time-stepping run: the node equations of one slice (the copies of
// the sliding interface numbered last, so that the direct solver can leave them out), the
// element list, the circuits and the solver choice of the vector-potential formulation, and
// the conductor, bar and winding unknowns of the current formulation.
#pragma once

#include <string>

namespace quelm::ts {

inline constexpr const char* kTsTooLargeMsg = "Problem too large. Reduce mesh!!";
// The message of a distorted element (status 303) of the steps and their numbering.
inline constexpr const char* kTsNegDetMsg =
    "Negative determ. occured in \"FELDEL\"delete mesh at red elements, make new!!";

// The slim elements of the model simplified as before a static solution (the nodes of flat
// triangles tied anew, the notice on the progress row when that tied a node). The set-up runs
// it before the mesh is cut at the sliding radius, and the numbering of a model without an
// interface before it numbers.
void ts_tie_slim_elements();

// `set_eq_dvp_ts`: numbering (status 1 "Problem too large. Reduce mesh!!" beyond the periodic
// pairs, 303 with kTsNegDetMsg for an element turned inside out), `n_node` without the copies with the direct solver, the circuits (3 unknowns each)
// and `check_solver_ts`; then `n_field` and `n_eq` of `ts_state` (circuit unknowns only with
// the direct solver and `lu_flag`) and the state vectors sized to them. A distorted conductor
// element stops the set-up with its status.
[[nodiscard]] int set_eq_dvp_ts(std::string& message, int message_length);

// `set_eq_dcur_ts`: numbering as above, then the massive conductors, the flux- and voltage-fed
// winding rows and the current-fed wires after the node equations.
[[nodiscard]] int set_eq_dcur_ts(std::string& message, int message_length);

}  // namespace quelm::ts
