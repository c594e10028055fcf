// The argument record of every template and macro (`cad_param_args`): 30 parameters in the
// units of the mask or script (millimetres, degrees), 10 further reals (counts and angles:
// gpar[0] units on the full circle, gpar[1] units to generate, gpar[2] reference angle in
// degrees), 10 integers (ipar[0] units on the full circle, ipar[1] units to generate) and the
// status. Every template routine takes them by reference.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::model {

using TplPar = std::array<float, 30>;
using TplGpar = std::array<float, 10>;
using TplIpar = std::array<std::int32_t, 10>;

// The calling convention of the template routines: (par, gpar, ipar, ierr).
using TemplateRoutine = void (*)(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

// The argument records hold lengths in millimetres; the layouts lay them in metres.
inline constexpr double kMetresPerMm = 0.001;

// The start of a template: the working template logical of the control block and the working
// template switch take their kept values.
void template_prologue();

}  // namespace quelm::model
