// One pole of "Magnet-VAC" as pure geometry: a curved surface magnet (convex outer surface of
// its own radius, curved back, flanks parallel to the pole axis) on an iron pole, air pockets
// between neighbouring magnets, an optional air lens between the magnet back and the iron,
// optional flux-barrier holes with iron bridges, an optional conducting sleeve and this part's
// two-row share of the air-gap band. The dimensions are settled from par, the key points, node
// counts, chains and the points at which the regions are meshed are laid out in the local frame
// of the pole.
//
// Local frame: x runs along the pole axis, y across it; the pole edges are the rays at +-alpha.
// Heights are signed (negative on the stator side), so that one set of rules serves both sides.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// The dimensions of one pole after the checks and corrections (metres, radians).
struct MagnetVacDims {
  bool stator = false;
  int poles = 0;
  double alpha = 0.0;          // half pole pitch
  double ra = 0.0, ri = 0.0;   // air-gap side radius; yoke radius (lowered under the magnet)
  double hm5 = 0.0, hm = 0.0;  // signed flank depth and axis height of the magnet
  double ra1 = 0.0;            // signed radius of the outer surface (0: RA)
  double ra2 = 0.0;            // signed radius of the back (0: concentric)
  bool percent = true;         // width given in per cent of the half pole pitch
  double width = 0.0;          // per cent fraction (percent) or chord width (m)
  double delta = 0.0;          // signed band height
  bool band = false;           // this part builds the two-row band
  double hb = 0.0, bw = 0.0;   // bridge height and width (bridges only)
  bool bridges = false;
  bool sleeve = false;  // conducting sleeve between rsh and ri
  double rsh = 0.0;
  double nd = 1.0;    // relative node distance in iron
  double step = 0.0;  // angular air-gap step
  int n_half = 1;     // air-gap steps on a half pole
};

// The settled parameters or the refusal of the checks that need no model state.
struct MagnetVacSettle {
  MagnetVacDims dims;
  std::string refusal;  // non-empty: the message; nothing is built
};

// The relative node distance of par(11): below 0.2 it is 1, else at least 0.5.
double magnet_vac_node_distance(float par11);

// The checks and conversions of par (mm, per cent) for p poles on the circle; `band_free` says
// that no band has been built in the model yet. Corrects nothing in par.
MagnetVacSettle magnet_vac_settle(const TplPar& par, int poles, bool band_free);

// The role of a region of the pole, which decides its mesh call and material.
enum class MagnetVacRole { magnet, pocket, iron, hole, lens, band, triangle, sleeve };

struct MagnetVacRegion {
  TplPoint ref;
  MagnetVacRole role = MagnetVacRole::pocket;
};

// The key points of the layout's `p` by index (upper half; the pole axis is the x axis, the
// pole edge the ray at alpha).
enum MagnetVacPoint : std::size_t {
  kVacAxisTop = 1,         // the magnet's outer surface on the pole axis
  kVacTopCorner = 2,       // the outer surface at the magnet's flank
  kVacFlankFoot = 3,       // the flank's inner end
  kVacBackCorner = 4,      // the back circle at the flank
  kVacBackAxis = 5,        // the back circle on the pole axis
  kVacHoleTop = 6,         // bridges: the hole's outer end on the pole axis
  kVacHoleTopSide = 7,     //   its corner half the bridge width off the axis
  kVacHoleOuterEdge = 8,   //   its outer corner at the bridge beside the pole edge
  kVacHoleInnerEdge = 9,   //   its inner corner there
  kVacHoleBottom = 10,     //   its inner end on the pole axis (the yoke circle without)
  kVacYokeAxis = 11,       // the yoke circle on the pole axis
  kVacYokeEdge = 12,       // the yoke circle on the pole edge
  kVacEdgeBack = 13,       // the pole edge at the back corner's radius
  kVacEdgeTop = 14,        // the pole edge at the top corner's radius
  kVacBandMidAxis = 16,    // the band's middle circle on the pole axis
  kVacBandOuterAxis = 17,  // the band's outer circle on the pole axis
  kVacBandOuterEdge = 18,  // the band's outer circle on the pole edge
  kVacBandMidEdge = 19,    // the band's middle circle on the pole edge
  kVacLensTop = 20,        // the back circle on the pole axis, as the lens's outer end
  kVacLensFoot = 21,       // the back corner's radius on the pole axis: the lens's inner end
};

struct MagnetVacLayout {
  std::array<TplPoint, 22> p{};   // key points by `MagnetVacPoint` (p[0] and p[15] unused)
  double q = 0.0;                 // centre of the back circle on the axis
  double ra2 = 0.0;               // radius of the back circle as built
  double c1 = 0.0;                // centre of the outer surface circle on the axis
  double ra1 = 0.0;               // radius of the outer surface circle
  double beta = 0.0;              // angle of the top corner
  float width_par = 0.0f;         // par(4) as built
  double chord = 0.0;             // chord width of the magnet (m)
  double h_ag = 0.0, h_fe = 0.0;  // node distances along the air gap and in iron
  int yoke_intervals = 0;         // intervals of the yoke side of the pole
  bool flank_at_edge = false;     // the flank foot reaches the pole edge
  bool lens = false;
  std::vector<TplChain> chains;          // the whole pole, in the order laid
  std::vector<MagnetVacRegion> regions;  // in mesh order
  TplPoint magnet_ref;
  TplPoint iron_ref;
  // Yoke and air-gap corner at -alpha, air-gap and yoke corner at +alpha.
  std::array<TplPoint, 4> corners{};
  std::string refusal;  // non-empty: the dimensions leave no room for a part of the pole
};

// The pole for the settled dimensions.
MagnetVacLayout magnet_vac_layout(const MagnetVacDims& dims);

}  // namespace quelm::model
