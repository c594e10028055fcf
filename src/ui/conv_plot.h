// The convergence diagram of a nonlinear field solution: the values so far (as a rule the
// relative change of the solution in per cent over the pass or level number) with the tolerance
// as a limit line, in a segment of its own ("CONVPLOT") that each call replaces, so that the
// picture shows only the latest state; the fresh start of the pictures deletes it.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quelm::ui {

inline constexpr std::string_view kConvPlotSegment = "CONVPLOT";

// Draws points 1..n of (x, y) with markers and the limit line. Ranges are (x from, x to, y from,
// y to), the axis options the size codes of the x and the y labels. Layout 0 clears the screen
// and fills the picture; any other value draws into the upper right part over the model. The x
// axis has int(x to - x from) divisions (1 below a range of 1), the y axis 6. Window, viewport,
// the scratch segment and the overview flag are as before the call. Nothing while graphics are
// off.
void draw_conv_plot(std::span<const float> y, std::span<const float> x, int n, float limit,
                    std::string_view x_title, std::string_view y_unit, std::string_view title,
                    const std::array<float, 4>& ranges, const std::array<int, 2>& axis_opts,
                    int layout);

}  // namespace quelm::ui
