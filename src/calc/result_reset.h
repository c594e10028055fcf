// The reset of the stored results of the field calculations, so that a model carries no
// results that no longer belong to its data.
#pragma once

namespace quelm::calc {

// Clears the node potentials of the nodes in use, the positions stored for the loss
// evaluation, the step counters of the identification runs and the machine result values.
void lua_clear_fe_results();

}  // namespace quelm::calc
