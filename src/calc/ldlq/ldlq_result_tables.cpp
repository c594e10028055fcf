// The result tables of the Ld-Lq identification over current and angle.
#include "calc/ldlq/ldlq_result_tables.h"

namespace quelm::calc {

void write_ldlq_result_tables(int, const LdlqTableInputs&) {}

}  // namespace quelm::calc
