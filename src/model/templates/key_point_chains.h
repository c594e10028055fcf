// Node chains through a list of key points, the way the templates lay their contours.
#pragma once

#include <span>

namespace quelm::model {

// The most key points one contour of def_nc_points takes.
inline constexpr int kMaxKeyPoints = 20000;

// `def_nc_points`: builds the contour through the n key points (2 .. 20,000), first and second
// coordinates c1, c2: |mode| 2 = polar (r, phi in rad), else x and y; a negative mode never
// stores arcs. Four or more key points with two consecutive ones on one radius make an arc
// contour (arc chains about the origin until the first radial segment); otherwise straight
// chains. The first two key points, and the outer end of every radial segment, are snapped
// onto existing chains within a search radius scaled to the segments (a hundredth of the pick
// distance for a single segment); the snapped positions are used for the chains, the caller's
// lists stay as they are. The pick distance is restored and the store works on node chains
// afterwards. While `ndchn_with_nodes` is 0 the contour is only drawn.
// status: 1 = a store failed (any segment; the others are still stored); else 2 or 3 = a point
// was snapped onto an end node or a chain (no failure); 0.
void def_nc_points(int n, std::span<float> c1, std::span<float> c2, int mode, int& status);

// `def_nc_points_mirror`: the chain through the n polar points (mode 2), then its mirror image:
// every angle v becomes a + 2b - v (written back into c2); nothing for n < 2.
void def_nc_points_mirror(int n, std::span<float> c1, std::span<float> c2, float a, float b);

}  // namespace quelm::model
