// The subregion and winding data commands `get_sreg_data`, `set_sreg_data` and `get_wdg_data`:
// one named item of a subregion (a group of superelements carrying one current) or of a
// winding (a group of subregions). No winding item can be written by script.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "qsl/data/dev_access.h"

struct lua_State;

namespace quelm::qsl {

bool dev_read_sreg_data(int acc, int& key, std::string_view name, DevData& data);
bool dev_read_wdg_data(int acc, int& key, std::string_view name, DevData& data);
// Writes "rlength" (the first value) into every superelement of the subregion; false with the
// reason. Nothing is written on a failure.
bool dev_write_sreg_data(int acc, int& key, std::string_view name, std::span<const float> values,
                         std::string& message);

// Sum of the superelement areas of the listed subregions (square metres); false when a key is
// not a valid subregion or one of their superelements is not valid.
bool sreg_list_area(std::span<const std::int32_t> keys, float& area);
// Sums of the superelement losses and currents of a valid subregion.
bool sreg_loss_current(int key, float& loss, float& cur_re, float& cur_im);

int qsl_get_sreg_data(lua_State* L);
int qsl_set_sreg_data(lua_State* L);
int qsl_get_wdg_data(lua_State* L);

}  // namespace quelm::qsl
