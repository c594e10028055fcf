// The hand-over of identified machine values to the dialog of the PM synchronous motor
// characteristics ("PM-Syn1S", or "PM-Syn2S" / "PM-Syn3S" for linear machines in x-y and r-z
// coordinates): Ld, Lq, the current and the magnet flux of the identification table at its
// d axis, with the machine data, so that the characteristics over speed start from them.
#pragma once

#include "model/templates/template_args.h"

namespace quelm::ui {

// Which identification the values come from.
inline constexpr int kLdLqTables = 0;      // the Ld-Lq identification over current and angle
inline constexpr int kPsidPsiqTables = 1;  // the Psid-Psiq identification

// The records the dialog receives and the entry of group 15 it opens.
struct LdLqMenuValues {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int entry = 1;
};

// The records filled from the identification tables and the machine, the macro name written
// into the name table (15, 1) or (15, 2), the current-step index made at least 1 and the number
// of current steps set to it. Missing values never stop it: no d-axis angle step gives step 1,
// an inductance below 1e-9 the first of its table, a magnet flux not above 1e-6 that of the
// first current step.
LdLqMenuValues prepare_ldlq_menu_values(int selector);

// The values prepared, the dialog opened on them, and afterwards the voltage limit and the
// current-step index taken back from it.
void set_ldlq_menu_values(int selector = kLdLqTables);

}  // namespace quelm::ui
