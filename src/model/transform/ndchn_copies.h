// Copies of a meshed piece of the model by rotation about the origin, by translation and by a
// mirror: the entries the templates and the script commands call. Points are model coordinates
// (metres, cartesian); each is snapped onto a node of the piece's boundary loop and overwritten
// with that node's coordinates. P1, P2 mark the first stretch of the loop, P3, P4 the second
// (each pair in loop order); the copy of the node at P1 falls onto the node at P4. Statuses: 0
// success, otherwise a code of the transformation status table (transf_core.h).
#pragma once

#include <cstdint>
#include <vector>

#include "model/transform/transf_core.h"

namespace quelm::model {

// `rotate_copy_ndchn`: n copies turned about the origin.
void rotate_copy_ndchn(float& x1, float& y1, float& x2, float& y2, float& x3, float& y3, float& x4,
                       float& y4, int n, int& status);
// `translate_copy_ndchn`: n copies moved along the line.
void translate_copy_ndchn(float& x1, float& y1, float& x2, float& y2, float& x3, float& y3,
                          float& x4, float& y4, int n, int& status);
// `copy_ndchn_pair`: n turned copies with a polarity mode (2 inverts the copies).
void copy_ndchn_pair(float& x1, float& y1, float& x2, float& y2, float& x3, float& y3, float& x4,
                     float& y4, int n, int& status, int polarity);
// `mirror_ndchn`: one copy mirrored about the axis through the two points.
void mirror_ndchn(float& x1, float& y1, float& x2, float& y2, int& status);

// `seam_pairs_matrix`: the seam pairs and the map of copies between the stretches pos1..pos2
// and pos3..pos4 of the boundary list (positions 1-based); ready is 1 when tmat was set.
void seam_pairs_matrix(int pos1, int pos2, int pos3, int pos4, int node1, int node2, int node3,
                       int node4, int n, int n_bnd, int trans_flag, int rot_flag,
                       const std::vector<std::int32_t>& bnd_list, std::vector<SeamPair>& pair_list,
                       int& ready, int& closed, TransfMatrix& tmat, int& seam_steps, int& n_pairs,
                       int& status);
// `mirror_matrix`: the axis pairs (P, P) and the reflection about the line through the two
// axis nodes.
void mirror_matrix(int node1, int node2, int pos1, int pos2, int& n_pairs,
                   const std::vector<std::int32_t>& bnd_list, std::vector<SeamPair>& pair_list,
                   TransfMatrix& tmat, int& seam_steps, int n_bnd, int& status);

}  // namespace quelm::model
