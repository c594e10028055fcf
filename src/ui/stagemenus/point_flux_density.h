// The flux density at points of the evaluation stage ("Induction"): each point pointed at in
// the model gets its flux density and permeability and the losses of the element there over
// the calculated positions, a line block in the evaluation list file, a result bar in the
// graphics window (the magnet bar for a magnet element) and a marker in the model.
#pragma once

#include "calc/eval/point_flux.h"

namespace quelm::ui {

// `eval_induction_points`: points until the full stop. `x`, `y` and `last` receive the last
// point and its evaluation; nothing is written for a full stop at the first point.
void eval_induction_points(float& x, float& y, calc::PointInduction& last, int list_unit);

// The curve colour of the induction item on a background colour: 8 (black) on 7, 15 or 16,
// else 7 (white).
int induction_curve_colour(int background);

}  // namespace quelm::ui
