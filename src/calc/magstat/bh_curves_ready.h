// Making the magnetisation curves ready before a field solution: whether the model needs its
// nonlinear curves, reading them, and the iteration limit `MAXIT` of the next solution.
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace quelm::calc {

inline constexpr std::string_view kLoadCurvesMsg =
    "Load B(H)-files in dir  or  Define B(H)-Material at SE drawn with MC";
inline constexpr std::string_view kDefineCurvesMsg =
    "Define B(H)-Materials at SE in red with \"Material Constants\" ";

// Refreshes the nonlinear flag from the superelements. A linear model gets `MAXIT` 1 and status
// 0 without any file access. Otherwise the curve files are read: on success `MAXIT` becomes the
// requested number of nonlinear iterations (300 for 1 or fewer, or above 300) and the status 0.
// When the curves cannot be read the status is not 0 and the solution is not to run:
//  - curves loaded before stay in use, and the reader's status is returned, nothing else
//    changed;
//  - otherwise status 1, the model counts as linear (`MAXIT` 1, nonlinear flag 0), `message`
//    tells what to do (cut to `message_length`) and is shown on the message line.
// `curve_names` receives the reader's text (the name of a missing or damaged curve file).
Status load_bh_curves(std::string& message, int message_length, std::string& curve_names);

// The switches of the field-calculation parameters: `NONLIN` 1 for a model with curves, else 0,
// and `INITIA` 0. It cannot fail.
void init_field_flags();

}  // namespace quelm::calc
