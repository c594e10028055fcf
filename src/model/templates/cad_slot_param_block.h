// The parameter block of a result file (`write_cad_slot_param_data`): what one slot of the
// template history (`cad_param_history`) was built or calculated with, as lines of label, tab
// and value.
#pragma once

namespace quelm::model {

// `write_cad_slot_param_data`: appends the block of history slot `slot` (1 to 100) to the
// formatted file open on `unit`: a line of "[" and 56 asterisks, " CAD-Parameter Data:" (group
// up to 10) or " Simulation Data:", a blank, group 0, group and entry in "( I10 )", the macro
// name, the count items ("( A38, A1, F10.3 )" for a count real above 0.01, else
// "( A38, A1, I3 )" for a positive count integer), a blank, and the dimensions ("( A38, A1,
// F10.3 )", or E10.3 for magnitudes from 1e-18 to 0.001); the A1 field holds a tab. Labels of
// two characters or less or beginning with "--" are left out. The slot's 30 dimension labels
// are refreshed from the catalogue first. A slot whose group or entry lies outside 1 to 20, or a
// slot number outside 1 to 100, writes nothing.
void write_cad_slot_param_data(int unit, int slot);

}  // namespace quelm::model
