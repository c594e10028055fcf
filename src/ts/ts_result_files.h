// The result files of a transient run, written step by step beside the model in the current
// directory: "<model>.stc" the winding currents, "<model>.stv" the winding voltages and, while
// the rotor turns through the sliding interface, "<model>.stm" the time, rotor angle, speed and
// torque. The windings are those of the run's groups in group order.
#pragma once

#include <string>

namespace quelm::ts {

// The header lines of the current ("stc", `voltages` false) or voltage ("stv") file for the
// groups of the run: title, groups line, one line per group, a blank line, the column line.
std::string ts_result_header(bool voltages);

// `write_data`: the record of step `s` (from 1) appended to each file. Step 1, or a file that
// does not exist, starts the file anew with its header. The files are closed again.
void write_data(int s);

}  // namespace quelm::ts
