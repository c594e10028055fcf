// The load point of the turbogenerator: option 1 from given stator and excitation currents,
// power-factor and load angle (one field solution); option 2 from given P, Q and U, an
// iteration over excitation current and load angle with one solution per step. The values of
// the mask SM_LASTA, their check, the rated values, the definitions block and the course of the
// iteration in the protocol.
#pragma once

#include <array>
#include <string>

namespace quelm::calc {

inline constexpr int kSmLoadEntries = 8;
using SmLoadLabels = std::array<std::string, kSmLoadEntries>;
using SmLoadValues = std::array<float, kSmLoadEntries>;

// Result pages of the calculation menu.
inline constexpr int kSmPageNothing = 20;
inline constexpr int kSmPageLoad1 = 21;
inline constexpr int kSmPageLoad2 = 22;

// `sm_last_fields`: labels (40 characters) and values of the option, `count` 6 or 5. Option 1
// shows the stored power-factor angle less the 180 degrees that storing adds.
void sm_last_fields(int option, SmLoadLabels& labels, SmLoadValues& values, int& count);
// `sm_last_check`: 0 accepted, else the code of the last failing test with its message in
// `sm_message_line`; option 1 brings the angles into their ranges in place.
[[nodiscard]] int sm_last_check(int option, SmLoadValues& values);
// `sm_last_nominal`: the rated values into the run fields.
void sm_last_nominal();
// `put_lastmenu`: the values stored and the definitions block written.
void put_lastmenu(int option, const SmLoadValues& values, const SmLoadLabels& labels, int count);

// Option 1: one solution of the given load point.
void sm_load_option1(int position);
// Option 2: the iteration, its course in the protocol and the final solution. Each step solves
// the present point and corrects field current and current angle together by a Newton step on
// the air-gap voltage phasor (the slope over the field current refitted from the solutions, the
// armature reaction from the rated estimate of Xd), in full up to step 29, then with the falling
// relaxation; the stop rule is the given one. A field solution that fails ends the iteration;
// that step and the final solution are left out.
void sm_load_option2(int position);

// The steps' settings of option 2: field-solution limit, field tolerance and relaxation of
// step i, and whether the iteration stops before step i.
[[nodiscard]] int sm_load_field_limit(int i);
float sm_load_field_tolerance(int i);
float sm_load_relaxation(int i);
bool sm_load_stops(int i, float k, float e, float tolerance, int max_steps, bool interrupted);
// The 79-character progress line of step i.
std::string sm_load_progress_line(int i, float field_current, float emf_ratio, float angle);

}  // namespace quelm::calc
