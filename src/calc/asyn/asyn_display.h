// What the induction-machine calculation shows on the screen: the diagram of the winding
// voltages of its voltage table, the help screen of the voltage-file layout, and the result
// mask with the table of the computed slips and its menu (RESULT shows the table again,
// RETURN ends the display).
#pragma once

#include <string>
#include <vector>

#include "calc/asyn/induction_motor.h"

namespace quelm::calc {

// The voltages sqrt(2) U cos(angle - phi_i) of the table windings over one period (40 points,
// time in ms) as one curve per winding; `with_points` false draws the diagram without points
// (a table kept from an earlier run).
void im_voltage_plot(const AsynState& a, bool with_points);

// The layout of the voltage file on the blank mask.
void poc_help_screen();

// One row of the result mask per line: the value row, an empty row, a row per winding, the
// row of T2 and P2 (only when the slip is not 0) and an empty row, per computed slip; 80
// characters each, powers in kilowatts when `a.p_max` is above 555 W.
std::vector<std::string> asyn_result_rows(const AsynState& a, int coord_system);

// The result mask MFBL_RET: the title by the connection, the table header and the rows from
// row 3 on (rows past row 21 are left out: row 22 holds the menu). In a batch run (`batch_mode`)
// or an unattended one the rows are written and the display ends; otherwise the menu waits for
// RESULT (the rows again) or RETURN.
void asyn_result_mask(const AsynState& a, int coord_system);

}  // namespace quelm::calc
