// The hand-over of identified machine values to the dialog of the PM synchronous motor
// characteristics ("PM-Syn1S", or "PM-Syn2S" / "PM-Syn3S" for linear machines in x-y and r-z
// coordinates): Ld, Lq, the current and the magnet flux of the identification table at its
// d axis, with the machine data, so that the characteristics over speed start from them. And
// its twin for the operating point at a given voltage and torque ("cal_i_beta").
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

// The records of the operating-point dialog ("cal_i_beta", group 11, entry 14) and the status
// the winding scan gave, which the dialog receives as its own.
struct OpPointMenuValues {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int status = 0;
};

// The records filled from the Ld-Lq identification at its d axis, the last run's load voltage
// and torque (200 V and 7.5 Nm when there was none) and the machine data, the excitation
// current of an excited rotor among them; the macro recorded as history slot 5 with the title
// " OPERATING_POINT_PM_SYN_MOTOR" and `model_part_idx` 5. As the PM-Syn hand-over it makes the
// current-step index at least 1 and sets the number of current steps to it; small inductances
// are handed over as they are.
OpPointMenuValues prepare_op_point_menu_values();

// The values prepared and the dialog of "cal_i_beta" opened on them; nothing is taken back.
void set_op_point_menu_values();

}  // namespace quelm::ui
