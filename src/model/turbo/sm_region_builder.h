// The region builder of the turbogenerator model: one small region of a slot (opening, wedge
// part, conductor band, damper, tooth) given by up to ten corner points and a few node counts
// becomes nodes, two-node node chains along its boundary, a superelement and its elements (a
// structured quadrilateral grid written here, or the general mesh generator). Successive
// regions share edges: a region may continue on the top edge of the one before, and any region
// may take over the nodes of one side from regions built earlier. Each region leaves a marker
// point inside it and, on request, a record from which the generators replay it mirrored or
// rotated. Corner points are in metres in the machine's frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quelm::model {

using SmCorners = std::array<float, 10>;  // P1..P10 at [0..9]

// Region modes.
inline constexpr int kSmRegionGrid = 1;         // one quadrilateral, structured grid
inline constexpr int kSmRegionGrid3 = 2;        // three stacked quadrilaterals, structured grid
inline constexpr int kSmRegionRows = 4;         // bottom and top row, mesh generator
inline constexpr int kSmRegionPolygon = 5;      // closed polygon P1..P8, mesh generator

// The node counts of a region (modes 1, 2, 4: nodes per row and rows of the three
// quadrilaterals; mode 5: nodes on the edges 1..8).
struct SmRegionCounts {
  int ncols = 2, edge5 = 0, rows1 = 0, rows2 = 0, rows3 = 0, edge6 = 0, edge7 = 0, edge8 = 0;
};

// Status of `sm_build_region`.
inline constexpr int kSmRegionBuilt = 0;
inline constexpr int kSmRegionSkipped = 1;   // too few rows, or edges 3 and 7 differ
inline constexpr int kSmRegionRefused = 2;   // beyond the grid, the tables or the records
inline constexpr int kSmRegionNotMeshed = 3; // the mesh generator failed at the marker

// `sm_build_region`: builds one region (see the file comment); `cont` 1 fresh, 2 on the top
// edge of the region before; `reuse` the column whose nodes are looked up among existing ones
// (0 none; mode 5: `ncols` the side P2..P5, 1 the side P6..P1); `record` non-zero appends a
// region record. Out: the superelement key, the chain list of the boundary (signed, in walk
// order), the marker point. A region that is skipped, refused or left without mesh is reported
// on the message line with its marker; the status says which.
void sm_build_region(SmCorners& x, SmCorners& y, int cont, SmRegionCounts& counts, int reuse,
                     int& se, int colour, int mode, int record, std::vector<std::int32_t>& chains,
                     float& marker_x, float& marker_y, int& status);

// `sm_record_region`: appends the region at `region_next` (corners, counts, reuse, colour,
// mode; word 0, the kind, is left to the generator); for a continued mode-1 region P1 and P2
// first become P4 and P3. False, with nothing stored, past the 1000 records.
bool sm_record_region(SmCorners& x, SmCorners& y, int cont, const SmRegionCounts& counts,
                      int reuse, int colour, int mode);

// A region record as the generators replay it: kind, counts, colour, mode, the continuation
// (1 for the first record of a chain, else 2) and the corners the builder takes for it (P1..P4
// of modes 1 and 4; P1..P8 of modes 2 and 5, P3..P8 when continued).
struct SmRecordedRegion {
  int kind = 0, colour = 0, mode = 0, cont = 1;
  SmRegionCounts counts;
  std::vector<std::array<float, 2>> corners;
};

// `sm_recorded_region`: record `rec` (1-based), `first` when it opens its chain.
SmRecordedRegion sm_recorded_region(int rec, bool first);

// `sm_chain_between`: the node chain nearest to the midpoint of nodes a and b, negated when it
// runs from b to a; 0 when the nearest chain does not join the two nodes.
void sm_chain_between(int a, int b, int& key);

// `sm_rotate_points`: the ten points copied to xo, yo, points first..last (1-based) turned
// about the origin by `angle`; all copied unchanged for |angle| < 1e-7.
void sm_rotate_points(int first, int last, const SmCorners& x, const SmCorners& y, SmCorners& xo,
                      SmCorners& yo, float angle);
// `sm_rotate_contour`: eleven points turned in place.
void sm_rotate_contour(std::array<float, 11>& x, std::array<float, 11>& y, float angle);
// `sm_mirror_region`: P1..P8 mirrored in place about the line through the origin at `angle`,
// the corner order and (mode 5) the edge counts restored for the builder.
void sm_mirror_region(SmCorners& x, SmCorners& y, float angle, int mode, int cont,
                      SmRegionCounts& counts);

}  // namespace quelm::model
