/*
 * Reaches the shared identification currents through the program state and sets both current words
 * together so they agree.
 */
#include "calc/ident/dialog/ident_currents.h"

#include "base/program_state.h"

namespace quelm::calc {

IdentCurrents& ident_currents() { return *state().calc.ident_currents; }

void set_ident_ref_current(float current) {
  IdentCurrents& c = ident_currents();
  c.ident_ref_current = current;
  c.ident_ref_current_2 = current;
}

}  // namespace quelm::calc
