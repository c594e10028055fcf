// The work arrays of the model drawing and the model contour of the last contour drawing.
// The arrays are sized on first use and reused by every later drawing (no allocation per
// picture); no routine keeps anything in them from one call to the next, except the contour
// segments, which the DXF contour output reads.
#pragma once

#include <cstdint>
#include <vector>

#include "base/program_state.h"

namespace quelm::model {

// Corners of one superelement's boundary polygon.
inline constexpr int kSePolygonPoints = 80000;
// Chain entries collected for one group of superelements.
inline constexpr int kOutlineChainEntries = 80000;
// Segments of the model contour, all groups together.
inline constexpr int kContourSegments = 40000;
// Superelements the contour classification looks at.
inline constexpr int kContourSuperelements = 4000;
// Superelements of one subregion or winding that are filled.
inline constexpr int kFilledSuperelements = 4000;

// One straight segment of the model contour (metres, cartesian).
struct ContourSegment {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const ContourSegment&) const = default;
};

// `contour_segments`: the model contour as straight segments, each once, in the order in which
// they were first found; at most kContourSegments.
struct ContourSegments {
  std::vector<ContourSegment> segments;
  int count() const { return static_cast<int>(segments.size()); }
};

// What the contour classification compares of one superelement.
struct ContourKind {
  int colour = 0;     // superelement colour
  int curve = 0;      // magnetisation-curve word
  bool conductor = false;  // conductor word not 0
  int winding = 0;    // winding of its subregion, 0 = none
  bool moving = false;     // the velocity pair is not 0
  bool current = false;    // an impressed current density
  bool conducting = false; // a conductivity
  bool iron = false;       // first reluctivity of its first element not 1
  bool aniso = false;      // second reluctivity of that element not 1
  bool magnet = false;     // that element is magnetised
};

struct ModelDrawingWork {
  // One boundary polygon (x, y) of a superelement fill.
  std::vector<float> poly_x, poly_y;
  // The signed boundary chains and the element list of one superelement.
  std::vector<std::int32_t> chains, elements;
  // The superelements of one subregion or winding.
  std::vector<std::int32_t> members;
  // Contour classification: keys, classes and kinds of the superelements in table order.
  std::vector<std::int32_t> contour_keys, contour_classes;
  std::vector<ContourKind> contour_kinds;
  // Group outline: the collected chains of one group (absolute key and sign), the number of
  // times each chain key occurs in the group, and the order of the segments while duplicates
  // are looked for, with the flags of the copies to remove.
  std::vector<std::int32_t> outline_chains;
  std::vector<std::int8_t> outline_signs;
  std::vector<std::int32_t> chain_uses;
  std::vector<std::int32_t> segment_order;
  std::vector<std::int8_t> segment_dropped;
  ContourSegments contour;
};

inline ModelDrawingWork& drawing_work() { return *state().model.drawing; }
inline ContourSegments& contour_segments() { return drawing_work().contour; }

}  // namespace quelm::model
