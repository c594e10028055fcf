// The pole of "Magnet Iron V" in its local frame: two straight magnet bars per pole in a V,
// symmetric about the pole axis, each in an air pocket of the iron, with end triangles at both
// pocket ends (air or iron), an iron bridge between the legs at the V bottom, an optional
// conducting shaft and an optional two-layer air-gap band. A rotor when the air-gap radius RA
// is the larger (the V opens towards the air gap outside), a stator when the yoke radius RI is
// (the V sits in the bore side of the outer ring and opens inwards).
//
// The pole axis is the positive x axis; the half pole between the polar angles 0 and half a
// pitch (the "side ray") is laid and mirrored about the pole axis. Pure geometry: no model
// access.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// The key points of the half pole, as indices into MagnetIronVLayout::p. The upper leg runs
// from the V bottom out towards the air gap; its inner face lies towards the pole axis (inside
// the V), its outer face towards the side ray, and the pocket wall beyond the outer face by the
// gap DE. The contour points lie on the pole contour, the side points on the side ray.
namespace magnet_iron_v_point {
inline constexpr std::size_t kContourAxis = 1;      // the pole contour on the axis
inline constexpr std::size_t kContourOverTop = 2;   // the contour over the inner face's top
inline constexpr std::size_t kContourOverEnd = 3;   // the contour over the pocket end corner
inline constexpr std::size_t kContourSide = 4;      // the contour on the side ray
inline constexpr std::size_t kEndSide = 5;          // the pocket end corner's radius, side ray
inline constexpr std::size_t kWallSide = 6;         // the pocket wall's top radius, side ray
inline constexpr std::size_t kYokeSide = 7;         // the yoke radius on the side ray
inline constexpr std::size_t kYokeAxis = 8;         // the yoke radius on the axis
inline constexpr std::size_t kWallBottomAxis = 9;   // under the wall's bottom, on the axis
inline constexpr std::size_t kInnerBottomAxis = 10;  // under the inner face's bottom, on the axis
inline constexpr std::size_t kSurfaceAxis = 11;     // the radius RA on the axis (the V's seam)
inline constexpr std::size_t kInnerTop = 12;        // the inner face's top (outer end)
inline constexpr std::size_t kEndCorner = 13;       // the pocket end's corner towards the gap
inline constexpr std::size_t kWallTop = 14;         // the pocket wall's top
inline constexpr std::size_t kWallBottom = 15;      // the pocket wall's bottom
inline constexpr std::size_t kBottomCorner = 16;    // the pocket's corner at the V bottom
inline constexpr std::size_t kInnerBottom = 17;     // the inner face's bottom (at the V bottom)
inline constexpr std::size_t kOuterBottom = 18;     // the outer face's bottom
inline constexpr std::size_t kOuterTop = 19;        // the outer face's top
inline constexpr std::size_t kInnerTopCopy = 20;    // the inner face's top once more
inline constexpr std::size_t kBandMidAxis = 26;     // the band's middle on the axis
inline constexpr std::size_t kBandOuterAxis = 27;   // the band's outer radius on the axis
inline constexpr std::size_t kBandOuterSide = 28;   // the band's outer radius on the side ray
inline constexpr std::size_t kBandMidSide = 29;     // the band's middle on the side ray
inline constexpr std::size_t kYokeUnderWall = 50;   // the yoke circle at the wall bottom's height
inline constexpr std::size_t kShaftSide = 57;       // the shaft radius on the side ray
inline constexpr std::size_t kShaftAxis = 58;       // the shaft radius on the axis
}  // namespace magnet_iron_v_point

// What the template has settled before the layout.
struct MagnetIronVInput {
  TplPar par{};               // the argument record (lengths in mm)
  int poles = 0;              // ipar(1): half a pitch is pi / poles
  double airgap_step = 0.0;   // the settled angular step along the air gap (rad)
  double model_airgap = 0.0;  // `model_airgap`, m
  bool band = false;          // the band may be laid (none built yet and par(15) >= 0)
  bool nodes = true;          // `ndchn_with_nodes`
  int iron_curve_key = 0;
  int shaft_curve_key = 0;
};

struct MagnetIronVLayout {
  // Refused: `message` says why; nothing is to be built.
  bool refused = false;
  std::string message;
  // Working quantities (m, rad) after the corrections.
  bool stator = false;
  double ra = 0.0, ri = 0.0, rs = 0.0, ha = 0.0;
  double hm = 0.0, bm = 0.0, de = 0.0, hs = 0.0, br = 0.0, gap = 0.0;
  double gamma = 0.0;  // half the V opening angle
  double theta = 0.0;  // half a pitch
  bool shaft = false;
  bool band = false;  // the band is laid
  bool air_triangles = false;
  int pieces = 1;  // magnet pieces along each leg
  double s_a = 0.0, a_i = 0.0;  // air-gap and iron node distances
  // The corrected values the template writes back (mm, degrees).
  double par_ri = 0.0, par_bm = 0.0, par_alpha = 0.0;
  // Key points, indexed by the names of magnet_iron_v_point (index 0 unused).
  std::array<TplPoint, 61> p{};
  std::array<int, 20> n{};  // node counts N(1..19)
  bool regular_p3 = true;
  // Reference points of the magnet pieces of the upper leg, then of the lower (mirrored) leg.
  std::vector<TplPoint> magnets;
  TplSector sector;
};

MagnetIronVLayout magnet_iron_v_layout(const MagnetIronVInput& in);

}  // namespace quelm::model
