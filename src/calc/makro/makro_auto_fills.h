// The automatic fill of the MAKRO_AUTO template choice: for each part of the machine the proposed
// template and the main dimensions the macro derived become the 30 parameter values of the
// template (the choice record P1..P30), or a template the design data cannot drive is refused
// with its reason. The build (`build_makro_auto`) fills the record at once in the automatic
// mode; the choice menus (ui/makro/makro_auto_menus) fill the row the user picks.
#pragma once

#include <array>

#include "calc/makro/makro_run_services.h"

namespace quelm::calc {

using MakroChoiceRecord = std::array<float, 30>;

// The row `item` of the part's menu into `p`: the record cleared and filled, a refusal clearing
// it with its message, or a warning after the fill. `automatic` is the automatic mode, whose KS
// stators code three winding layers as one (the menu's as two). False for an item without a row
// (a separator, UNDO, RETURN), which leaves the record as it is.
bool makro_auto_fill(const MakroChoice& choice, int item, bool automatic, MakroChoiceRecord& p);

// The rotor side of the choice record for a part: 1 for the rotor's parts, 0 for the stator's.
[[nodiscard]] int makro_auto_rotor_side(MakroPart part);

// The choice in the automatic mode, without a menu: status 0, the side of the record, the
// stator from an empty record, then the proposed item `call.item` filled.
void makro_auto_fill_proposed(const MakroChoice& choice, MakroMenuCall& call);

}  // namespace quelm::calc
