// Whether a path of the evaluations lies in the model: the force, the magnetic voltage and
// the flux density along a path take only what lies in the mesh, so a path that leaves the
// model would give the value of its part inside as the value of the whole, without a word.
#pragma once

#include <span>
#include <string_view>

namespace quelm::calc {

// The refusal of a path that leaves the model (as "Calculation path not in air." refuses one
// through iron).
inline constexpr std::string_view kPathLeavesModel = "Calculation path leaves the model.";

// True when the polyline (cartesian metres, at least two points) lies in the model: every
// stretch of it that the walk through the mesh (walk_polyline) finds outside the mesh stays on
// the model's border, just off the mesh (model::find_ele_on_model_xy: the bulge of a curved
// border between its nodes). False for a path outside the model, or one that leaves it on the
// way or at an end; a path of no length (all its points at one place) lies in the model where
// that point does; a path of fewer than two points or a model without node chains is taken
// as it is (true).
bool path_in_model(std::span<const double> x, std::span<const double> y);
bool path_in_model(std::span<const float> x, std::span<const float> y);

}  // namespace quelm::calc
