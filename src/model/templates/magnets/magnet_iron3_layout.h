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
#include <string>
#include <vector>

#include "model/templates/magnets/embedded_magnet_parts.h"
#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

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
  // Key points P(0..76) of the local frame.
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
