// Two axisymmetric (r-z) conductor models whose figures follow by hand, written straight into
// the model database (x is the radius, y the axial coordinate, metres):
// - a thin copper tube (mean radius 50 mm, wall 1 mm) inside a long coil: a strip 10 mm high,
//   free at its top, bottom and outer side (the field of an endless coil, axial), the axis at
//   zero potential, the coil's wires filling r = 60 .. 70 mm. The coil's field B0 = mu0 N I / h
//   (falling linearly to 0 across the coil, so that its flux linkage is N / w times the
//   integral over its width of the flux inside each turn: `coil_flux`) reaches the inside
//   through the tube's eddy currents with the time constant
//   tau = mu0 sigma d r / 2: at angular frequency w B_in = B0 / (1 + j w tau), after one
//   backward step dt from zero B_in = B0 dt / (dt + tau).
// - a copper ring (r = 75 .. 85 mm, z = -5 .. 5 mm), one bar winding of one turn, in air whose
//   border is at zero potential: R = 2 pi / (sigma h ln(r2 / r1)) at low frequency.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "calc/ac_models.h"
#include "calc/field_models.h"
#include "model/db/model_db.h"

namespace quelm::magstat::test {

struct RzTube {
  static constexpr double kSigma = 58e6, kWall = 1e-3, kRadius = 0.05, kHeight = 0.01;
  static constexpr double kTurns = 100.0, kAmps = 10.0;
  static constexpr double kCoilInner = 0.06, kCoilOuter = 0.07;
  int tube_se = 0, coil_se = 0, wb = 0;
  int probe = 0;  // a node inside the tube, at r = 40 mm
  static double tau() { return 4e-7 * M_PI * kSigma * kWall * kRadius / 2.0; }
  static double b0() { return 4e-7 * M_PI * kTurns * kAmps / kHeight; }
  // The axial flux density inside the tube: A = B r / 2 there.
  double b_inside() const {
    const auto& nt = model::db().nod_table;
    const auto P = static_cast<std::size_t>(probe);
    return 2.0 * nt.vp_re[P] / nt.x[P];
  }
  double b_inside_im() const {
    const auto& nt = model::db().nod_table;
    const auto P = static_cast<std::size_t>(probe);
    return 2.0 * nt.vp_im[P] / nt.x[P];
  }
};

// The tube and its coil (a winding of wires, kTurns turns, fed by current or of another kind),
// without current.
inline RzTube rz_tube(int coil_kind = 1) {
  RzTube t;
  std::vector<double> xs{0.0, 0.01, 0.02, 0.03, 0.04, 0.0495, 0.05, 0.0505};
  for (int k = 1; k <= 10; ++k) xs.push_back(0.05 + 0.001 * k);
  for (int k = 1; k <= 5; ++k) xs.push_back(0.06 + 0.002 * k);
  const Model m = grid_model(xs, {0.0, 0.005, 0.01}, {{1.0f}, {1.0f}, {1.0f}},
                             [](double r, double) {
                               if (r > RzTube::kRadius - RzTube::kWall / 2 &&
                                   r < RzTube::kRadius + RzTube::kWall / 2)
                                 return 1;
                               return r > RzTube::kCoilInner ? 2 : 0;
                             });
  t.tube_se = m.se[1];
  t.coil_se = m.se[2];
  set_conductor(t.tube_se, static_cast<float>(RzTube::kSigma));
  t.wb = winding({{t.coil_se, 1}}, static_cast<float>(RzTube::kTurns), coil_kind);
  auto& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    nt.bc[K] = nt.x[K] == 0.0f ? 1 : 0;  // only the axis is held
    if (std::fabs(nt.x[K] - 0.04f) < 1e-7f && nt.y[K] == 0.005f) t.probe = k;
  }
  return t;
}

// The coil's flux linkage at kAmps without the tube's eddy currents, by the midpoint rule over
// its width of the flux pi r1^2 B0 + 2 pi ∫ from r1 to r of rho B0 (r2 - rho) / w drho.
inline double coil_flux() {
  const double r1 = RzTube::kCoilInner, r2 = RzTube::kCoilOuter, w = r2 - r1, b0 = RzTube::b0();
  constexpr int kSteps = 2000;
  double psi = 0.0;
  for (int k = 0; k < kSteps; ++k) {
    const double r = r1 + (k + 0.5) * w / kSteps;
    const double ring = 2.0 * M_PI * b0 / w * (r2 * (r * r - r1 * r1) / 2.0 - (r * r * r - r1 * r1 * r1) / 3.0);
    psi += (M_PI * r1 * r1 * b0 + ring) * RzTube::kTurns / kSteps;
  }
  return psi;
}

struct RzRing {
  static constexpr double kSigma = 58e6, kInner = 0.075, kOuter = 0.085, kHeight = 0.01;
  int wb = 0, sr = 0, se = 0;
  static double resistance() { return 2.0 * M_PI / (kSigma * kHeight * std::log(kOuter / kInner)); }
};

// The ring as a bar winding of one turn (kind 3, fed by current, or kind 6, fed by voltage).
inline RzRing rz_ring(int kind = 3) {
  std::vector<double> xs{0.0, 0.025, 0.05, 0.065, 0.075};
  for (int k = 1; k <= 5; ++k) xs.push_back(0.075 + 0.002 * k);
  for (double x : {0.095, 0.11, 0.14, 0.18, 0.25}) xs.push_back(x);
  std::vector<double> ys{-0.15, -0.08, -0.04, -0.015, -0.005};
  for (int k = 1; k <= 5; ++k) ys.push_back(-0.005 + 0.002 * k);
  for (double y : {0.015, 0.04, 0.08, 0.15}) ys.push_back(y);
  const Model m = grid_model(xs, ys, {{1.0f}, {1.0f}}, [](double r, double z) {
    return r > RzRing::kInner && r < RzRing::kOuter && std::fabs(z) < RzRing::kHeight / 2 ? 1 : 0;
  });
  RzRing g;
  g.se = m.se[1];
  set_conductor(g.se, static_cast<float>(RzRing::kSigma));
  g.wb = winding({{g.se, 1}}, 1.0f, kind);
  const auto& d = model::db();
  for (int sr = 1; sr <= d.sr_table.hwm; ++sr)
    if (d.sr_table.in_use(sr) && std::abs(d.sr_table.wbkey[static_cast<std::size_t>(sr)]) == g.wb)
      g.sr = sr;
  return g;
}

}  // namespace quelm::magstat::test
