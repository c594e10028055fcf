// Superelements from the closed cycle of node chains around a point: the walk that finds the
// cycle and the definition of the superelement record with its signed boundary list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

// Statuses of the definition.
inline constexpr int kSeDefined = 0;
inline constexpr int kSeMeshAtPoint = 1;  // an element already lies at the point
inline constexpr int kSeNoCycle = 2;      // no closed cycle of node chains around the point
inline constexpr int kSeOverlap = 3;      // overlapping chains, or the cycle cannot be closed
inline constexpr int kSeTooFewChains = 6;

// The cycle around (x, y): starts at the free chain (not an edge inside an existing mesh) whose
// chord midpoint is nearest, oriented so that the point lies on its right, and turns most to
// the right at every node. `chains` receives the signed chain keys (positive walked from start
// to end), `polygon_x`, `polygon_y` the chain end nodes in walking order (one per chain).
// Status 0; 1 no start chain, a missing node or the point outside the cycle (empty lists);
// 3 overlapping chains or a walk that does not close (its message shown); the status of the
// next-chain search when it finds no continuation.
int find_se_cycle(float x, float y, std::vector<std::int32_t>& chains,
                  std::vector<float>& polygon_x, std::vector<float>& polygon_y);

// Defines the superelement enclosed by the cycle around (x, y): a new record (background
// colour, no material, velocity system -1, relative length 1) with the cycle as its boundary.
// Status 0 with the key; 1 an element lies at the point; 2 no cycle around the point; 3 with
// "! Overlapping Node-chains" or " Closed loop of node-chains around of (+) not found 2 !!"
// in `message`; 6 a cycle of fewer than two chains. The message is empty otherwise.
int mesh_se_point(float x, float y, int& se, std::vector<std::int32_t>& chains,
                  std::string& message);

}  // namespace quelm::model
