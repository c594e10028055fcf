// Two small helpers of the evaluation menus: closing a scratch unit together with its file, and
// the values the mutual-inductance menu remembers between two visits.
#pragma once

namespace quelm::calc {

// `close_delete_unit`: closes the unit, deletes its file and gives the unit number back; the
// caller's variable becomes 0. Nothing for unit 0.
void close_delete_unit(int& unit);

// `mutind_menu_state`: mode 1 copies the remembered values into the caller's fields, any other
// mode remembers the caller's fields.
void mutind_menu_state(int mode, int& int1, int& int2, float& real1, float& real2, int& int3);

}  // namespace quelm::calc
