// Node distances of the small features of a drawing, set before a region is meshed.
//
// A designer lays each node chain at a distance of its own; a short side that closes a small
// feature (the sides and tops of a slot opening, a tooth tip between the bore and the slot)
// is often laid at the distance of the coarse part it belongs to while the chains it meets
// are much finer. The free generator then meshes the whole feature as coarse as its coarsest
// side, and the field near the feature's corners, where it varies most, is poorly resolved.
//
// A side is a run of chain segments between two corners: nodes where other than two segments
// meet, or where the direction turns by more than kSideCornerTurn. A side inside the drawing
// (not on its outer border, where periodic boundaries are set after meshing) is a feature side
// when it is at most kFeatureSideRatio times as long as its distance to the nearest chain that
// does not meet it (a tip's top 1 mm from the bore, 2 mm long; not the long slot side 1 mm
// from the bore). A feature side laid with fewer than kFeatureLeastParts segments over that
// distance and at more than kFeatureCoarseRatio times the length of the finest segment it
// meets at its ends gets its segments divided into equal parts (at most kFeatureMaxDivision;
// a segment much shorter than the side's mean fewer or none), so that its distance comes near
// that segment's. A divided side is a finer neighbour of the
// sides it meets: the test is repeated on the divided network, at most kFeatureRounds times in
// all; a side is divided once.
//
// Then a side left as drawn, of kGradeLeastSegments segments or more, that leaves a fine chain
// at one corner for a coarser one at the other, the fine chain running on through the corner
// (a magnet's radial side between the air gap's circle and the rotor's; not a slot's side
// turning out of a tooth tip's end), has its segment at the fine corner graded when that
// segment is more than 1/kGradeLeastParts of the corner's distance to the nearest chain that
// does not meet the side (the far side of an air gap, a bore): into as many pieces
// growing by kGradeGrowth as keep the first no shorter than the finest segment met there (at
// most kFeatureMaxDivision; none for a segment less than 1 + kGradeGrowth times as long), the
// rest of the side as drawn. The elements at such a corner, where the field of a magnet's edge
// varies most, then grow from the fine chain's size instead of taking the side's at once. A
// side of one or two segments (a cage bar's side, a magnet laid at the yoke's distance) has
// no run at its own distance for the pieces to lead to: its nodes would be moved, not graded.
// A side between two finer chains is left to the feature test above.
#pragma once

#include <cstddef>

namespace quelm::model {

inline constexpr double kSideCornerTurn = 30.0;  // degrees
inline constexpr double kFeatureSideRatio = 3.0;
inline constexpr double kFeatureCoarseRatio = 1.5;
inline constexpr double kFeatureLeastParts = 4.0;
inline constexpr int kFeatureMaxDivision = 4;
inline constexpr int kFeatureRounds = 3;
inline constexpr double kGradeGrowth = 2.0;
inline constexpr double kGradeLeastParts = 2.0;
inline constexpr std::size_t kGradeLeastSegments = 3;

// Divides the segments of the coarse feature sides and grades the fine ends of the long sides
// of the model's node chains as said above.
// Sides on a node that already belongs to an element, carries a boundary condition or a
// periodic partner, or that has a middle node (second-order chains) are left as they are, and
// so are closed loops without a corner. New nodes lie on the circle about the origin for the
// segments stored as arcs, on the chord otherwise; the nodes the chains had stay. A round of
// divisions (or the grading) whose new nodes and chains the node or node-chain table has no
// room for is not made, nor any after it: the chains stay as the rounds before left them, and
// `kept_for_room` (when given) becomes true. Returns the number of sides divided or graded.
int size_feature_chains(bool* kept_for_room = nullptr);

}  // namespace quelm::model
