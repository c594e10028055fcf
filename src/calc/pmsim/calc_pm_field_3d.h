// The field of the model's magnets when the cross-section is extruded to magnets of finite
// axial length (from -h to +h about the model's plane): every magnetised element carries its
// remanence as a uniform magnetisation, whose field in air is that of the surface charges
// M.n on the element's edges swept over the length; iron and every other material count as
// air. The result is mu0 H in tesla, with the remanence added inside a magnet (|z| <= h).
#pragma once

#include <vector>

namespace quelm::calc {

// One magnet edge: from (xa, ya) to (xb, yb) in cartesian metres, counter-clockwise about its
// element, with the element's magnetisation (mx, my) in tesla.
struct MagnetEdge {
  double xa = 0.0, ya = 0.0, xb = 0.0, yb = 0.0;
  double mx = 0.0, my = 0.0;
};

// The charged edges of all magnetised elements (|Mx| or |My| above 1e-6 T) of the current
// mesh, corner to corner (mid-side nodes are not used), and the plausibility bound: the larger
// of 1 T and the largest remanence.
struct MagnetSheets {
  std::vector<MagnetEdge> edges;
  double bound = 1.0;
};
MagnetSheets collect_magnet_sheets();

struct Field3d {
  double bx = 0.0, by = 0.0, bz = 0.0;
};

// `calc_edge_sheet_field`: adds the field of one charged edge, swept from -h to +h, at the
// point (x, y, z) (metres) to `sum`. The three components are closed forms; a point on the
// edge's own line gets no normal component from it (the mean of both sides of the sheet), and
// an edge whose logarithms are singular at the point (its end seen along the axis) adds nothing
// in the plane.
void calc_edge_sheet_field(const MagnetEdge& edge, double h, double x, double y, double z,
                           Field3d& sum);

// The flux density of all sheets at (x, y, z) with half-length h; inside a magnet element the
// remanence is added when |z| <= h. A result above the sheets' bound is the artefact of a
// point on a charged corner and is returned as 0.
Field3d magnet_field_3d(const MagnetSheets& sheets, double x, double y, double z, double h);

// `calc_pm_field_3d`: the same from the current mesh at one point.
Field3d calc_pm_field_3d(double x, double y, double z, double h);

// The half-length of the evaluation for a magnet length in millimetres: half of it in metres,
// or 1000 m (practically infinite) when that is 1e-6 m or less.
double magnet_half_length(double length_mm);

}  // namespace quelm::calc
