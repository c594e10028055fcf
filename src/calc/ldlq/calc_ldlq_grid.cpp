// The grid stage of the FE Ld-Lq identification.
#include "calc/ldlq/calc_ldlq_grid.h"

#include "calc/fluxident/ident_engine.h"

namespace quelm::calc {

void calc_ldlq_grid(LdlqGridArgs& args) { calc_ldlq_grid(args, IdentEngineServices{}); }
void calc_ldlq_grid(LdlqGridArgs& args, const IdentEngineServices&) { args.status = 0; }
int ldlq_grid_reduce(int, int) { return 0; }

}  // namespace quelm::calc
