// Queries across the tables: the keys above an element or superelement, the members of a
// subregion or winding, the elements at a node or an edge, and the outline of a set of
// elements. They only read, except get_ele_nbr_dedup, which deletes overlapping elements.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/db/db_access.h"

namespace quelm::model {

// Superelement, subregion and winding above an element (0 where there is none). Access 2 on a
// free element, or a superelement or subregion link to a record not in use, stops with "Data
// structure error: subroutine GET_UPKEYS_ELE". A cursor step that finds no further element
// returns key -1 and zeros.
void get_upkeys_ele(int access, int& ele, int& se, int& sr, int& wb);
// Subregion and winding above a superelement (GET_UPKEYS_SE); a cursor miss returns zeros.
void get_upkeys_se(int access, int& se, int& sr, int& wb);

// The subregion's superelements in list order (count 0 when no subregion is found).
int get_sr_se(int access, int& sr, std::vector<std::int32_t>& superelements);
// The element lists of the subregion's superelements, one after the other.
int get_sr_ele(int access, int& sr, std::vector<std::int32_t>& elements);
// The subregions whose winding key has the winding as absolute value, ascending.
int get_wb_sr(int wb, std::vector<std::int32_t>& subregions);
// The subregions of the winding's own list, in the order they were appended (the first decides
// the conductor kind of the winding); count 0 for a winding slot not in use.
int get_wb_sr_list(int wb, std::vector<std::int32_t>& subregions);
// The superelements (elements) of the winding's subregions, in list order.
int get_wb_se(int access, int& wb, std::vector<std::int32_t>& superelements);
int get_wb_ele(int access, int& wb, std::vector<std::int32_t>& elements);

// The first element other than `ele` that holds both edge nodes, or 0 (at most 20 elements
// per node are looked at); the _other variant takes only elements of a positive superelement
// link.
int get_ele_nbr(int ele, int n1, int n2);
int get_ele_nbr_other(int ele, int n1, int n2);
// Every element of a positive superelement link that holds both edge nodes.
int get_edge_ele(int n1, int n2, std::vector<std::int32_t>& elements);
// The elements whose node list holds the node: found from the node cells of the
// element-node pool (scan) or by reading every element (all).
int get_nd_ele_scan(int node, std::vector<std::int32_t>& elements);
int get_nd_ele_all(int node, std::vector<std::int32_t>& elements);
// Up to two elements holding both nodes (a later one replaces the second).
int get_edge_ele_scan(int n1, int n2, std::array<std::int32_t, 2>& elements);
// Local position (1-based) of the edge among the element's outline sides, 0 when it is none.
int get_ele_edge_index(int n1, int n2, int ele);
// The element across the edge; elements lying on top of `ele` met on the way are deleted.
// The edge comes back with its nodes exchanged when a neighbour is found.
int get_ele_nbr_dedup(int ele, int& n1, int& n2);

// Closed boundary loops of a set of elements (edges shared by two listed elements cancel).
struct EdgeLoops {
  std::vector<std::int32_t> pairs;  // (corner, middle) per boundary node, loop by loop
  int pair_count = 0;
  std::vector<std::int32_t> loop_starts;  // 1-based pair positions; one more than loops
  int loop_count = 0;
};
void get_ele_list_edges(std::span<const std::int32_t> elements, EdgeLoops& loops);

}  // namespace quelm::model
