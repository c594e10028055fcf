/*
 * Hands out, by reference, the simulation results kept inside the shared loss state.
 */
#include "calc/pmsim/pm_sim_values.h"

#include "calc/losses/loss_state.h"

namespace quelm::calc {

PmSimValues& pm_sim_values() { return loss_state().pm_sim; }

}  // namespace quelm::calc
