/*
 * Creates the identification's state on first use and returns a reference to it.
 */
#include "calc/ident/rotor/rotid_state.h"

#include <memory>

#include "base/program_state.h"

namespace quelm::calc {

RotidState& rotid() {
  auto& records = state().calc.rotid;
  if (!records) records = std::make_unique<RotidState>();
  return *records;
}

}  // namespace quelm::calc
