// Preparing a model for a magnetostatic calculation: linear or nonlinear, the magnetisation
// curves read for the calculation, the punching-zone table, and the checks of the outer
// boundary chains and of the boundary conditions.
#pragma once

#include <string>

#include "base/status.h"

namespace quelm::calc {

// Results of `load_mc_for_calc`.
inline constexpr int kCurvesNotLoaded = 1;
inline constexpr int kBcondUnusable = 3;

// `load_mc_for_calc`: with fewer than two superelements returns status 0 at once.
// Otherwise status 0 and MAXIT 1 for a linear model, 300 with the curves loaded for a nonlinear
// one; status 1 when the curves could not be read (`curve_msg` tells what to do, `check_msg`
// holds the reader's message); status 3 when the boundary conditions do not define the
// potential (" Boundary conditions not defined !!", " Zero potentail not defined !!" in
// `check_msg`). Outer chains without mesh on one side and without conditions only give the
// warning "Red ndchns have no mesh on one side boundary-conditions set " in `check_msg`. Both
// messages are written blank-padded to 60 characters.
Status load_mc_for_calc(std::string& curve_msg, std::string& check_msg);

}  // namespace quelm::calc
