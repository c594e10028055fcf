// A surface-magnet machine on a ring mesh (`ring_model` with the mirror-symmetric split): a
// solid rotor with parallel-magnetised magnets of 80 % pole arc, a 1 mm air gap and a stator of
// open slots of half the slot pitch. The rotor turns by assigning the materials of the rotor
// rings by the angle relative to the rotor; the mesh itself stays, so that every position is
// solved on the same mesh. Positions on node lines keep the magnet edges on element edges.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/eval/maxwell_force.h"
#include "calc/eval/virtual_work_force.h"
#include "field_models.h"
#include "model/db/model_db.h"

namespace quelm::magstat::test {

struct MagnetMachine {
  int poles = 4;
  int slots = 12;
  int sectors = 240;        // nodes per ring; 240 puts every edge and symmetry line on a node
  double ring_scale = 1.0;  // multiplies the number of rings of every zone
  double rotor_angle = 0.0;  // rad
  float mu_iron = 1000.0f;  // relative permeability of linear iron (curve 0)
  int curve = 0;            // magnetisation-curve key of the iron, 0 for linear iron
  float br = 1.2f;          // remanence of the magnets (T)
  bool mirror = true;       // false: every cell split along the same diagonal direction
};

inline constexpr double kMmRotor = 0.030, kMmMagnet = 0.034, kMmBore = 0.035;
inline constexpr double kMmSlotBottom = 0.050, kMmOuter = 0.060;
// A circle through the layer of air-gap elements between the rings at 34.5 mm and 35 mm.
inline constexpr double kMmGapPath = 0.03475;

namespace detail {
inline double folded_angle(double a, double b) {  // |a - b| folded onto [0, pi]
  double d = std::fmod(std::fabs(a - b), 2.0 * M_PI);
  return d > M_PI ? 2.0 * M_PI - d : d;
}
}  // namespace detail

// Materials: 0 air, 1 rotor iron, 2 stator iron, 3 + p the magnet of pole p (p from 0 at the
// rotor angle, counter-clockwise), magnetised radially outward for even p, inward for odd p,
// along the pole's centre line.
inline Model magnet_machine(const MagnetMachine& mm) {
  auto rings = [&](int n) { return std::max(1, static_cast<int>(std::lround(n * mm.ring_scale))); };
  const std::vector<double> radii = ring_radii({{0.010, rings(2)},
                                                {0.020, rings(3)},
                                                {kMmRotor, rings(4)},
                                                {kMmMagnet, rings(4)},
                                                {kMmBore, rings(2)},
                                                {kMmSlotBottom, rings(6)},
                                                {kMmOuter, rings(3)}});
  const float nu_iron = mm.curve == 0 ? 1.0f / mm.mu_iron : 1.0f / 2000.0f;
  std::vector<Material> mats = {{1.0f}, {nu_iron, 0.0f, mm.curve}, {nu_iron, 0.0f, mm.curve}};
  const double pole_pitch = 2.0 * M_PI / mm.poles;
  for (int p = 0; p < mm.poles; ++p) {
    const double c = mm.rotor_angle + p * pole_pitch;
    const float sign = p % 2 == 0 ? 1.0f : -1.0f;
    Material m{1.0f / 1.05f};
    m.m1 = sign * mm.br * static_cast<float>(std::cos(c));
    m.m2 = sign * mm.br * static_cast<float>(std::sin(c));
    mats.push_back(m);
  }
  const double slot_pitch = 2.0 * M_PI / mm.slots;
  return ring_model(
      radii, mm.sectors, mats,
      [&](double r, double phi) {
        if (r < kMmRotor) return 1;
        if (r < kMmMagnet) {
          for (int p = 0; p < mm.poles; ++p) {
            if (detail::folded_angle(phi, mm.rotor_angle + p * pole_pitch) < 0.4 * pole_pitch) {
              return 3 + p;
            }
          }
          return 0;
        }
        if (r < kMmBore) return 0;
        if (r < kMmSlotBottom) {
          // slot centres at half a slot pitch, teeth centred on the x axis
          const double local = std::fmod(phi + 2.0 * M_PI, slot_pitch);
          return std::fabs(local - 0.5 * slot_pitch) < 0.25 * slot_pitch ? 0 : 2;
        }
        return 2;
      },
      mm.mirror);
}

// Torque about the origin (N m per metre) of the solved machine on the circle through the gap
// layer: by the Maxwell stress on the circle, and by the virtual work of turning everything
// inside it as a whole (only the gap layer deforms). The errors are those of the two routines.
struct GapTorques {
  double maxwell = 0.0;
  double virtual_work = 0.0;
  int maxwell_error = 0;
  int virtual_work_error = 0;
};

inline GapTorques gap_torques(const Model& m) {
  std::vector<float> x, y;
  for (int k = 0; k <= 720; ++k) {
    const double a = 2.0 * M_PI * (k % 720) / 720.0 + 0.001;
    x.push_back(static_cast<float>(kMmGapPath * std::cos(a)));
    y.push_back(static_cast<float>(kMmGapPath * std::sin(a)));
  }
  GapTorques t;
  calc::PathForce f;
  std::vector<std::int32_t> elements;
  std::vector<std::array<std::int32_t, 2>> edges;
  calc::calc_force_torque_path(0.0f, 0.0f, x, y, f, elements, edges, t.maxwell_error);
  t.maxwell = f.torque;
  std::vector<std::int32_t> layer;
  const auto& nt = model::db().nod_table;
  for (int key : m.elements) {
    model::EleNodes nodes{};
    int k = key;
    const int n = model::read_ele_nd(2, k, nodes);
    double inner = 1.0, outer = 0.0;
    for (int i = 0; i < n; ++i) {
      const auto node = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
      const double r = std::hypot(static_cast<double>(nt.x[node]), nt.y[node]);
      inner = std::min(inner, r);
      outer = std::max(outer, r);
    }
    if (inner < kMmGapPath && outer > kMmGapPath) layer.push_back(key);
  }
  calc::VwForce vw;
  const float centre[2] = {0.0f, 0.0f};
  calc::calc_force_path_vw(vw, centre, 1, x, y, layer, t.virtual_work_error, 0);
  t.virtual_work = vw.torque;
  return t;
}

}  // namespace quelm::magstat::test
