// Element selection by polygons, superelement and element lists, and small services that keep
// the model consistent: node chains as element edges, node-chain middle nodes without a mesh,
// element lists of nodes, merging of geometry points and the line that continues a contour.
//
// Polygons come closed: the last point repeats the first, so n points hold n - 1 vertices.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

// Relation of element `ele` of type `type` (the nodes its type has) to the open polygon
// (px, py), without its closing point, as `pnt_list_in_region` gives it: 0 every node inside and
// no edge crossing the outline, 1 crossing or touching it, 2 (partly) outside; 2 as well for an
// element of fewer than two nodes. The one test of the element selections here and of the loss
// scans.
int element_in_polygon(int ele, int type, std::span<const float> px, std::span<const float> py);

// Elements (of a superelement) whose nodes all lie inside the polygon without an edge crossing
// it; (xm, ym) is the mean of each selected element's last node (0 when none is selected).
void sel_elements_region(std::span<const float> x, std::span<const float> y,
                         std::vector<std::int32_t>& keys, float& xm, float& ym);
// Elements inside polygon 1 and not wholly inside polygon 2 (polygon 2 of fewer than 3
// vertices is not used).
void sel_elements_ring(std::span<const float> x1, std::span<const float> y1,
                       std::span<const float> x2, std::span<const float> y2,
                       std::vector<std::int32_t>& keys);
// Elements whose first node lies inside the polygon, and their distinct superelements.
void sel_elements_first_node(std::span<const float> x, std::span<const float> y,
                             std::vector<std::int32_t>& ele_keys,
                             std::vector<std::int32_t>& se_keys);

// Superelements holding none of the listed elements (keys 0 are ignored); nothing for an
// empty list.
void se_without_elements(std::span<const std::int32_t> ele_keys,
                         std::vector<std::int32_t>& se_keys);
// Distinct superelements of the listed elements (entries of 0 or less are ignored).
void se_of_elements(std::span<const std::int32_t> ele_keys, std::vector<std::int32_t>& se_keys);
// Elements of all superelements of the subregion.
void se_element_list(int sr, std::vector<std::int32_t>& keys);

// Whether every node chain is an element edge: an inner chain of two elements, a chain of the
// outline (consecutive node pairs, closed) of exactly one. `chain_keys` lists the chains in
// reading order, `per_chain` (by chain key) the number of elements at each chain (-1 an
// outline chain not of one element, 2 a good outline chain). With `draw` every offending chain
// is drawn; without it the check stops at the first. The element order is recomputed.
// Returns 1 when all are edges (and chains exist), else 0.
int chk_ndchn_edges(int draw, std::span<const std::int32_t> outline,
                    std::vector<std::int32_t>& chain_keys, std::vector<std::int32_t>& per_chain);

// Removes the middle nodes of all node chains when the model has no elements.
void del_ndchn_mid_nodes();

// Removes the element from the node's element list (nothing when it is not there).
void del_ele_from_nod(int node, int element);

// Deletes point p and moves its lines to point q; a line whose two points were already equal
// is deleted (a line p-q thus becomes q-q and goes at the next merge). Arc marks stay.
void merge_pnt(int p, int q);

// The line that continues line l (from point a to point b) at b: the candidate with the
// largest angle from b->a to b->other point, its other point and direction (+1 when b is its
// first point). Status 0 one nearly straight candidate (170.2 to 190.2 degrees), 1 one other
// candidate, 2 several, 3 none (outputs then unchanged).
void next_lin_at_pnt(int l, int a, int b, int& line, int& point, int& direction, int& status);

// The same choice among given lines (key, first point, second point) in table order: a walk
// over many lines gives each point's lines, gathered once, instead of the whole table per step.
using LineRecord = std::array<int, 3>;
void next_lin_among(std::span<const LineRecord> lines, int l, int a, int b, int& line, int& point,
                    int& direction, int& status);

}  // namespace quelm::model
