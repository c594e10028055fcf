// The elliptic contour of a salient pole shoe as one node chain.
#pragma once

namespace quelm::model {

// Most ellipse samples of one call (the samples and the two end points fit 1000 entries).
inline constexpr int kMaxEllipseSamples = 998;

// Samples the ellipse with semi-axes a, b about (xc, yc), turned by `tilt` about its centre, at
// n points with equal steps of 4a / n along its own x axis, keeps those whose direction from the
// centre lies strictly between the directions of S and E (counter-clockwise from S), puts S and
// E at the two ends (a sample exactly in their direction takes their place), turns the chain
// about the origin by `angle` and stores it. E in the direction of S gives the whole turn.
// Returns 1 with a message (nothing laid) for more than 998 samples, else 0.
int ndchn_ellipse_arc(float xc, float yc, float a, float b, float xs, float ys, float xe, float ye,
                      float angle, float tilt, int n);

}  // namespace quelm::model
