// The points of the sub-path that the path evaluations lay through one element: the element's
// centre and the point where the path crosses one of its edges, in local coordinates.
//
// Edge numbers are those of the path trace: edge j starts at the corner at node position j.
#pragma once

namespace quelm::calc {

// (1/3, 1/3) for the triangles (types 1, 3, 5), (0, 0) for the others.
void path_centre_local(int type, float& xi, float& eta);

// Crossing point of edge k: for types 1 and 2 the middle of corners k and k mod n + 1; for
// types 3 and 4 the middle node of the edge (node 2, 4, 6 or 8 for k in 1-2, 3-4, 5-6, 7-8);
// for type 5 the side node 3 + k; any other type or edge number gives the centre.
void edge_local_point(int type, int k, float& xi, float& eta);

// Model coordinates of a local point: sum of the node coordinates times the geometry functions
// of the type.
void local_to_model(int type, const float* x, const float* y, float xi, float eta, float& px,
                    float& py);

}  // namespace quelm::calc
