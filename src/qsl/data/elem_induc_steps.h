// The flux density that the multi-position calculation stored per element, move step and load
// step, read back for the element data commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::qsl {

// Whether the stored positions are the instants of a run in time (seconds): the run moved
// nothing and was no rotation.
bool stored_instants();

// Why a stored flux density is not available: the status of the readers (0 found).
inline constexpr int kInducFound = 0;
inline constexpr int kInducStepOutOfRange = 1;   // move step outside 1 to n + 1
inline constexpr int kInducNoRun = 2;            // no move steps stored
inline constexpr int kInducLoadOutOfRange = 3;   // load step outside those stored (1 to 3)
inline constexpr int kInducNotStored = 4;        // the run stored no flux density per element
inline constexpr int kInducElementNotStored = 5; // the element is beyond those of the run
inline constexpr int kInducTooManySteps = 6;     // more move steps than the list has room for
inline constexpr int kInducOtherPositions = 7;   // the load step stored over other positions
inline constexpr int kInducLoadNotStored = 8;    // the run stored nothing at the load step

// The reason a status of the readers stands for, as the element data commands say it after
// "data access failed, ".
std::string_view elem_induc_reason(int status);
// The same with the load step asked for named where the stores tell more of it: stored over
// other positions, "load step 1 of 31 pos. 0..90 deg, run of 7 pos. 0..90 deg"; not stored,
// "no flux densities stored at load step 1 (stored: 2 3)" ("stored: none").
std::string elem_induc_refusal(int status, int load_step);

// One move step (1 to n + 1, n the stored move steps) of a load step (1 to 3): the position
// (degrees for rotating movement, seconds for a run in time, the linear position otherwise) and
// the two components in tesla (cartesian; polar models turn the stored radial and tangential
// pair by the angle of the element's mean point). Only a load step the run's positions were
// stored at is read, as the losses read it (`run_stored_point` of current step 1): one an
// earlier run stored over other positions, or one never stored, is refused. status
// kInducFound, else the reason (position and components 0).
void elem_induc_at_step(int key, int move_step, int load_step, float& position, float& b1,
                        float& b2, int& status);
// Every move step of a load step while they are available; `capacity` in: room in the lists
// (must exceed n, else kInducTooManySteps), out: the steps delivered; status of the last step
// read (a reason when refused).
void elem_induc_all_steps(int key, int load_step, std::vector<float>& positions,
                          std::vector<float>& b1, std::vector<float>& b2, int& capacity,
                          int& status);

}  // namespace quelm::qsl
