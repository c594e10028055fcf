// DXF capture of the drawing: while `dxf_capture_on` is set, the contour lines and arcs that
// the node-chain primitives draw in contour-only mode are recorded as DXF entities instead of
// being drawn. The capture file writer works on this list.
#pragma once

#include <array>
#include <vector>

namespace quelm::model {

inline constexpr int kMaxDxfEntities = 20000;

// One captured entity: a line (x1, y1, x2, y2) or an arc (centre x, centre y, radius, start
// and end angle in degrees, counter-clockwise), metres.
struct DxfEntity {
  char kind = 'L';  // 'L' line, 'A' arc
  std::array<double, 5> v{};
};

struct DxfCaptureState {
  int dxf_capture_on = 0;
  std::vector<DxfEntity> entities;
};

// The capture state of this run.
DxfCaptureState& dxf_capture();

// Records a line entity; nothing when the list is full.
void dxfconv_add_line(float x1, float y1, float x2, float y2);
// Records the arc from the polar point (r1, phi1) to (r2, phi2), both turned about the origin
// by `angle`, about the centre (xc, yc) turned likewise: the circle through the two end points
// and the point at their mean distance from the centre, half-way between their directions. A
// sagitta below 1e-8 gives a line entity. Nothing is recorded when the end points agree within
// 1e-6 in radius and angle, or when the list is full. The radius argument is not read.
void dxfconv_add_arc(float r1, float phi1, float r2, float phi2, float xc, float yc, float radius,
                     float angle);

}  // namespace quelm::model
