// The salient-pole rotor run `sp_rotor_main`: from the values in `sp_rotor_common` (read from
// the "*.ein" and "*.FEM" files, or given as script variables) it decides between adapting the
// model of an earlier run and building a new one, checks and corrects the values (E1 to E49),
// attaches the six magnetisation curves and lays the node chains of one rotor pole pitch with
// a seed point in every region. The mesh, the stator, the windings and the reactance runs come
// with a later version: the run stops after the chains with the text below.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

inline constexpr std::string_view kSpRotorNotYet =
    "SP_ROTOR: mesh, stator, windings and reactance runs are not available in this version";

// Status 0 for a complete run; 1 for every end, with its message (the E-text, or the text
// above) in `message` and on the message line. An end before the chains leaves the model, the
// model set and `sp_model_built` as they were; the pick distance is restored on every way out.
void sp_rotor_main(int& status, std::string& message);

}  // namespace quelm::model
