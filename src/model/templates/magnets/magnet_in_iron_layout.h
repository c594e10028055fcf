// The pole of "Magnet in Iron" in its local frame: one flat magnet per pole in an iron pocket
// across the pole axis, with an air triangle or an air layer at the magnet end, an air layer
// under the magnet, an air hole between the pocket and the yoke radius, a conducting shaft, a
// shaped pole contour and the two-layer air-gap band. A rotor when the air-gap radius RA is the
// larger, a stator (pocket outside RA) when the yoke radius RI is.
//
// The pole lies between the polar angles 0 (an inter-pole axis) and one pitch, the pole axis at
// half a pitch; the half pole up to the pole axis is laid and mirrored. Pure geometry: no model
// access.
#pragma once

#include <array>
#include <vector>

#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// What the template has settled before the layout.
struct MagnetInIronInput {
  TplPar par{};              // the argument record (lengths in mm)
  int poles = 0;             // ipar(1): the pitch is 2 pi / poles
  int poles_total = 0;       // the total of `pole_counts` (at least 4)
  double airgap_step = 0.0;  // rad
  double model_airgap = 0.0;  // `model_airgap`, m
  bool band_done = false;    // `airgap_band_done` at the call
  bool nodes = true;         // `ndchn_with_nodes`
  int iron_curve_key = 0;
  int shaft_curve_key = 0;
};

struct MagnetInIronLayout {
  // Working quantities (m, rad); HM, DE, HS, BH and the band height carry the side sign
  // (+1 rotor, -1 stator).
  bool stator = false;
  double ra = 0.0, ri = 0.0, rs = 0.0;
  double hm = 0.0, bm = 0.0, de = 0.0, hs = 0.0, bh = 0.0, bw = 0.0, gap = 0.0;
  bool air_triangle = false;  // BS != 0
  bool hole = false;          // BH > 0 and BW > 0 (a rotor only)
  bool shaft = false;
  bool band = false;          // the band is laid (with nodes)
  double pitch = 0.0, theta = 0.0;
  PoleContour contour;
  EmbeddedNodeFactor nf;
  double h = 0.0, d_fine = 0.0, d_coarse = 0.0;
  double a5 = 0.0;  // half the magnet (pocket) width, after the narrowing to the chord
  bool narrowed = false;  // BM was wider than the chord: the magnet is 2 a5 wide
  // Key points P(1..50) (index 0 unused).
  std::array<TplPoint, 51> p{};
  std::array<int, 26> n{};  // node counts N(1..25)
  int n_contour = 0, n_band = 0, n_shaft = 0;
  TplPoint magnet_ref;      // M(4), the magnet of the pole (after the mirror)
  TplPoint shoe_ref;        // M(1), the pole shoe: the iron reference of `sr_ref_table`
  double band_radius = 0.0;  // the corner radius on the air-gap side
  TplSector sector;
};

MagnetInIronLayout magnet_in_iron_layout(const MagnetInIronInput& in);

}  // namespace quelm::model
