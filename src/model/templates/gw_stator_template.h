// The current-sheet stator ("GWStator"): an ideal stator whose only task is the fundamental of
// a current sheet in the air gap. Per pole pitch a yoke of linear iron (relative permeability
// 1e9) between the bore Ri and the outside Ra, and inside the bore two thin layers of the
// stator's share of the air gap: the current sheet, cut into an odd number of cells each
// carrying a winding whose current follows a cosine, and under it an air band. The pitch is
// copied round the machine with reversed currents, so that the sheet carries one half wave per
// pole. The routine meshes itself and is not run on the template frame.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/templates/template_args.h"

namespace quelm::model {

// The dimensions of one call in metres and radians.
struct GwDims {
  float ra = 0.0f, ri = 0.0f;  // outer radius, bore radius
  float g = 0.0f;              // air gap; the stator's share is 2g/3 (par(3) mm)
  float mesh_gap = 0.0f, mesh_rest = 0.0f;  // mesh factors near the air gap and of the yoke
  float sheet = 0.0f;          // current-sheet amplitude, A/m
  float turns = 0.0f;          // turns of every winding (whole number)
  bool generator = false;      // par(8) = 2: the winding generator lays the winding
  float rho = 0.0f;            // reference angle
  int total = 0, generated = 0;  // poles on the circle, poles built
  float alpha = 0.0f;          // pole pitch
};

GwDims gw_dims(const TplPar& par, const TplGpar& gpar, const TplIpar& ipar);

// Whether a call builds nothing, and why: the refusal's message (counts or lengths of zero by
// their field, more poles built than on the circle, Ri not below Ra, the air-gap share not below
// Ri, a mesh factor not above 0, fewer than one turn).
struct GwRefusal {
  bool refused = false;
  std::string text;
};
GwRefusal gw_check(const GwDims& d);

// The node counts of the pitch: outer arc, inner radial part, air-gap arcs (even), outer
// radial part; the air-gap count before it was made even (what a later call reuses).
struct GwCounts {
  std::array<int, 4> nn{};
  int arc_uncorrected = 0;
  int cells() const { return nn[2] - 1; }
};
// `stored` is the kept air-gap arc count (0 = not fixed yet: the computed one is taken).
GwCounts gw_counts(const GwDims& d, int stored);

// The cell (1-based) that winding k (1-based) occupies, its winding colour, and the sign s the
// stepping carries there (the winding's direction is -s).
struct GwCell {
  int cell = 0;
  int colour = 0;
  int sign = 1;
};
GwCell gw_winding_cell(int k, int cells);

// The text of the node-count line of every call that builds.
std::string gw_arc_count_line(int arc_nodes);

// par (mm unless said, 1-based): 1 Ra outer radius, 2 Ri bore radius, 3 height of the stator's
// share of the air gap (2/3 of the air gap), 4 mesh factor of the air gap, 5 mesh factor of the
// yoke, 6 current-sheet amplitude (kA/m), 7 turns, 8 winding: 2 by the winding generator,
// otherwise one winding per cell. ipar(1) poles on the circle, ipar(2) poles built; gpar(3)
// reference angle (degrees) by which the whole part is turned. The air-gap arc node count is
// kept between calls (`gw_arc_nodes`). A refusal writes its message (none for nothing to
// build), sets ierr 1 and builds nothing; a failure while building sets ierr 1 and leaves the
// model as it was. The pick distance is the caller's again on every return.
inline constexpr std::string_view kGwStatorName = "GWStator";

void nodechain_gw_stator(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
