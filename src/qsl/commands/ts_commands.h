// Script commands of the transient runs: the whole runs (`calc_field_ts`, `calc_field_ts_dvp`,
// `calc_field_ts_dcur`), the stepwise run (`calc_field_ts_init`, `calc_field_ts_step`,
// `calc_field_ts_finish`), the run settings (`set_calc_mode`, `set_ext_torque`) and the start
// currents (`calc_start_currents`), with their direct functions.
#pragma once

#include <array>
#include <string>

#include "ts/ts_runs.h"

struct lua_State;

namespace quelm::qsl {

// The arguments of a whole run as the script commands fill them: the first three given, the
// others taken when present, else their defaults (1e-6, 0.01, 0.01, 0.1).
ts::TsRunArgs ts_run_args(lua_State* L);

// Direct functions: the routine's status; `message` the trimmed message on failure (else
// empty).
int calc_field_ts_direct(const ts::TsRunArgs& a, float& end_time, std::string& message);
int calc_field_ts_dvp_direct(const ts::TsRunArgs& a, float& end_time, std::string& message);
int calc_field_ts_dcur_direct(const ts::TsRunArgs& a, float& end_time, std::string& message);
int calc_field_ts_init_direct(float dt_min, float dt_max, float err_min, float err_max,
                              std::string& message);
// `n_sub` receives the count of sub-steps only on success.
int calc_field_ts_step_direct(int back, float dt_min, float dt_step, float err_min, float err_max,
                              int& n_sub, std::string& message);
int calc_field_ts_finish_direct();
int set_calc_mode_direct(int mode, float rotor_angle, float source_angle);
// A negative inertia is refused (status 1, the message names the argument) and nothing is set.
int set_ext_torque_direct(float inertia, const std::array<float, 5>& load, std::string& message);
int calc_start_currents_direct(float t_from, float t_to, int method, std::string& message);

int qsl_calc_field_ts(lua_State* L);
int qsl_calc_field_ts_dvp(lua_State* L);
int qsl_calc_field_ts_dcur(lua_State* L);
int qsl_calc_field_ts_init(lua_State* L);
int qsl_calc_field_ts_step(lua_State* L);
int qsl_calc_field_ts_finish(lua_State* L);
int qsl_set_calc_mode(lua_State* L);
int qsl_set_ext_torque(lua_State* L);
int qsl_calc_start_currents(lua_State* L);

}  // namespace quelm::qsl
