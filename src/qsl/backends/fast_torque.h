// The fast torque calculation of "torq_calc": least version of this release, on the
// multi-position run.
#pragma once

#include <string>

#include "model/templates/template_args.h"

namespace quelm::qsl {

// `fast_torque`: the torque, forces and flux linkages over the move positions with the current
// par(7) in every winding, shaped by the current-shape file `file`. par (mm, degrees): 1 move
// action, 2 iron length, 3 pole pairs, 4 poles in the model (rotation) or the two-pole width,
// 5 skew, 6 skew sections, 7 current (A), 8 current angle, 9 parallel windings, 10 force-path
// radius (rotation) or move-path mode, 11 second radius, 12 force areas, 13 magnet
// temperature, 14 speed, 15 winding temperature; gpar move range, start; ipar(1) move steps.
// The temperatures are the model's (the reader publishes them); the run is `fast_multi` with
// one current step. On return par(10) holds the radius used (rotation) and ipar(1) the
// positions run; status and message are the run's.
void fast_torque(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                 int& entry, int& status, const std::string& file, std::string& message,
                 int message_len);

}  // namespace quelm::qsl
