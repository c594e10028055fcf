// The superelement data commands `get_spel_data` and `set_spel_data`: links to subregion,
// elements and boundary node chains, material and conductor settings, velocity, and the area,
// current density, current and eddy-current loss of its elements. A read or write of a valid
// superelement marks it in the graphics window.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "qsl/data/dev_access.h"

struct lua_State;

namespace quelm::qsl {

bool dev_read_spel_data(int acc, int& key, std::string_view name, DevData& data);
// Writes "curd" (2 values in A/mm2), "velsys", "velo" (2 values), "conduc" or "rlength" (the
// first value); false with the reason. Nothing is written on a failure.
bool dev_write_spel_data(int acc, int& key, std::string_view name, std::span<const float> values,
                         std::string& message);

// Sum of the element areas of the listed superelements (square metres); false, with the area
// not set, when a key is not a valid superelement.
bool spel_list_area(std::span<const std::int32_t> keys, float& area);
// Sums of the element losses and currents of a valid superelement.
bool spel_loss_current(int key, float& loss, float& cur_re, float& cur_im);
// The current (A) and current density (A/mm2) of a valid superelement in the solution of the
// problem type.
void spel_current(int key, float current[2], float density[2]);

int qsl_get_spel_data(lua_State* L);
int qsl_set_spel_data(lua_State* L);

}  // namespace quelm::qsl
