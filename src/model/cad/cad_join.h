// The join across the air gap of the stator and rotor built by the CAD-based induction-machine
// templates: least version of this release.
#pragma once

#include <string>

namespace quelm::model {

// `join_stator_rotor_cad`: not built in this release: status 1 and "join_stator_rotor_cad is
// not available in this version" (60 characters at most).
void join_stator_rotor_cad(int& status, std::string& message);

}  // namespace quelm::model
