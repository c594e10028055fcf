// The back end of the script command `plot`: one curve of script values in an x/y diagram.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quelm::qsl {

inline constexpr int kMaxPlotPoints = 800;

// Draws the points 1..count of x and y through the curve diagram at the position code; an axis
// whose maximum is not above its minimum spans its values; the labels are cut to 40
// characters; colour 7 is drawn as 8. More than 800 points: status 1 with the message, nothing
// drawn.
void lua_plot(std::span<const float> x, std::span<const float> y, int count, int pos, float xmin,
              float xmax, float ymin, float ymax, std::string_view xlabel, std::string_view ylabel,
              std::string_view ylabel2, int colour, int& status, std::string& message);

}  // namespace quelm::qsl
