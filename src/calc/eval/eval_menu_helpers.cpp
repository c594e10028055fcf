/*
 * Closes and deletes a scratch unit, and carries the five values of the mutual-inductance menu
 * from one visit to the next in the shared evaluation state.
 */
#include "calc/eval/eval_menu_helpers.h"

#include <string>

#include "calc/eval/eval_state.h"
#include "io/files/file_units.h"

namespace quelm::calc {

void close_delete_unit(int& unit) {
  // Unit 0 counts as not open, so a repeated call does nothing.
  if (unit == 0) return;
  std::string name;
  io::file_close(unit, name, 0, 2);
}

void mutind_menu_state(int mode, int& int1, int& int2, float& real1, float& real2, int& int3) {
  MutindMenuMemory& m = evals().mutind_menu;
  if (mode == 1) {
    int1 = m.int1;
    int2 = m.int2;
    real1 = m.real1;
    real2 = m.real2;
    int3 = m.int3;
  } else {
    m = MutindMenuMemory{int1, int2, real1, real2, int3};
  }
}

}  // namespace quelm::calc
