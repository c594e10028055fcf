// The transient runs: a whole run of the vector-potential formulation (`calc_field_ts_dvp`,
// also named `calc_field_ts`) or of the current formulation (`calc_field_ts_dcur`) over a span
// of time with error-controlled steps, rotor motion, mechanics and result files, and the
// stepwise run that a script drives (`calc_field_ts_init`, `_step`, `_finish`).
//
// The model as a run finds it is kept in memory and put back exactly at every end of the run,
// failures included; the model file is never written. The state a run leaves (the model in the
// time-stepping buffer, `ts_state`) is what a continued run starts from.
//
// Run modes: 0 a new run (the calculation is initialised); 1 the time-stepping buffer and a
// new field from zero at time 0; 2 the same at the current time, continuing; 3 the last state
// restarted at time 0; 4 (and any value but 0 to 3) continue. A continued start needs a state
// of this model: modes 1 to 4 of the vector-potential run when the model changed since the
// last run of this program (or none was set up), and modes 3 and 4 of either run without a
// state of this program run, are refused naming the mode before anything changes.
#pragma once

#include <string>

#include "base/status.h"

namespace quelm::ts {

inline constexpr const char* kTsSolveErrorMsg = "Error by solving system equation";
inline constexpr const char* kTsSpeedIterMsg = "Speed iteration failes";
inline constexpr const char* kTsNotInitMsg = "Calculation not initialized";
inline constexpr const char* kTsNegRadiusMsg = "Negativ radius in r/z system";
// Status of a refused continued start.
inline constexpr int kTsNoStateStatus = 4;
// Status of a run in fixed steps that turn the rotor by a part of a pitch of the sliding
// interface.
inline constexpr int kTsBetweenPitchesStatus = 5;
// Status of a run whose step lengths are not above 0 (its time would never reach its end).
inline constexpr int kTsStepLengthStatus = 6;
// The speed iteration: at most this many evaluations.
inline constexpr int kTsSpeedIterations = 1000;

// Arguments of the whole runs.
struct TsRunArgs {
  int mode = 0;
  float duration = 0.0f;      // s
  float out_interval = 0.0f;  // s
  float dt_min = 1e-6f, dt_max = 0.01f;
  float err_min = 0.01f, err_max = 0.1f;
};

// `calc_field_ts_dvp` and `calc_field_ts`: `end_time` receives the time at which the run ends.
// Status 0, or the code of the failure with its message (60 characters, padded to
// `message_length`).
Status calc_field_ts_dvp(const TsRunArgs& a, float& end_time, std::string& message,
                         int message_length);
inline Status calc_field_ts(const TsRunArgs& a, float& end_time, std::string& message,
                            int message_length) {
  return calc_field_ts_dvp(a, end_time, message, message_length).code;
}
// `calc_field_ts_dcur`: the current formulation; every step has the length dt_min. The solver
// choice becomes the iterative one and stays so.
Status calc_field_ts_dcur(const TsRunArgs& a, float& end_time, std::string& message,
                          int message_length);

// The stepwise run. `calc_field_ts_init` keeps the model, sets the calculation up and computes
// the initial field with the solver chosen now, which every step of the run then uses.
// `calc_field_ts_step`: back 1 computes the last accepted step again, else a new step of
// dt_step (halved into sub-steps while the solver rejects it); `n_sub` the sub-steps done.
// `calc_field_ts_finish` saves the state in the time-stepping buffer and puts the model back.
Status calc_field_ts_init(float dt_min, float dt_max, float err_min, float err_max,
                          std::string& message, int message_length);
Status calc_field_ts_step(int back, float dt_min, float dt_step, float err_min, float err_max,
                          int& n_sub, std::string& message, int message_length);
void calc_field_ts_finish();
// A stepwise run left open (at the end of a script): finished, with a line on the console.
// Returns whether one was open.
bool ts_finish_open_run();

// The speed at the end of a step of length dt by the mechanical equation J dw/dt = T - T_load(w)
// (trapezoidal, the acceleration `accel` of the last step on entry, the new one on return):
// successive iterates until they differ by less than 1e-4 of max(|w|, 1 rad/s). False after
// kTsSpeedIterations evaluations (`accel` then holds the last one).
bool ts_speed_iteration(float w_old, float dt, float torque, float& w, float& accel);

// The step solvers as the drivers call them (`TsServices`): the direct and the iterative step of
// the vector-potential formulation and the step of the current formulation, on the state
// vectors of `ts_state`. A failure's message goes to the message line.
Status ts_run_step_direct(int step, float& new_dt, float& dt_used, int& repeat, float err_min,
                          float err_max, float dt_min, float dt_max, float angle);
Status ts_run_step_iter(int step, float& new_dt, float& dt_used, int& repeat, float err_min,
                        float err_max, float dt_min, float dt_max, float angle);
Status ts_run_step_dcur(int step, float& dt_next, float& dt_used, int& step_flag, float err_min,
                        float err_max, float dt_min, float dt_max, float angle, int n_slices,
                        float skew_angle);

// `lua_set_calc_mode`: speed mode (1 the mechanical equation), initial rotor angle and source
// angle (degrees). `lua_set_ext_torque`: inertia (kg m^2) and the load-torque coefficients
// c0 .. c4 (T_load(w) = c0 + c1 w + c2 w^2 + c3 w^3; c4 kept).
void lua_set_calc_mode(int mode, float rotor_angle, float source_angle);
void lua_set_ext_torque(float inertia, float c0, float c1, float c2, float c3, float c4);

}  // namespace quelm::ts
