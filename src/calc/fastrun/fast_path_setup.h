// `input_fast_path`: the move and force paths of the fast calculations. A rotating model gets
// the full circle of the air-gap radius about the origin (in one or two air gaps), or an arc
// or circle of the arc mask when no radius is given; a model that does not rotate gets the
// polyline of the script or of the pointer, the rectangle about the part beyond the air-gap
// line, or a rectangle about a point picked by the pointer. Nothing is asked for in a batch
// run: a path that needs the pointer there fails.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quelm::calc {

inline constexpr const char* kFastPathInputError = "Error in move or force path input";
inline constexpr const char* kFastPathNotInAir = "Position fc-radius not in air";
inline constexpr int kFastPolylinePoints = 15;  // points of a polyline entered by pointer

struct PathSpec;

// The path input of a menu, from the layers above the calculation.
struct FastPathInput {
  // The arc or circle of the arc mask: `cancel` not 0 when the designer leaves the mask.
  std::function<void(PathSpec& path, int& cancel, std::string_view prompt)> arc;
  // The points of a polyline picked with the pointer (at most xs.size()) until the end key;
  // the number of points picked.
  std::function<int(std::span<float> xs, std::span<float> ys)> polyline;
};

// Reads the radii (`fc_radius`, `fc_radius2` of the machine record), the move action, the
// move components (`range_phi`, `phi_start` of `multi_ctrl`) and the polyline state (the
// move-path points: `control` 1 polyline, `count` stored points); writes path 1 to the slot of
// force path 1 and path 2 to that of force path 2, the radii and the stored polyline. `npaths`
// 1 or 2; negative only clears the paths. `ierr` 0 when the paths are set (a second path that
// is cancelled or not in air is left empty with `fc_radius2` 0), 1 with the reason in
// `message` and `fc_radius` 0. The message is cut or blank-filled to the length `message` has
// on entry (kept as it is when it comes empty). The arc mask and the pointer polyline come
// through `input`.
void input_fast_path(int npaths, int& ierr, std::string& message, const FastPathInput& input);

}  // namespace quelm::calc
