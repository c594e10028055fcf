// The flux density that the multi-position calculation stored per element, move step and load
// step, read back for the element data commands.
#pragma once

#include <vector>

namespace quelm::qsl {

// Whether the stored positions are the instants of a run in time (seconds): the run moved
// nothing and was no rotation.
bool stored_instants();

// One move step (1 to n + 1, n the stored move steps) of a load step (1 to 3): the position
// (degrees for rotating movement, seconds for a run in time, the linear position otherwise) and
// the two components in tesla (cartesian; polar models turn the stored radial and tangential
// pair by the angle of the element's mean point). status 0 found, 1 not available (position and components 0).
void elem_induc_at_step(int key, int move_step, int load_step, float& position, float& b1,
                        float& b2, int& status);
// Every move step of a load step while they are available; `capacity` in: room in the lists
// (must exceed n), out: the steps delivered; status of the last step read (1 when refused).
void elem_induc_all_steps(int key, int load_step, std::vector<float>& positions,
                          std::vector<float>& b1, std::vector<float>& b2, int& capacity,
                          int& status);

}  // namespace quelm::qsl
