// Copies of a meshed piece of the model by rotation about the origin, by translation and by a
// mirror: the entries the templates and the script commands call. Points are model coordinates
// (metres, cartesian); each is snapped onto a node of the piece's boundary loop and overwritten
// with that node's coordinates. P1, P2 mark the first stretch of the loop, P3, P4 the second
// (each pair in loop order); the copy of the node at P1 falls onto the node at P4. Statuses: 0
// success, otherwise a code of the transformation status table (transf_core.h).
#pragma once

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

}  // namespace quelm::model
