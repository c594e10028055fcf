// Element types of the mesh and the order of the mesh: whether it holds first-order elements,
// second-order elements or both.
#pragma once

namespace quelm::model {

// Element type words (also the element kind handed to the mesh generator).
inline constexpr int kEleTri3 = 1;      // triangle, 3 nodes, first order
inline constexpr int kEleQuad4 = 2;     // quadrilateral, 4 nodes, first order
inline constexpr int kEleTri6 = 3;      // triangle, 6 nodes, second order
inline constexpr int kEleQuad8 = 4;     // quadrilateral, 8 nodes, second order
inline constexpr int kEleTri3Edge = 5;  // 3 nodes with three edge functions

// Values of `elem_order_flag`.
inline constexpr int kOrderFirst = 1;   // no elements, or only types 1 and 2
inline constexpr int kOrderSecond = 2;  // only types above 2
inline constexpr int kOrderMixed = 3;

// Nodes of an element of the type (`ele_type_nodes`: 3, 4, 6, 8, 3 for types 1 to 5); 0 for
// any other type. In second-order node lists corners and middle nodes alternate.
int ele_type_nodes(int type);
// Every type above 2 counts as second order.
inline bool ele_second_order(int type) { return type > 2; }

// Sets `elem_order_flag`: 1 no elements or only types 1 and 2, 2 only types above 2, 3 both.
// Elements of no superelement (link 0 or negative) are not counted.
void get_mesh_order();

}  // namespace quelm::model
