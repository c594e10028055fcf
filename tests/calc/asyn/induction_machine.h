// A small 4-pole induction machine on a ring mesh: a solid iron rotor with a conducting
// sleeve (the rotor conductor), a 0.5 mm air gap, 12 open stator slots holding a three-phase
// single-layer winding of 20 turns per coil side (A+, C-, B+, A-, C+, B- per pole pair), and
// the voltage file of its three windings at 0, 120 and 240 degrees.
#pragma once

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "../field_models.h"
#include "model/db/model_db.h"

namespace quelm::magstat::test {

inline constexpr double kImSleeve = 0.020, kImRotor = 0.025, kImBore = 0.0255;
inline constexpr double kImSlotBottom = 0.036, kImOuter = 0.044;
inline constexpr double kImGapPath = 0.02525;  // through the gap layer

// The machine with `sectors` nodes per ring (a multiple of 24) and the rings of every zone
// multiplied by `ring_scale`, in triangles or (`quads`) quadrilaterals between the rings; the
// keys of the three windings.
inline std::vector<int> build_induction_machine(float sigma, int sectors = 96, int ring_scale = 1,
                                                bool quads = false) {
  enum { kAir, kIron, kSleeveMat, kSlot0 };
  constexpr int kPattern[6] = {0, 5, 2, 1, 4, 3};  // A+ 0, A- 1, B+ 2, B- 3, C+ 4, C- 5
  const int rs = ring_scale;
  const std::vector<double> radii = ring_radii({{kImSleeve, 3 * rs}, {kImRotor, 3 * rs}, {kImBore, rs},
                                                {kImSlotBottom, 4 * rs}, {kImOuter, 2 * rs}});
  std::vector<Material> mats = {{1.0f}, {1.0f / 1000.0f}, {1.0f}};
  for (int i = 0; i < 6; ++i) mats.push_back({1.0f});
  const double slot_pitch = 2.0 * M_PI / 12.0;
  const Model m = ring_model(
      radii, sectors, mats,
      [&](double r, double phi) {
        if (r < kImSleeve) return static_cast<int>(kIron);
        if (r < kImRotor) return static_cast<int>(kSleeveMat);
        if (r < kImBore) return static_cast<int>(kAir);
        if (r < kImSlotBottom) {
          const double a = std::fmod(phi + 2.0 * M_PI, 2.0 * M_PI);
          const int slot = static_cast<int>(a / slot_pitch);
          const double local = a - slot * slot_pitch;
          if (std::fabs(local - 0.5 * slot_pitch) < 0.25 * slot_pitch) return kSlot0 + kPattern[slot % 6];
        }
        return static_cast<int>(kIron);
      },
      true, quads);
  model::db().se_table.conduc[static_cast<std::size_t>(m.se[kSleeveMat])] = sigma;
  std::vector<int> wb;
  for (int ph = 0; ph < 3; ++ph) {
    wb.push_back(winding({{m.se[kSlot0 + 2 * ph], 1}, {m.se[kSlot0 + 2 * ph + 1], -1}}, 20.0f));
  }
  return wb;
}

inline std::string write_voltage_file(const std::string& path, const std::vector<int>& wb) {
  std::ofstream f(path);
  f << "3\n" << wb[0] << "\n" << wb[1] << "\n" << wb[2] << "\n0\n120\n240\n360\nsin  \n";
  return path;
}

}  // namespace quelm::magstat::test
