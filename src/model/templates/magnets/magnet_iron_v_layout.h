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
#include <string>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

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
  // Key points P(1..60) (index 0 unused).
  std::array<TplPoint, 61> p{};
  std::array<int, 20> n{};  // node counts N(1..19)
  bool regular_p3 = true;
  // Reference points of the magnet pieces of the upper leg, then of the lower (mirrored) leg.
  std::vector<TplPoint> magnets;
  TplSector sector;
};

MagnetIronVLayout magnet_iron_v_layout(const MagnetIronVInput& in);

}  // namespace quelm::model
