// The pole of "Magnet Iron 4" in its local frame: one flat magnet across the pole axis, split
// into up to 51 pieces, an air pocket with two rounded corners at each magnet end, a thin iron
// bridge between each pocket and the inter-pole axis, an optional air layer under the magnet,
// a shaped pole contour and the two-layer air-gap band. The whole pitch is laid (no mirror).
//
// The pole lies between the polar angles 0 and one pitch, the pole axis at half a pitch; index
// 1 marks the half next to angle 0, index 2 the other one. Pure geometry: no model access.
#pragma once

#include <string>
#include <vector>

#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// What the template has settled before the layout.
struct MagnetIron4Input {
  TplPar par{};              // the argument record (lengths in mm)
  int poles = 0;             // ipar(1): the pitch is 2 pi / poles
  int poles_total = 0;       // the total of `pole_counts` (at least 4)
  double airgap_step = 0.0;  // rad
  bool band_done = false;    // `airgap_band_done` at the call
  bool nodes = true;         // `ndchn_with_nodes`
  int iron_curve_key = 0;
};

// The most pieces a magnet is split into.
inline constexpr int kMagnetIron4MaxPieces = 51;

// The piece count for par(11): NINT, at most 51, at least 1.
int magnet_iron4_pieces(float magn_num);

// The half web of iron between two pockets for par(7) (mm in, m out): 1 mm for a value below
// 1e-3 mm, at least 0.5 mm otherwise.
double magnet_iron4_bridge(float iron_bfe);

struct MagnetIron4Layout {
  // Working quantities (m, rad).
  double r1 = 0.0, r2 = 0.0, hm = 0.0, w = 0.0, dm = 0.0, g = 0.0, bfe = 0.0, hs = 0.0;
  double b = 0.0;             // the pocket height along the magnet side, min(hm, hs)
  double rc = 0.0;            // the corner radius as laid (0: sharp corners)
  double ag = 0.0;            // the band height
  bool band = false;          // the band is laid
  bool rounded = false;       // the pocket corners are rounded
  double pitch = 0.0, ld = 0.0, h = 0.0;
  int pieces = 1;
  int na = 0, ny = 0, nh = 0;  // contour and band arcs, inner arc, yoke side lines
  PoleContour contour;
  // Key points.
  TplPoint s, m, a1, a2, b1, b2, c1, c2, g1, g2, q1, q2;
  TplPoint r1p, r2p, r3p, r4p, z1, z2;        // the rounded corners of the first pocket
  TplPoint r1m, r2m, r3m, r4m, z1m, z2m;      // their mirror images (second pocket)
  TplPoint f1, f2, f1m, f2m, h1, h2, t1, t2, o1, o2;
  std::vector<TplPoint> piece_refs;  // the centre of each magnet piece
  TplPoint iron_ref;                 // inside the pole shoe: the "Iron" reference point
  // A message when the dimensions give no sound pole (nothing is laid then).
  std::string refusal;
  TplSector sector;
};

MagnetIron4Layout magnet_iron4_layout(const MagnetIron4Input& in);

}  // namespace quelm::model
