// The pole-piece rotor "Rotor_FC2": a radial magnet block (or a stack of up to ten layers) on
// each magnet axis between two iron pole pieces, magnetised across the pitch; an opening above
// the magnet up to the rotor surface, a bridge strip and an air pocket below it, a conducting
// ring above the inner radius and an iron web that may join each pole piece to that ring on its
// pole centre line. The pole surface is an arc of its own radius (RAI <= RA) or an
// inverse-cosine curve (RAI > RA). Half a pitch is laid in the local frame (magnet axis on the
// positive y axis, pole centre line at the half pitch towards positive x) and handed to the
// template frame, which mirrors, meshes, copies and defines the magnets.
#pragma once

#include <array>
#include <string>

#include "model/templates/pole_surface.h"
#include "model/templates/template_args.h"
#include "model/templates/template_frame.h"

namespace quelm::model {

// Elements of the generated poles above which the rotor is rebuilt with a coarser mesh.
inline constexpr int kRotorFc2ElementBudget = 31500;

// par (mm): 1 RI, 2 HJ, 3 RA, 4 H1, 5 H2, 6 BS, 7 BM, 8 HM, 9 NS, 10 BFE, 11 RAI, 12 HP,
// 13 BFO, 14 relative node distance, 15 air gap. gpar/ipar: poles on the circle, poles
// generated, angle of the first pole centre line. ierr := 1 with a message on every refusal or
// failure, the model as before the call; a rebuild for the element budget writes the coarser
// relative node distance into par(14).
void nodechain_rotor_fc2(TplPar& par, TplGpar& gpar, TplIpar& ipar, int& ierr);

// The common multiple of a and 2 b not above 400, found by stepping both multiples; b when there
// is none.
int calc_lcm_steps(int a, int b);

// The angular node step of the rotor's air gap (rad): the step for the air gap g (raised by
// q^0.3 for q > 1) at the radius r2, at most 2 pi / (12 lcm(slots, 2 pole pairs)) (slots 12
// when fewer than 4 are known) and never coarser than a step already set (existing > 0).
double rotor_fc2_airgap_step(double g, double q, double r2, int poles, int slots,
                             double existing);

// The half pitch of one rotor: dimensions, key points P1..P23 (index = number), the pole
// surface and the sector for the frame. ok = false with `refusal` when the dimensions give no
// rotor.
struct RotorFc2Layout {
  bool ok = false;
  std::string refusal;
  double r1 = 0, r2 = 0, ry = 0, g = 0, hj = 0, h1 = 0, h2 = 0, bm = 0, hm = 0, bfe = 0;
  double rai = 0, hp_depth = 0, bfo = 0, w = 0, q = 0;
  int ns = 1;
  bool layers = false;  // NINT(par(9)) >= 2
  double hp = 0, s = 0, c = 0;
  double step = 0, gd = 0, nd = 0;
  double y2 = 0, yb = 0;
  std::array<TplPoint, 24> P{};
  PoleSurface surface;
  TplSector sector;
};

// The layout for the parameters, the radii settled by the frame (ctx.yoke_radius,
// ctx.airgap_radius), the counts and the air-gap step `step` (rad).
RotorFc2Layout rotor_fc2_layout(const TplPar& par, const TplFrameContext& ctx, double step);

// The node positions of `ndchn_line_split` from a to b with n nodes: the line is divided at
// S = a + (b - a) d2 / (d1 + d2); each part grows geometrically from its outer end (first
// spacing d1 at a, d2 at b) towards S. Includes both ends.
std::vector<TplPoint> line_split_points(TplPoint a, TplPoint b, double d1, double d2, int n);

// The relative node distance of the next pass of the element budget: + 0.5 above 2, else + 0.25.
double rotor_fc2_coarser(double q);

}  // namespace quelm::model
