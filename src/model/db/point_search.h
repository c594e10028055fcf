// Point search in the model: which element, superelement, subregion or winding lies at a
// point; which node is nearest to it; which node chain passes closest to it. The element and
// node searches take their candidates from the kept mesh index (model/db/mesh_index.h) and give
// what a scan of the tables in key order gives; points are cartesian metres. Results: a key (0 = none) and a status (0 = found,
// 1 = nothing found). The node searches snap the point onto the node found.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quelm::model {

// The texts of a pick that finds no mesh at the point, or only mesh without superelement.
inline constexpr std::string_view kNoMeshAtPointer = " No mesh at pointer location";
inline constexpr std::string_view kMeshDataError =
    "Data error: Goto Mesh: Delete Mesh, Define Mesh new";

// First element (in key order, of a superelement with positive link) whose outline contains
// the point or has it on its boundary.
void find_ele_at_xy(float x, float y, int& key, int& status);
// The element at the point as find_ele_at_xy finds it, or, for a point just off the mesh on
// the model's border, the element of the border side nearest to it: within a quarter of that
// side's length (the bulge of a curved border between its nodes, a coordinate rounded onto
// the border). Status 1 for a point outside the model.
void find_ele_on_model_xy(float x, float y, int& key, int& status);
// The share of its length that a border side may lie from a point on the model's border.
inline constexpr double kBorderBulge = 0.25;
// The same among the elements that belong to no superelement (link 0): a mesh left without its
// superelement, which the meshing and subregion routines report as a data error.
void find_orphan_ele_at_xy(float x, float y, int& key, int& status);
// Superelement, subregion, winding of that element (status 1 when the key is 0).
void find_se_at_xy(float x, float y, int& key, int& status);
void find_upkeys_at_xy(float x, float y, int& key, int& status);
void find_wb_at_xy(float x, float y, int& key, int& status);

// The pick distance clamped to [1e-4, 0.014]; 0.8 x the width and the height of the model view.
void get_pick_tolerance(float& tolerance, float& width, float& height);

// Nearest node within 0.1 x tol x the diagonal of the model view; the point is snapped to it.
void find_nod_near(float& x, float& y, float tol, int& key, int& status);
// As find_nod_near within 0.1 x tol x the diagonal of the box of the nodes, whatever the view:
// for the script commands, whose results must not depend on what is drawn.
void find_nod_near_model(float& x, float& y, float tol, int& key, int& status);
// As find_nod_near; a node found whose periodic partner carries a periodic constraint
// (code 8 or 9, either sign) gives the partner.
void find_nod_at_xy(float& x, float& y, float tol, int& key, int& status);
// Nearest node of the list within the same radius (0 = none); the point moves only on an
// exact hit.
int find_nod_near_list(float& x, float& y, std::span<const std::int32_t> keys, float tol);
// Nearest node that is the start, end or middle node of a node chain (no distance limit).
void find_ndchn_of_nod(float& x, float& y, int& key, int& status);
// Node chain passing closest to the point (arcs about the origin followed as arcs).
void find_ndchn_near(float x, float y, int& key, int& status);

// The distance under which the node-chain store takes two points for one: a quarter of the
// pick distance of the smaller side of the view (0.8 x its width, its height).
float ndchn_store_distance();
// The distance of the point from the nearest node chain: from the segment between its ends,
// or, for ends at one radius, from the arc about the origin through them when nearer; a huge
// value in a model without chains.
float ndchn_distance(float x, float y);
// Statuses of `find_ndchn_node_on_chain`.
inline constexpr int kOnChainFound = 0;
inline constexpr int kOnChainNone = 1;  // the model has no node chain
inline constexpr int kOnChainFar = 2;   // farther than the store distance from every chain
// As find_ndchn_of_nod for a point given on a node chain (the end of a boundary stretch): a
// point farther than the store distance from every chain is on none, and nothing is snapped.
int find_ndchn_node_on_chain(float& x, float& y, int& key);

}  // namespace quelm::model
