// The demagnetisation summary of a multi-position run: the HC limit of the magnets and the
// message line that shows it beside the demagnetised share of a current step.
#pragma once

#include <string>

namespace quelm::calc {

// The HC limit in kA/m for the demagnetisation limit p (`hc_min`): p per cent of the coercive
// field strength Br x kT / (mu0 mu_r) when positive (negative result), else p itself.
float run_hc_limit(float p, float br, float temp_factor, float nu_r);

// "HC_Limit :( F8.2 ) [kA/m]     Magnets demagnetized:  ( F7.2 )  [%]", 80 characters.
std::string hc_limit_line(float hc, float share);

// The larger of two values; a value that is not a number counts as smaller than any other.
float larger_valid(float a, float b);

}  // namespace quelm::calc
