// Per-element results of the loss calculations that the colour plots show.
#pragma once

#include <vector>

namespace quelm::calc {

struct LossResults {
  bool operator==(const LossResults&) const = default;
  // Conductor loss density by element key (W/m³); sized on first use.
  std::vector<float> cond_loss_density;
};

// The loss results of this run.
LossResults& loss_results();

}  // namespace quelm::calc
