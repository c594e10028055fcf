// The computational side of the script command that moves the inner or the outer part of a
// cartesian model, fenced in by a polygon through the air gap, and joins the air-gap mesh
// again.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace quelm::qsl {

// Points of the fencing polygon at most.
inline constexpr int kDisplaceMaxPoints = 50;

// The region found by the last displacement that took a polygon: the polygon closed by its
// first point, the counts of elements and nodes found in it, and what the move keeps between
// the calls of a sequence (period, its kind and the boundary node count).
struct DisplaceRegion {
  bool operator==(const DisplaceRegion&) const = default;
  int points = 0;
  std::array<float, kDisplaceMaxPoints + 1> x{}, y{};
  int elements = 0;
  int nodes = 0;
  float period = 0.0f;
  int period_kind = 0;
  int boundary_count = 0;
};

// `lua_displace`: moves the region by (x, y) (metres). dsel above 0 moves the inner region,
// else the outer one; cmod above 0 takes the n points of xs, ys as a new polygon (at most 50
// are used) and starts the air-gap join afresh, 0 keeps the polygon and the join state of the
// previous call; the elements and nodes are selected along the polygon at every call. mfact 0
// is taken as 1 and a dphi of 0 or below as 0.001. Status 0, or 1 with "Nothing to move." (fewer than 2 elements),
// "Diplacement is permitted in cartesian coordinates only." (before anything changes) or
// "There are no elements to move, check specification of region"; a failed move gives its
// own status with "Displacement routine MMOVE_FE_MOD terminates with failure.", a join that a
// table of the model has no room for kStatusModelLimit with the refusal that names the table
// ("Model limit reached: nodes (80000 at most, 79990 in use)", not cut). The message is
// blank-padded to 60 characters.
void lua_displace(std::span<const float> xs, std::span<const float> ys, int n, float x, float y,
                  int dsel, int cmod, int mfact, float dphi, int& status, std::string& message);

}  // namespace quelm::qsl
