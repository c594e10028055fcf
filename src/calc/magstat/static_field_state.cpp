/*
 * Returns the program state's shared static field record, which must already exist.
 */
#include "calc/magstat/static_field_state.h"

#include "base/program_state.h"

namespace quelm::calc {

StaticFieldState& static_field() { return *state().calc.static_field; }

}  // namespace quelm::calc
