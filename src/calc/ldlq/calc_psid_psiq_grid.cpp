// The psi-d/psi-q identification loop.
#include "calc/ldlq/calc_psid_psiq_grid.h"

namespace quelm::calc {

void calc_psid_psiq_grid(PsidPsiqGridArgs& args) { args.status = 0; }

}  // namespace quelm::calc
