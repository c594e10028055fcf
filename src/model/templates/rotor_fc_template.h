// The flux-concentrating magnet rotor "Rotor_FC": iron pole pieces with one magnet block between
// each two, magnetised across the pitch, on a non-magnetic hub above an iron yoke ring. Half a
// pole pitch is laid from the magnet axis to the pole centre line, mirrored about the magnet
// axis and copied round the machine by the template frame. The rotor may also lie outside the
// air gap (yoke radius larger than rotor radius): every depth is then taken outward.
#pragma once

#include <array>
#include <vector>

#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// The half pole in the local frame (metres): the magnet axis is the positive y axis, the pole
// centre line lies at the half pitch towards positive x.
struct RotorFcLayout {
  double r1 = 0, r2 = 0;  // yoke boundary, rotor radius at the air gap
  double hj = 0, h1 = 0, h2 = 0, h3 = 0, b = 0, bm = 0, hm = 0, bfe = 0, rai = 0, hp = 0;
  int ns = 0;             // magnet layers
  double sign = 1.0;      // 1: rotor inside the air gap, -1: outside (depths taken outward)
  double half_pitch = 0, s = 0, c = 0, e = 0;
  double q = 1, f = 1;    // relative node distance and its factor
  double nd = 0, gd = 0;  // node distance in the iron, along the air gap
  double y2 = 0, y3 = 0, y4 = 0, y6 = 0, yb = 0;
  std::array<TplPoint, 25> p{};     // P1..P24 (index = point number)
  std::vector<TplPoint> surface;    // pole surface from P1 to P2 (RAI < RA)
  std::array<int, 24> n{};          // node counts N1..N23 (index = chain number)
  int nl = 0;                       // nodes of each magnet side segment (several layers)

  const TplPoint& at(int i) const { return p.at(static_cast<std::size_t>(i)); }
  int count(int i) const { return n.at(static_cast<std::size_t>(i)); }
  // Lower edge of magnet layer k (1..ns + 1; ns + 1 is the top of the magnet).
  double layer_edge(int k) const;
  // Reference point of magnet layer k (1..ns).
  TplPoint magnet_ref(int k) const;
};

// The layout for the parameters (mm, as in the argument record) and the radii, counts and
// air-gap words the frame has settled.
RotorFcLayout rotor_fc_layout(const TplPar& par, const TplFrameContext& ctx);

// The half sector the frame lays for the layout.
TplSector rotor_fc_sector(const RotorFcLayout& l);

// `nodechain_rotor_fc`: the template routine of "Rotor_FC" (macro group 3, entry 12).
// par: 1 RI, 2 HJ, 3 RA, 4 H1, 5 H2, 6 H3, 7 B, 8 BM, 9 HM, 10 BFE, 11 RAI, 12 HP, 13 NS,
// 14 relative node distance, 15 air gap of the mesh band (mm); gpar: poles, poles to generate,
// angle of the first pole centre (degrees). ierr := 1 when it refuses or fails (model as before).
void nodechain_rotor_fc(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

}  // namespace quelm::model
