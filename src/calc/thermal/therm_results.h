// Results of a thermal solution: the temperature at a point and the hot spot, the ranges of
// loss density and heat-flow density that the colour plots start from, the heat-flow density
// q = -lambda f grad T of an element, and the heat flow (W per metre of depth) through a
// polyline or along a node chain.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quelm::calc {

// Statuses of `calc_heat_flow_dens`.
inline constexpr int kHeatFlowOk = 0;
inline constexpr int kHeatFlowNoElement = 1;  // "Element not found"
inline constexpr int kHeatFlowFailed = 2;     // "Error in heat flow calulation"
inline constexpr const char* kBoundaryNodesNotFound = "Boundry nodes not found";
// Refusals of the heat flow through a polyline that crosses no element.
inline constexpr const char* kLineMissesMesh = "The line crosses no element of the mesh";
inline constexpr const char* kLineWithoutLength = "The line has no length: its points coincide";
// Refusals of the heat flow along a node-chain path that sums over no element.
inline constexpr const char* kNoNodeChain = "The model has no node chain";
inline constexpr const char* kChainPointOffChains = "A point lies on no node chain";
inline constexpr const char* kChainPathWithoutLength =
    "The path has no length: both points pick one node";
inline constexpr const char* kNoChainPath = "No node chain leads from the first point to the second";
inline constexpr const char* kChainMissesMesh = "The node chain lies on no element of the mesh";

// `lua_temperature_xy`: VP_IM of the node nearest to (x, y) within one tenth of the diagonal of
// the model's node box; 1 when there is none.
[[nodiscard]] int lua_temperature_xy(float x, float y, float& temperature);

// `lua_hotspot`: the lowest and highest node temperature met walking the elements and their
// nodes in order, each with its node's position (the first of equal values wins). Without
// elements: 1e18 and -1e18.
struct HotSpot {
  float tmin = 1e18f, xmin = 0.0f, ymin = 0.0f;
  float tmax = -1e18f, xmax = 0.0f, ymax = 0.0f;
};
HotSpot lua_hotspot();

// `loss_density_range`, `heat_flow_dens_range`: the smallest and largest element value with the
// element's centre (the latter first computes every element's heat-flow density: the status of
// `calc_heat_flow_dens_all`, the range only when it is 0).
HotSpot loss_density_range();
[[nodiscard]] int heat_flow_dens_range(HotSpot& range, std::string& message);

// `calc_heat_flow_dens`: (qx, qy) in W/m^2, the plain mean of the gradients at the element's
// integration points times -lambda f. Nothing is written into q on a non-zero status, nor for
// an element type without a thermal formulation (types above 4), which gives status 0.
[[nodiscard]] int calc_heat_flow_dens(int key, std::array<float, 2>& q, std::string& message);
// `calc_heat_flow_dens_all`: |q| of every element into `therm_records().heat_flow_dens`; the
// first failing element ends it with its status.
[[nodiscard]] int calc_heat_flow_dens_all(std::string& message);

// `ele_free_edges`: the element's edges without neighbour as a chain of nodes; `count` ends one
// above the number of free edges (1 when there is none).
void ele_free_edges(int key, int& count, std::vector<std::int32_t>& nodes);
// `ele_common_edge`: the first two nodes of A (in A's order) that B holds; 0, or 1 when there
// are fewer than two.
[[nodiscard]] int ele_common_edge(int a, int b, std::array<std::int32_t, 2>& pair);

// `calc_heat_flow_polyline`: the flow through the polyline to its right-hand side (points in
// metres; `closed` for a closed path). Where the polyline meets the mesh boundary at a node or
// passes through a node, the sum takes the elements round it that the same line a hair to its
// left crosses (to its right where the mesh ends on its left). The elements summed are
// filled, and the path through their entry and exit points is drawn (markers and lines).
// Status 0; 1 with kBoundaryNodesNotFound, or with kLineMissesMesh (kLineWithoutLength) when
// the polyline crosses no element, outside the mesh or of no length; a heat-flow density
// failure with its status and message.
[[nodiscard]] int calc_heat_flow_polyline(std::vector<float> x, std::vector<float> y, bool closed,
                                          float& flow, std::string& message);
// `lua_get_heat_flow_line`: the flow through the straight line (x1, y1) - (x2, y2).
[[nodiscard]] int lua_get_heat_flow_line(float x1, float y1, float x2, float y2, float& flow,
                                         std::string& message);
// `calc_heat_flow_nodechain`: the flow across the node-chain path between the chain nodes
// nearest to the two points; edges of the path outside the mesh add nothing, and the path's
// edges next to them count as its ends. Status 0; 1 with the reason where the path sums over
// no element: kNoNodeChain, kChainPointOffChains (a point farther from every node chain than
// the chains are stored to, `ndchn_store_distance`), kChainPathWithoutLength (both points
// nearest to one node), kNoChainPath (the chains from the first node end before they reach
// the second), kChainMissesMesh (no edge of the path lies on an element: the chain outside
// the mesh, or no mesh). The flow is then 0.
[[nodiscard]] int calc_heat_flow_nodechain(float x1, float y1, float x2, float y2, float& flow,
                                           std::string& message);

// `ele_nodal_heat`: the heat each node of the element takes from it, b - lambda f K T with
// given temperatures moved to the loads; `singular` when a free node's diagonal is 0. Count 0
// for an element without area. The coordinate system is the caller's again on return.
[[nodiscard]] int ele_nodal_heat(int key, std::vector<std::int32_t>& nodes, std::vector<double>& heat,
                                 bool& singular);

}  // namespace quelm::calc
