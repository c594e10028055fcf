// The pole of "Magnet Iron 2" in its local frame: an inner rotor with one flat magnet per pole
// in a rectangular pocket across the pole axis. The pocket is wider than the magnet by two side
// gaps BR and BL that may differ; the magnet then sits off the pole axis, and which end gets
// the wide gap alternates from pole to pole. Around the pocket: two air triangles or none, an
// air layer under the magnet, a conducting shaft, a shaped pole contour and the two-layer
// air-gap band.
//
// The whole pitch is laid at once (no mirror): the pole lies between the polar angles 0 and one
// pitch, the pole axis at half a pitch. The pocket is cut into strips by lines parallel to the
// pole axis at the narrow gap GS and the wide gap GL from both of its ends: the magnet is the
// centre strip between the two GL lines plus the strip between a GS line and the GL line next
// to it; the strip at the other end is air. Pure geometry: no model access.
#pragma once

#include <array>
#include <string>

#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// What the template has settled before the layout.
struct MagnetIron2Input {
  TplPar par{};              // the argument record (lengths in mm)
  int poles = 0;             // ipar(1): the pitch is 2 pi / poles
  int poles_total = 0;       // the total of `pole_counts` (at least 4)
  double airgap_step = 0.0;  // rad
  bool band_done = false;    // `airgap_band_done` at the call
  bool nodes = true;         // `ndchn_with_nodes`
  int iron_curve_key = 0;
  int shaft_curve_key = 0;
};

struct MagnetIron2Layout {
  // Working quantities (m, rad).
  double ra = 0.0, ri = 0.0, rs = 0.0;
  double hm = 0.0, bm = 0.0, de = 0.0, hs = 0.0, gap = 0.0;
  double gs = 0.0, gl = 0.0;   // the narrow and the wide side gap
  bool bl_narrow = true;       // BL <= BR: the first group's wide gap lies at the angle-0 end
  bool air_triangle = false;   // BS != 0
  bool shaft = false;
  bool band = false;           // the band is laid (with nodes)
  bool narrowed = false;       // the pocket was narrowed to the chord of the pole
  double pitch = 0.0, theta = 0.0;
  PoleContour contour;
  EmbeddedNodeFactor nf;
  double h = 0.0, d_fine = 0.0, d_coarse = 0.0;
  double a5 = 0.0;             // half the pocket width (after the narrowing)
  // Key points P(1..80) (index 0 unused).
  std::array<TplPoint, 81> p{};
  int n_contour = 0, n_shaft = 0;
  // Magnet reference points: the centre strip and the side strips at the angle-0 end (low)
  // and at the other end (high).
  TplPoint centre_ref, low_strip_ref, high_strip_ref;
  bool strips = false;         // GL > GS: the side strips exist
  TplPoint shoe_ref;           // the pole shoe: the iron reference of `sr_ref_table`
  double band_radius = 0.0;    // the corner radius on the air-gap side
  // Non-empty: the dimensions leave no sound pole (the message); nothing is to be built.
  std::string refusal;
  TplSector sector;
};

MagnetIron2Layout magnet_iron2_layout(const MagnetIron2Input& in);

}  // namespace quelm::model
