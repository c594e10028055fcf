// Element refinement by conforming longest-edge bisection. Each listed element carries a level,
// the number of times it and its descendants are still to be bisected; one pass bisects every
// listed element once at its longest edge, and every element that shares a split edge is
// bisected at the same new node(s), so that no node hangs on the side of an element. Node-chain
// records on a split edge are split with it (in every superelement boundary list), periodic
// boundary edges take their partner edge along, and the new nodes get their boundary code,
// periodic partner and start potential by fixed rules. First- and second-order triangles and
// quadrilaterals (split along a diagonal first) are handled.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace quelm::model {

// Statuses of the refinement.
inline constexpr int kRefineLimit = 63;     // element, node, chain or boundary-cell limit reached
inline constexpr int kRefinePeriodic = 64;  // no element holds the partner of a periodic edge
inline constexpr int kRefineNoSide = 65;    // an element type the bisection cannot handle

inline constexpr std::string_view kRefineElementLimitText = " Maximum number of elements reached!";
inline constexpr std::string_view kRefineNodeLimitText = " Maximum number of nodes reached!";
inline constexpr std::string_view kRefineChainLimitText =
    " Maximum number of node chains reached!";
inline constexpr std::string_view kRefineCellLimitText =
    " Maximum number of superelement boundary cells reached!";

// The limit a refinement that stopped with kRefineLimit ran into, as the model stands when it
// stopped: "Model limit reached: elements (70000 at most, 69951 in use)" (or nodes, node
// chains, superelement boundary cells), in the words of db_room; empty when no table is at the
// refinement's guard.
std::string refine_limit_text();

// The refinement driver: passes until no level is left, each followed by the diagonal swap and
// the node smoothing (4 sweeps) of the elements it made. `count` entries of `elements` and
// `levels` are read (a level of 1: bisected once); `work` is not read. Draw 1 draws every new
// element in its superelement's colour; potential 1 gives the new nodes start potentials from
// the local node equation. Status 0: the lists hold the elements made by the last pass, with
// levels 0, and `count` their number. Otherwise the status of the first failing step (63, 64,
// 65, or that of the swap or smoothing); the model keeps what was done so far.
Status refine_ele_list(std::vector<std::int32_t>& elements, std::vector<std::int32_t>& levels,
                       int& count, int work, int draw, int potential);
// The same for whole lists, without start potentials; returns the status.
[[nodiscard]] int refine_ele_list(std::vector<std::int32_t>& elements,
                                  std::vector<std::int32_t>& levels, int draw);

// One pass over the first `count` entries: the distinct elements made in the pass go to
// `result` with their level less one in `result_levels` (`result_count` their number). Status
// 63 (limit, with its message, no result), 64 (a periodic partner missing; the pass completes)
// or 65 (an element type other than 1 to 4; nothing changed when it is in the list).
Status bisect_ele_list(std::span<const std::int32_t> elements, std::span<const std::int32_t> levels,
                       int count, int draw, int potential, std::vector<std::int32_t>& result,
                       std::vector<std::int32_t>& result_levels, int& result_count);

// Bisects `element` at its edge between nodes a and b (used for the element across a periodic
// boundary); a quadrilateral is split first and `element` becomes the half that holds the
// edge. `children` receive the two new elements, `new_nodes` the new node (first order) or the
// two quarter-point nodes (nearer a, nearer b) and the new interior mid-side node. A node-chain
// record between a and b is split at the new corner. Children 0 when the element does not have
// the edge (nothing changed).
void bisect_ele_at_edge(int& element, int a, int b, std::array<std::int32_t, 2>& children,
                        std::array<std::int32_t, 3>& new_nodes, int draw, int potential);

// Replaces the quadrilateral (type 2 or 4) by two triangles along the diagonal from its first
// corner: (1, 2, 3) and (3, 4, 1), or with a new node D in the middle of the diagonal from node
// 1 to node 5, (1, 2, 3, 4, 5, D) and (5, 6, 7, 8, 1, D). Halves 0 for any other element.
void split_quad_ele(int element, int type, std::array<std::int32_t, 2>& halves, int potential);

}  // namespace quelm::model
