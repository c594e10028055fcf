// M-Sector-Lin: the magnet row of a linear motor under the linear stator built before it, flat
// (x-y) or tubular (r-z), with the air-gap band between the two and the model closed and
// bounded at its ends.
#pragma once

#include <string_view>

#include "model/templates/magnets/m_sector_lin_layout.h"
#include "model/templates/template_args.h"

namespace quelm::model {

inline constexpr std::string_view kMSectLinName = "M-Sector-Lin";
inline constexpr std::string_view kMslMeshFailed = " M-Sector-Lin: a region could not be meshed ";
inline constexpr std::string_view kMslMirrorFailed =
    " M-Sector-Lin: the pole could not be mirrored ";
inline constexpr std::string_view kMslCopyFailed =
    " M-Sector-Lin: the pole could not be copied along the row ";

// `nodechain_m_sect_linear`: par (mm) 3 HM, 4 magnet width (> 0 % of TP up to 98, <= 0 mm),
// 5 TP, 6 HJ, 7 magnet length (%), 8 Br (T), 9 air gap below the magnet, 10 orientation
// (0 parallel, else Halbach with its sign), 11 growth of the air gap towards the pole edges,
// 12 type (1 surface magnets, 2 flux concentration), 13 coordinate system (1 x-y, 2 r-z),
// 14 relative node distance, 15 2/3 of the air gap (< 0: no band lines); ipar[0] poles P,
// ipar[1] poles in the row G. par(4) and par(14) are written back as built.
// One half pole is laid, meshed and mirrored, the pole translated along the row, the magnets
// alternated in two groups; the band joins the row to the stator, the model is closed at its
// ends, value zero is set on the yoke bottom and the stator back, and alike ends are coupled
// periodically. ierr 1 on a refusal (message) or a failed mesh, mirror or copy; the model and
// the template words are then as they were at the call (a call without a linear stator clears
// the stator's record). The pick distance is given back on every return.
void nodechain_m_sect_linear(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);
// The same against the element budget given (the routine's own is MslBudget{}).
void nodechain_m_sect_linear_budget(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr,
                                    const MslBudget& budget);

}  // namespace quelm::model
