// The punching-zone table: the distance of every element of a punched iron region to the
// punched edge of its superelement, which selects the sub-curve of the element's material.
#pragma once

#include <vector>

namespace quelm::model {

struct PunchZones {
  std::vector<float> distance;  // metres, indexed by element key (entry 0 unused)
};

// Zone class of an element from its distance d: d < 0.001 -> 1, d < 0.00275 -> 2,
// d < 0.0045 -> 3, otherwise 4; 0 for a key outside the table.
int punch_zone_class(int key);
// `get_punch_dist`: the element's distance to the punched edge (m); 0 for a key outside the
// table.
float get_punch_dist(int key);

// `calc_punch_zones`: the distance of every iron element (relative reluctivity not 1 in both
// directions, no magnetisation) to the nearest edge node (a node of one to three iron elements
// without periodic partner): 0.0005 for an element that holds an edge node, the distance from
// its centre otherwise (1e12 without any edge node), 9e9 for every other element. Nothing
// happens without superelements.
void calc_punch_zones();

// `alloc_punch_dist`: makes the table hold at least `count` keys (a larger table from an
// earlier computation keeps its size) and sets every entry to 9e9.
void alloc_punch_dist(int count);

// `draw_punch_zones`: fills every element of the table with the colour of its zone (8, 14, 13,
// 4 for zones 1 to 4; elements that are not iron in that of zone 4); nothing without a table.
void draw_punch_zones();

// Frees the table; every key is beyond it (zone 0, distance 0) until it is built again.
void free_punch_zones();

}  // namespace quelm::model
