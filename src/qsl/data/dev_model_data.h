// The model and simulation data commands `get_mod_data`, `get_sim_data` and `set_sim_data`:
// counts and highest keys of the model tables, pole and slot numbers, iron-loss coefficients;
// the number of stored move steps, the problem type and the explicit-mode flag.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "qsl/data/dev_access.h"

struct lua_State;

namespace quelm::qsl {

// The model data item reader; the counts and highest keys of a transient model after a run are
// those of the state the run left, as every named-item reader reads it.
bool dev_read_mod_data(std::string_view name, DevData& data);
bool dev_read_sim_data(std::string_view name, DevData& data);
// Writes "explicit_mode" (one value, truncated); false with the reason.
bool dev_write_sim_data(std::string_view name, std::span<const float> values, std::string& message);

int qsl_get_mod_data(lua_State* L);
int qsl_get_sim_data(lua_State* L);
int qsl_set_sim_data(lua_State* L);

}  // namespace quelm::qsl
