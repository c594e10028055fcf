// The cogging torque calculation of "cogg_calc": least version of this release, on the
// multi-position run.
#pragma once

#include <string>

#include "model/templates/template_args.h"

namespace quelm::qsl {

// `fast_cogging`: the torque over the move positions without current. par (mm, degrees): 1 move
// action, 2 iron length, 3 pole pairs, 4 poles in the model (rotation) or the two-pole width,
// 5 skew, 6 skew sections, 7 force evaluation, 8 force-path radius (rotation), 9 second radius,
// 10 force areas, 11 magnet temperature, 12 speed, 13 parallel windings; gpar move range and
// start; ipar(1) move steps; `file` the current-shape file (its windings, no current). The run
// is `fast_multi` with one current step of no current; on return ipar(1) holds the positions
// run; status and message are the run's.
void fast_cogging(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& group,
                  int& entry, int& status, const std::string& file, std::string& message,
                  int message_len);

}  // namespace quelm::qsl
