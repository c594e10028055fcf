// The device data commands `get_dev_data` and `set_dev_data`: the machine-wide data by name
// (pole and slot numbers, armature length, magnet, conductor and iron data). A write to a magnet
// property that changes it noticeably goes to every permanent-magnet element at once.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "qsl/data/dev_access.h"

struct lua_State;

namespace quelm::qsl {

bool dev_read_dev_data(std::string_view name, DevData& data);
// The writer; false with the reason, nothing stored.
bool access_dev_data(std::string_view name, std::span<const float> values, std::string& message);
// Compares the magnet segment length (m) with the total magnet length and stores it, limited to
// that length; warnings for an armature length of 0 and for large differences. A model without
// magnets stores the length as given.
void check_magnseg_length(float length);

int qsl_get_dev_data(lua_State* L);
int qsl_set_dev_data(lua_State* L);

}  // namespace quelm::qsl
