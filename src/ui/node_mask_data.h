// One node at a time between the node table and the fields of the node menu (key, constraint
// choice, periodic partner, coordinates in mm or mm and degrees, the two potentials), moving a
// node to a picked position and deleting a node.
#pragma once

#include <string>

namespace quelm::ui {

// The fields of the node menu.
struct NodeMaskRecord {
  int key = 0;       // NODKEY
  int choice = 1;    // CONSTR: 1-based index into the constraint list
  int partner = 0;   // PERNOD
  float coord1 = 0;  // COORD1: x mm, or radius mm in polar models
  float coord2 = 0;  // COORD2: y mm, or angle in degrees
  float vp_re = 0;   // VP_RE
  float vp_im = 0;   // VP_IM
};

inline constexpr int kNodeFetch = 1;
inline constexpr int kNodeRefused = 1;

// `xchg_nod_mask`: direction 1 fetches the node `rec.key` into the record (word, old_marker,
// old_partner out), any other direction stores the record into it. cosys := coord_system.
// Returns 0, or 1 with the message on the message line (and in `message`) when the key, or on
// storing a periodic partner, is no node or the node itself: nothing is changed then. In a
// thermal problem VP_RE of a constant-temperature node is the temperature it is held at, its
// second value.
int xchg_nod_mask(int direction, NodeMaskRecord& rec, int& word, int& cosys, int& old_marker,
                  int& old_partner, std::string& message);
// `move_nod_to`: the node's marker erased and the node moved to (x, y) (radius and angle in
// polar models). Returns 1 with a message when the key is no node.
int move_nod_to(int key, float x, float y, std::string& message);
// `del_nod_erase`: the marker erased and the node deleted (kept as the end of a node chain).
// Returns 1 with a message when the key is no node.
int del_nod_erase(int key, std::string& message);

}  // namespace quelm::ui
