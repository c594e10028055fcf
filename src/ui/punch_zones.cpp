/*
 * Grades a key from 1 to 4 by its tabulated distance, or 0 outside the table, so a freed table
 * gives 0 for every key.
 */
#include "ui/punch_zones.h"

#include "app/program_state.h"

namespace quelm::ui {

int punch_zone_class(int key) {
  const auto& d = state().punch_zones->distance;
  if (key < 1 || key >= static_cast<int>(d.size())) return 0;
  const float v = d[key];
  if (v < 0.001f) return 1;
  if (v < 0.00275f) return 2;
  if (v < 0.0045f) return 3;
  return 4;
}

void free_punch_zones() { std::vector<float>().swap(state().punch_zones->distance); }

}  // namespace quelm::ui
