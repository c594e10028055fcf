// DXF capture of the drawing: while `dxf_capture_on` is set, the contour lines and arcs that
// the node-chain primitives draw in contour-only mode are recorded as DXF entities instead of
// being drawn. Each entity's end points are numbered as nodes (points within 5e-6 m in both
// coordinates are one node), which the mirror and rotate-copy of the capture follow; the file
// writes every end of a node at the node's one point, so that a CAD program joins them. The
// values are kept in double precision, the 4-byte lengths drawn taken as the decimals they
// stand for (decimal_double). The list has room only while a capture file is open
// (dxf_capture.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

// Room of an open capture: entities, and nodes (two per entity at most).
inline constexpr int kMaxDxfEntities = 10000;
inline constexpr int kMaxDxfNodes = 2 * kMaxDxfEntities;
// Two points closer than this in both coordinates are one node (metres).
inline constexpr double kDxfNodeTolerance = 5e-6;

// One captured entity: a line (x1, y1, x2, y2) or an arc (centre x, centre y, radius, start
// and end angle in degrees, counter-clockwise), metres; with the node numbers (from 1) of its
// start and end point.
struct DxfEntity {
  char kind = 'L';  // 'L' line, 'A' arc
  std::array<double, 5> v{};
  std::array<std::int32_t, 2> nodes{};
};

struct DxfPoint {
  double x = 0.0, y = 0.0;
};

// A node: its point, the end of an arc when an arc ends there (the arc's end, on its circle,
// is the point then: the lines that end there take it), else the first end registered.
struct DxfNode {
  DxfPoint p;
  bool on_arc = false;
};

struct DxfCaptureState {
  int dxf_capture_on = 0;
  int unit = 0;            // unit of the open capture file, 0 = none
  std::string file_name;   // name of the capture file
  int capacity = 0;        // kMaxDxfEntities while a file is open, else 0
  std::vector<DxfEntity> entities;
  std::vector<DxfNode> nodes;
  int dropped = 0;         // entities that did not fit since the file was opened
  bool file_refused = false;  // a capture file was named but could not be created
};

// The capture state of this run.
DxfCaptureState& dxf_capture();

// Start and end point of an entity (an arc's from its centre, radius and angles).
void dxfconv_end_points(const DxfEntity& e, DxfPoint& p, DxfPoint& q);
// The node of a point: the first node within the tolerance, or 0.
int dxfconv_find_node(const DxfPoint& p);
// Numbers the end points of the entity as nodes, appending new ones; an arc's end becomes the
// point of a node that only lines ended at so far.
void dxfconv_register_nodes(DxfEntity& e);
// The ends of an entity as the file writes them: the points of its nodes for a line; for an
// arc its centre and radius and the angles (degrees) of its nodes' points about the centre.
DxfEntity dxfconv_written(const DxfEntity& e);
// Appends the entity with its nodes registered when there is room; a full list counts it as
// dropped.
void dxfconv_append(DxfEntity e);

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
