// The script command `plot` (its messages call it plot_2d): an x/y diagram of two script
// arrays, given as (x, y, pos) or as one table with the keys x, y, pos, color, xmin, xmax,
// ymin, ymax, xlabel, ylabel and ylabel2; and its plain-value companion.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct lua_State;

namespace quelm::qsl {

int qsl_plot(lua_State* L);

// At most 800 pairs of the arrays to the diagram; the status of the back end with its trimmed
// message (empty on success).
int plot_direct(std::span<const float> x, std::span<const float> y, int count, int pos,
                float xmin, float xmax, float ymin, float ymax, std::string_view xlabel,
                std::string_view ylabel, std::string_view ylabel2, int colour,
                std::string& message);

}  // namespace quelm::qsl
