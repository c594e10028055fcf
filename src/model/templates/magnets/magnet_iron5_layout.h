// The pole of "Magnet Iron 5" in its local frame: a flat magnet bar across the pole axis at a
// depth DM under the rotor surface, optionally cut into pieces along its width, a thin air
// layer under it, an air pocket with two rounded outer corners at each magnet end, an iron rib
// of width BFE beyond each pocket and an air notch between the ribs of neighbouring poles. The
// pole surface is a circle, a circle falling to a smaller radius at the pole edges, or an
// eccentric arc; the two-layer air-gap band lies outside.
//
// The pole lies between the polar angles 0 (an inter-pole axis) and one pitch, the pole axis at
// half a pitch; "near" is the side towards angle 0, the far side its mirror image. The whole
// pole is laid (no mirror of the model): the far side takes the node counts of the near side.
// Pure geometry: no model access.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// The key points of the layout's `p` by index. Radial lines: e runs along the magnet's width
// towards the near side, u out along the pole axis.
enum MagnetIron5Point : std::size_t {
  kMi5YokeNear = 0,         // RI on the near inter-pole axis
  kMi5NotchInner = 1,       // the notch's inner end on the near inter-pole axis
  kMi5PocketFootOuter = 2,  // the pocket's corner beyond the magnet, at the pocket's foot
  kMi5NotchInnerFar = 4,    // kMi5NotchInner mirrored
  kMi5YokeFar = 5,          // RI on the far inter-pole axis
  kMi5YokeNearAgain = 6,    // kMi5YokeNear, where the yoke loop closes
  kMi5EdgeNear = 8,         // the pole contour on the near inter-pole axis
  kMi5PoleTop = 11,         // RA on the pole axis
  kMi5BandMidNear = 12,     // the band's middle circle on the near inter-pole axis
  kMi5BandOuterNear = 13,   // the band's outer circle on the near inter-pole axis
  kMi5BandOuterFar = 14,    // the band's outer circle on the far inter-pole axis
  kMi5BandMidFar = 15,      // the band's middle circle on the far inter-pole axis
  kMi5RibFoot = 21,         // the rib's inner corner beyond the pocket
  kMi5FootRoundStart = 22,  // the rounding at kMi5PocketFootOuter: on the foot wall
  kMi5FootRoundEnd = 23,    //   and on the pocket's outer wall
  kMi5TopRoundStart = 24,   // the rounding at kMi5PocketTopOuter: on the pocket's outer wall
  kMi5TopRoundEnd = 25,     //   and on the pocket's top
  kMi5RibTop = 26,          // the rib's outer corner beyond the pocket
  kMi5PocketTopOuter = 27,  // the pocket's corner beyond the magnet, at the magnet's top
  kMi5NotchOuter = 28,      // the notch's outer end on the near inter-pole axis
  kMi5AirLayerEnd = 30,     // the air layer's bottom at the magnet's near end
  kMi5MagnetFootEnd = 31,   // the magnet's bottom corner at its near end
  kMi5PocketFoot = 32,      // the pocket's foot on the magnet's near end
  kMi5MagnetTopEnd = 33,    // the magnet's top corner at its near end
  kMi5EdgeFar = 34,         // the pole contour on the far inter-pole axis
  kMi5AirLayerFar = 40,     // kMi5AirLayerEnd .. kMi5MagnetTopEnd mirrored
  kMi5MagnetFootFar = 41,
  kMi5PocketFootFar = 42,
  kMi5MagnetTopFar = 43,
  kMi5RibContour = 49,      // the pole contour over the rib
  kMi5RibContourFar = 50,   // kMi5RibContour mirrored
  kMi5MagnetAxisTop = 65,   // the magnet's top on the pole axis (RA - DM)
  kMi5RibContourAxis = 66,  // on the pole axis, level with kMi5RibContour
};

// The layout's refusals, in the order it makes them.
inline constexpr const char* kMi5NoDistance = " Magnet distance from RA DM <= 0 ";
inline constexpr const char* kMi5NoHeight = " Magnet height HM <= 0 ";
inline constexpr const char* kMi5NoPocket = " Air pocket height H_air = 0 ";
inline constexpr const char* kMi5NoWidth = " No room for the magnet: width BM <= 0 ";
inline constexpr const char* kMi5PoleFit = " Magnet and air pockets do not fit into the pole ";

// What the template has settled before the layout.
struct MagnetIron5Input {
  TplPar par{};              // the argument record (lengths in mm)
  int poles = 0;             // ipar(1): the pitch is 2 pi / poles
  double airgap_step = 0.0;  // rad
  bool band_done = false;    // `airgap_band_flags[0]` at the call
  bool nodes = true;         // `ndchn_with_nodes`
  int iron_curve_key = 0;
};

struct MagnetIron5Layout {
  // Working quantities (m, rad).
  double ra = 0.0, ri = 0.0, hm = 0.0, dm = 0.0, de = 0.0;
  double bm_given = 0.0, bm = 0.0;  // the magnet width asked for and after the narrowing
  double pocket_h = 0.0;            // H = min(HM, H_air)
  double b_air = 0.0, rib = 0.0, r1 = 0.0, gap = 0.0;
  bool perpendicular = false;  // pocket walls perpendicular to the sector edge (par(10) >= 1)
  int pieces = 1;              // magnet pieces along the width
  bool magnets = true;         // NINT(par(11)) > 0: the pieces are defined as magnets
  bool band = false;           // the band is laid
  double pitch = 0.0;
  // Pole contour: the circle of radius rc about centre; the contour meets the inter-pole axis
  // at the edge radius.
  PoleContour contour;
  double rc = 0.0, edge_radius = 0.0;
  TplPoint centre;
  double step = 0.0, w2 = 0.0, d_iron = 0.0, nd = 0.0;
  // Key points of the near side and the magnet by `MagnetIron5Point` (unused indices stay at
  // the origin).
  std::array<TplPoint, 67> p{};
  std::array<TplPoint, 2> fillet_centres{};  // of the rounded corners at P2 and P27
  int n_arc = 0;                      // nodes of the surface from the pole edge to the rib (n_a)
  int n_middle = 0;                   // nodes of the surface over the magnet
  std::vector<TplPoint> magnet_refs;  // the pieces of the first pole (local)
  TplPoint pole_piece_ref;            // i0: the iron above the magnet
  // Empty, or why the dimensions are refused (the template writes it).
  std::string refusal;
  TplSector sector;
};

// The mirror image of a point at the pole axis of a pole of `pitch`.
TplPoint magnet_iron5_mirror(TplPoint p, double pitch);

MagnetIron5Layout magnet_iron5_layout(const MagnetIron5Input& in);

}  // namespace quelm::model
