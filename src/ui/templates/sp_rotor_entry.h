// The salient-pole rotor macro `sp_rotor` of the template menu ("SP_ROTOR", "NUTSTREU"): the
// user picks the "*.ein" file, both input files are read into `sp_rotor_common` and the run
// starts.
#pragma once

#include <string>

namespace quelm::ui {

// Status 0 for a complete run (or when the user leaves the file menu without a choice); 1 with
// the message of the reading (E43 to E46) or of the run.
void sp_rotor(int& status, std::string& message);

}  // namespace quelm::ui
