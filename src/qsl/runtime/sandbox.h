// The self-test of the routines that pass script variables and tables to the computational
// side (script command `sandbox`).
#pragma once

namespace quelm::qsl {

// Reads the table `t`, writes 101..105 to the table `u`, reads `i`, `r`, `s` and `t` softly and
// prints what it got; failures go to the message line and the test goes on.
void sandbox_tests(int& status);

}  // namespace quelm::qsl
