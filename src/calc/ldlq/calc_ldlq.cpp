// The FE Ld-Lq identification over the move path.
#include "calc/ldlq/calc_ldlq.h"

namespace quelm::calc {

void calc_ldlq(LdlqRun& run, const LdlqServices&) { run.status = 0; }
float ldlq_beta_step(float) { return 1.0f; }
int ldlq_beta_list(int n_b0, float, float, float, std::span<float>) { return n_b0; }
int ldlq_current_list(int, float, float, bool, std::span<float>, std::span<float>) { return -1; }
void ldlq_flux_maps(int, int, bool, std::span<float>, std::span<float>) {}

}  // namespace quelm::calc
