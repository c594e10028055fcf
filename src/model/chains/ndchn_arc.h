// Arc node chains: arcs and spirals about the origin or about a given centre between two
// points given in polar form, laid as node chains (at most 2499 nodes per call) and handed to
// the node-chain store; while `ndchn_with_nodes` is 0 they are only drawn, or recorded by the
// DXF capture while it runs. Arcs about a centre always run counter-clockwise from the start
// to the end.
#pragma once

#include <array>

namespace quelm::model {

inline constexpr int kMaxArcNodes = 2499;
inline constexpr int kMaxArcDrawPoints = 499;

// Arc or spiral about the origin from (r1, phi1) to (r2, phi2), counter-clockwise, radius and
// angle interpolated linearly; turned by `angle`. A count of 2 or less lays the straight chord.
// Coincident ends (within 1e-5) lay nothing and set the end to the start.
void ndchn_arc_center(float& r1, float& phi1, float& r2, float& phi2, int count, float angle);

// Arc about (xc, yc) from the polar point (r1, phi1) to (r2, phi2), the distance from the
// centre stepping from the start's to the end's (a spiral when they differ); turned about the
// origin by `angle`. Radius 0 or a count of 2 or less lays the straight chord between the
// turned ends. Equal directions about the centre give a full turn (the end is set to the
// start); coincident ends lay nothing.
void ndchn_arc(float r1, float phi1, float& r2, float& phi2, float xc, float yc, float radius,
               int count, float angle);

// As ndchn_arc, with the distance from the centre stepping towards `radius`; afterwards
// (r1, phi1) and (r2, phi2) hold the unturned polar positions of the nodes 1 + k and n - k
// (k = 2 for counts above 6, 1 for 3 to 6, 0 up to 2). Zero or negative counts or radius 0 lay
// the chord from the unturned points with the rotation and leave the arguments.
void ndchn_slot_arc(float& r1, float& phi1, float& r2, float& phi2, float xc, float yc,
                    float radius, int count, float angle);

// As ndchn_arc with three refined steps at the start (a third, a third and a half of the
// nominal step), in single precision: count + 2 nodes. Counts below 3 are laid as 3 (their
// refined steps would run past the end of the arc); returns 1 then, with a message, else 0.
int ndchn_arc_fine_start(float r1, float phi1, float r2, float phi2, float xc, float yc,
                         float radius, int count, float angle);

// The points of the arc of ndchn_arc without the full-turn rule (coincident directions give a
// single segment): count points, at most 499; none for a count below 2 or radius 0. Returns
// the number of points.
int arc_nodes_points(float r1, float phi1, float r2, float phi2, float xc, float yc, float radius,
                     int count, float angle, std::array<float, kMaxArcDrawPoints>& xs,
                     std::array<float, kMaxArcDrawPoints>& ys);
// Draws those points as a polyline in the colour and flushes; nothing is stored or captured.
void draw_arc_nodes(float r1, float phi1, float r2, float phi2, float xc, float yc, float radius,
                    int count, float angle, int colour);

// The first inner node of such an arc with `count` nodes at `radius` about the centre, using
// the plain difference of the two directions; (0, 0) when that step is 0 or count < 2.
void arc_first_node(float r1, float phi1, float r2, float phi2, float xc, float yc, float radius,
                    float& x, float& y, int count);

}  // namespace quelm::model
