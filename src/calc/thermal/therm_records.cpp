/*
 * Gives access to the thermal records kept in the program state.
 */
#include "calc/thermal/therm_records.h"

#include "base/program_state.h"

namespace quelm::calc {

// `calc.therm` must already point to a record.
ThermRecords& therm_records() { return *state().calc.therm; }

}  // namespace quelm::calc
