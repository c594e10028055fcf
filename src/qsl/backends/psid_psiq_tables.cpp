/*
 * Provides the entry points of the identification tables; the table writer passes its grid and
 * inputs on to the derivation.
 */
#include "qsl/backends/psid_psiq_tables.h"

namespace quelm::qsl {

void write_psidq_noload_block(int unit, float amplitude) {
  (void)unit;
  (void)amplitude;
}

void derive_psidq_inductances(PsidqGrid& grid, const PsidqTableInputs& in) {
  (void)grid;
  (void)in;
}

void write_psidq_tables(int unit, PsidqGrid& grid, const PsidqTableInputs& in) {
  (void)unit;
  derive_psidq_inductances(grid, in);
}

}  // namespace quelm::qsl
