// The punching-zone table of the field plots: a table keyed by element, built on demand.
#pragma once

namespace quelm::ui {

// Frees the punching-zone table when it is allocated and marks it as absent.
void free_punch_zones();

}  // namespace quelm::ui
