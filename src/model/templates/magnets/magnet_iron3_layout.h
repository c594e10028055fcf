// The pole of "Magnet Iron 3" in its local frame: one flat magnet across the pole axis, or two
// magnets tilted towards each other in a shallow V, in an air pocket under the pole contour.
// The pocket has an air layer under the magnets and free air ends beyond them, and at its two
// ends either air triangles or iron; an iron bridge separates the pockets of neighbouring poles,
// an iron height covers the pocket towards the air gap. With a conducting shaft ring and the
// two-layer air-gap band.
//
// The pole lies between the polar angles 0 and one pitch (the x axis is a pole edge), the pole
// axis at half a pitch; the whole pitch is laid (no mirror). Pure geometry: no model access.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// The key points of the pole, as indices into MagnetIron3Layout::p. The start edge is the
// pole edge on the x axis, the end edge the one at one pitch; the near end of the pocket lies
// towards the start edge, the far end is its image at the pole axis. The right free end (BR)
// lies at the near end, the left one (BL) is built at the near end and mirrored to the far end.
// Neighbouring indices that coincide are merged, so the numbering is part of the layout.
namespace magnet_iron3_point {
inline constexpr std::size_t kInnerStart = 0;       // inner radius on the start edge
inline constexpr std::size_t kFootStart = 1;        // the bridge's foot on the start edge
inline constexpr std::size_t kFloorNear = 2;        // the pocket floor's near corner
inline constexpr std::size_t kFloorFar = 3;         // the pocket floor's far corner
inline constexpr std::size_t kFootEnd = 4;          // the bridge's foot on the end edge
inline constexpr std::size_t kInnerEnd = 5;         // inner radius on the end edge
inline constexpr std::size_t kShaftTopStart = 6;    // the shaft ring's top on the start edge
inline constexpr std::size_t kFootStartCopy = 7;    // the start edge's foot once more
inline constexpr std::size_t kContourStart = 8;     // the pole contour on the start edge
inline constexpr std::size_t kPocketTopNear = 9;    // the pocket's outer corner, near end
inline constexpr std::size_t kPocketTopFar = 10;    // the pocket's outer corner, far end
inline constexpr std::size_t kSurfaceAxis = 11;     // the radius RA on the pole axis
inline constexpr std::size_t kBandMidStart = 12;    // the band's middle on the start edge
inline constexpr std::size_t kBandOuterStart = 13;  // the band's outer radius on the start edge
inline constexpr std::size_t kBandOuterEnd = 14;    // the band's outer radius on the end edge
inline constexpr std::size_t kBandMidEnd = 15;      // the band's middle on the end edge
inline constexpr std::size_t kShoeRef = 16;         // the magnet top on the pole axis (iron ref)
inline constexpr std::size_t kFloorRef = 17;        // the pocket floor on the pole axis
inline constexpr std::size_t kTriangleFar = 25;     // the end triangle's inner corner, far end
inline constexpr std::size_t kTriangleEdgeEnd = 26;    // the end triangle on the end edge
inline constexpr std::size_t kTriangleNear = 27;       // the end triangle's inner corner, near
inline constexpr std::size_t kTriangleEdgeStart = 28;  // the end triangle on the start edge
inline constexpr std::size_t kLeftFloor = 30;       // the left free end on the floor (near)
inline constexpr std::size_t kGapTopNear = 31;      // the air layer's top at the near corner
inline constexpr std::size_t kLeftGapTop = 32;      // the left free end on the air layer (near)
inline constexpr std::size_t kLeftMagnetTop = 33;   // the left free end on the magnet top (near)
inline constexpr std::size_t kContourEnd = 34;      // the pole contour on the end edge
inline constexpr std::size_t kLeftFloorFar = 40;    // kLeftFloor at the far end
inline constexpr std::size_t kGapTopFar = 41;       // kGapTopNear at the far end
inline constexpr std::size_t kLeftGapTopFar = 42;   // kLeftGapTop at the far end
inline constexpr std::size_t kLeftMagnetTopFar = 43;  // kLeftMagnetTop at the far end
inline constexpr std::size_t kInnerMagnetAxis = 45;   // the inner radius across the near magnet
inline constexpr std::size_t kFieldContourEnd = 49;   // the field-shaped contour's last point
inline constexpr std::size_t kRightFloor = 60;      // the right free end on the floor
inline constexpr std::size_t kRightGapTop = 62;     // the right free end on the air layer
inline constexpr std::size_t kRightMagnetTop = 63;  // the right free end on the magnet top
inline constexpr std::size_t kAxisGapTop = 64;      // the air layer's top on the pole axis
inline constexpr std::size_t kAxisMagnetTop = 65;   // the magnet top on the pole axis
inline constexpr std::size_t kAxisMagnetTopFar = 66;  // the far magnet's top there (two magnets)
inline constexpr std::size_t kAxisFloor = 68;       // the pocket floor on the pole axis
inline constexpr std::size_t kShaftEnd = 75;        // the shaft radius on the end edge
inline constexpr std::size_t kShaftStart = 76;      // the shaft radius on the start edge
}  // namespace magnet_iron3_point

// What the template has settled before the layout.
struct MagnetIron3Input {
  TplPar par{};              // the argument record (lengths in mm)
  int poles = 0;             // ipar(1): the pitch is 2 pi / poles
  int poles_total = 0;       // the total of `pole_counts` (at least 4)
  double airgap_step = 0.0;  // rad, fitted to the pitch on a first part
  double model_airgap = 0.0;  // `model_airgap`, m
  bool band_done = false;    // `airgap_band_done` at the call
  bool nodes = true;         // `ndchn_with_nodes`
  int iron_curve_key = 0;
  int shaft_curve_key = 0;
};

struct MagnetIron3Layout {
  // Working quantities (m, rad).
  double ra = 0.0, ri = 0.0, rs = 0.0, hm = 0.0, de = 0.0, hs = 0.0, gap = 0.0;
  double b = 0.0;                  // half the bridge width BFE
  double br_len = 0.0, bl_len = 0.0;  // free pocket lengths at the start and end side
  bool air_triangle = false;       // BS != 0
  bool two_magnets = false;
  bool shaft = false;
  bool band = false;               // the band is laid (with nodes)
  double pitch = 0.0;
  double theta_m = 0.0;            // direction across the (near) magnet
  int pocket_steps = 0;            // reductions of the pocket search
  PoleContour contour;
  EmbeddedNodeFactor nf;
  double w = 0.0, d_pocket = 0.0, d_edge = 0.0;
  int n_edge = 0, n_surf = 0, n_in = 0, n_shaft = 0;
  // Key points of the local frame, indexed by the names of magnet_iron3_point.
  std::array<TplPoint, 77> p{};
  // Magnet reference points of the first pole and the local angle of their magnetisation axis
  // (parallel kind): the magnet on the far side first, then the near one (two magnets).
  std::vector<TplPoint> magnet_refs;
  std::vector<double> magnet_axes;
  TplPoint iron_ref;         // the pole shoe over the magnets: the iron reference point
  double outer_radius = 0.0;  // the corner radius on the air-gap side (band or contour)
  // Non-empty: the dimensions give no sound pocket; nothing is to be built.
  std::string refusal;
  TplSector sector;
};

MagnetIron3Layout magnet_iron3_layout(const MagnetIron3Input& in);

}  // namespace quelm::model
