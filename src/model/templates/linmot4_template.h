// Linmot 4: a complete linear motor with surface magnets in one plane, flat (x-y) or tubular
// (r-z): a slotted stator with an end block at each end, the air gap with a two-layer band and
// the mover with its magnet poles, joined periodically at the two ends in the direction of
// motion.
#pragma once

#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kLinmot4Name = "Linmot 4";
inline constexpr std::string_view kLim4MeshFailed = " Linmot 4: a region could not be meshed ";

// `nodechain_lim`: par (mm) 1 LA (exactly 1: r-z, iron length 0.001 m), 2 H, 3 SW, 4 H1, 5 HJ,
// 6 TW, 7 TWE, 8 LE, 9 HE, 10 DA, 11 HM, 12 TP, 13 magnet width (below 100: percent of TP; from
// 100 on a width in mm when below TP, else TP), 14 HJM, 15 DI, 16 fill factor (%), 17 relative
// node distance of the iron; gpar[2] the shift of the mover (mm); ipar[0] slots N, ipar[1]
// magnet poles K. The motor is added to what the model holds. ierr 1 on a refusal (message) or
// a region that could not be meshed; the model and the template words are then as they were at
// the call. The pick distance is given back on every return.
void nodechain_lim(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
