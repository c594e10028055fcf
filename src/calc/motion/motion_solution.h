// The vector-potential solution of moving conductors at zero frequency (eddy-current brakes,
// linear motors at standstill of the field): the conductors carry J = sigma (-v . grad A + u),
// so the element matrices add the motion matrix to the reluctivity term and the system is
// real and not symmetric. It shares the unknowns, element arrays, winding rows and hand-back
// of the time-harmonic solution (calc/ac) and solves with its own real solvers: the real
// sparse LU (direct solver, one analysis for all passes of a mesh) or the own real store.
#pragma once

namespace quelm::calc {

// The relaxation factor after pass `pass` of the nonlinear motion solution (0.2 from pass 1,
// 0.5 from pass 3, 0.8 from pass 4).
float motion_relax_fact(int pass, float current);

// `c_calc_vp_vel` lives in calc/magstat/ac_solvers.cpp with its twins; this is its body: the
// passes on the present mesh, 0 or the field-pass status of the failure that ended it (its
// message shown). A polar model is solved in x-y and restored.
[[nodiscard]] int motion_field_solution();

}  // namespace quelm::calc
