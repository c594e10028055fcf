// The loads of the mechanical model by script: a force at a node, a surface pressure along node
// chains, a volume force density in a region, the speed of rotation. Every load ends in the node
// force columns (newtons per millimetre of axial length, cartesian components): a node force
// replaces the node's value, the other loads add to it. Script units are converted by the
// command layer: points in metres, forces in N/m, pressures in N/m², densities in N/m³; in
// polar models the second value is an angle in degrees. Every definition but the speed's
// leaves the mechanical results invalid; so does the speed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quelm::model {

// Statuses of the load back ends.
inline constexpr int kLoadOk = 0;
inline constexpr int kLoadNotFound = 1;  // "Node not found", "Element not found"

// `lua_set_node_force`: the force (fx, fy) in N/m (polar: magnitude in N/m, angle in degrees
// from the node's radius vector) at the node-chain node nearest to (x, y).
int lua_set_node_force(float x, float y, float fx, float fy, std::string& message);
// `lua_set_surface_pressure`: the pressure (px, py) in N/m² (polar: magnitude and angle in
// degrees from the outward normal) on the chains of the path between the chain nodes nearest
// to the two points.
int lua_set_surface_pressure(float x1, float y1, float x2, float y2, float px, float py,
                             std::string& message);
// `add_chain_pressure`: the force of the pressure (value 1, value 2 in N/mm², or N/mm² and
// degrees in polar models) on one chain, added to each of its nodes; returns that node force.
// Nothing for key 0 or a model without elements.
void add_chain_pressure(int chain, float value1, float value2, float& fx, float& fy);
// `lua_set_force_density`: the density (fx, fy) in N/m³ (polar: magnitude and angle in degrees
// from the radius vector of each element's centre) in the region at (x, y).
int lua_set_force_density(float x, float y, float fx, float fy, std::string& message);
// `spread_force_density`: value 1, value 2 in N/mm³ (polar: N/mm³ and degrees) over the
// elements of the superelements, each node of an element taking its share of the area; an
// element outside the mechanical model takes none.
void spread_force_density(std::span<const std::int32_t> superelements, float value1,
                          float value2);
// `lua_set_speed`: the speed of rotation (1/min in polar models, m/s in linear ones) and the
// angular acceleration (rad/s²).
void lua_set_speed(float speed, float acceleration);
// `draw_node_forces`: an arrow at every node whose force exceeds a hundredth of the largest.
void draw_node_forces();

}  // namespace quelm::model
