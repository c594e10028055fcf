// The stator slots of one pole of the turbogenerator model: per slot the opening, the wedge,
// the five bands of the slot body (two of them the conductors) and the tooth tip next to it,
// each a region of the region builder. Half of every slot and its tooth tip is built from the
// slot contour, the other half replayed mirrored from the region records. The rest of the
// tooth, the yoke and the air gap are other steps of the model build.
#pragma once

#include <array>
#include <string>

namespace quelm::model {

// The node counts of the three wedge parts on the two sides of the wedge (side a along the
// slot axis or tooth, side b along the slot wall), part 1 next to the slot opening.
struct SmWedgeCounts {
  std::array<int, 3> a{}, b{};
  int total = 0;
  int kase = 2;               // 1, 2 or 3: how an empty middle part was folded
  std::array<int, 3> flag{};  // a part of at least two nodes
};

// `sm_wedge_nodes`: direction 1 reads side b and writes side a, direction 2 the reverse; the
// given side is written back folded when its middle part is empty. Error 0, or 2, 3, 4, 5 with
// " Knotendichte oder Keil zu klein !" (all three parts empty) or " Anzahl Knoten im Stator-Keil
// unguenstig !"; the written side is 0 then.
int sm_wedge_nodes(SmWedgeCounts& w, int direction, std::string& message);

// `sm_stator_slots`: builds the stator slots of one pole. On success error 0, the message
// blank and `gap_nodes` (6 NNS)/(2 PPZ) + 1; otherwise the error and its message (60
// characters): 1 " Slot heigth too SMALL_T !" (an empty conductor segment, nothing built), the
// wedge errors, 6 when the conductor marker lists or the region records run full, 7 " RA1 = H4:
// H4 - H3 must be >= ... mm !" (conductor 1 right below a wedge part 3 thinner than a fraction
// of a node spacing, nothing built).
void sm_stator_slots(int& gap_nodes, int& error, std::string& message);

}  // namespace quelm::model
