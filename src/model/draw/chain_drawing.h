// Drawing of the model's one-dimensional and point data: node chains with their end markers,
// geometry lines, nodes, the markers of the boundary conditions and the boundaries of
// superelements. Every routine returns at once while graphics are off; none of them changes the
// model. Chains, and nodes and lines given by key (kByKey), are read straight from the tables,
// so a record read for a rewrite stays current. An item whose nodes or points are not in use
// is skipped. Drawing in the background colour erases.
#pragma once

#include <cstdint>
#include <span>

#include "model/db/db_access.h"

namespace quelm::model {

// Every node chain in table order in the node-chain colour (white on a white or light-blue
// background is drawn, and kept, as black), a plus marker at its start node. A chain marked as
// an arc (a negative end key) whose ends lie on one radius follows the arc about the origin
// through its middle node and gets no further marker; any other chain is drawn straight through
// its middle node, with markers there and at its end node. A chain that has lost an end node
// (key 0) is skipped: it stays in the model as it is. The argument is not read.
void draw_ndchn(int);
// One node chain (kByKey) straight from its start through its middle to its end node, plus
// markers at all three, in the colour's magnitude; arcs are not bent. Nothing for a chain
// without two end nodes. The first argument is not read.
void draw_ndchn_ends(int, int chain, int colour);
// One geometry line in the colour, bent about the origin when it is marked as an arc (a negative
// point key) and its ends lie on one radius; the line colour is current afterwards.
void draw_lin(int access, int line, int colour);
// The asterisk marker at a node in the colour's magnitude (a positive colour equal to the
// background is drawn black); a node with a boundary condition above kind 0 is drawn in the
// boundary-condition colour instead.
void draw_node(int access, int node, int colour);
// The same with the given marker symbol.
void draw_node_marker(int access, int node, int symbol, int colour);
// Every node with draw_node in the node colour (black when both it and the background are white).
void draw_nodes_marked();
// Sets the boundary-condition colour to `colour` and marks every node by its condition kind:
// kinds +-1 circle, +-2 cross, 3 asterisk and 4 plus (with a dot at a positive partner node) in
// that colour; kind 5 plus in colour 2, kind 6 asterisk in colour 4; kinds +-8 and +-9 a circle
// in colour 4 or 2 with a circle in colour 1 or 3 beside their partner node; other kinds none.
// Then draw_se_cond_nodes.
void draw_bcond_nodes(int colour);
// The corner nodes of the superelement of the infinite boundary layer, when there is one: two
// circles beside each in the boundary-condition colour.
void draw_se_cond_nodes();
// A group of superelements (a subregion, a winding): each filled in the colour (no edge), then
// their outline in the contour colour (CNTCOL), chain by chain in the order of their boundary
// lists, each from the node its sign makes the first, bent about the origin where a chain is an
// arc. A chain that two of them share lies inside the group and is not drawn. Keys not in use
// are skipped.
void draw_se_boundary(std::span<const std::int32_t> superelements, int colour);

}  // namespace quelm::model
