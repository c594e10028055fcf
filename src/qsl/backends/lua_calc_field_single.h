// The computational side of the single field calculation command: the iteration controls for
// one run, the curve check and the field calculation, with the controls put back afterwards.
#pragma once

#include <string>

namespace quelm::qsl {

// Curve-check modes.
inline constexpr int kCheckNone = 0;
inline constexpr int kCheckAll = 1;
inline constexpr int kCheckAuto = 2;

// `lua_calc_field_single`: maxit above 0 replaces `MAXIT`, `maxcop` (du_u0, a fraction),
// `permode` (1 reset, 0 actual) and the stored nonlinear iteration count for this run; 0 keeps
// them. With a check mode above 0 the curves are read and the boundary conditions checked
// first (a failure skips the solution). A nonlinear model runs the stored number of passes, a
// linear one a single pass. `passes` receives the pass counter of the solution. Status 0, or the
// status of the check or of the field calculation with two messages (80 characters, trimmed
// by the caller): a failure of the calculation always names its reason in the messages. A
// magnetodynamic problem is refused with status 1 (this build has no time-harmonic solution).
void lua_calc_field_single(int maxit, int permode, float du_u0, int& passes, int check,
                           int& status, std::string& message1, std::string& message2);

}  // namespace quelm::qsl
