// The layered result tables of the template Ld/Lq sweep over rotor position, current angle and
// current, sized by the run's counts; `strided` gives one quantity in the layout of the `.m`
// writers (m_result_writers.h) for the moment it is written. The tables over current angle and
// current alone are the load tables (load_tables.h).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace quelm::calc {

// Most rotor positions the layered tables hold (the layer stride of the `.m` writers).
inline constexpr int kMaxLayerPositions = 361;

// The quantities of the layered tables.
enum LayerQuantity {
  kLayerLd, kLayerLq, kLayerLhd, kLayerLhq, kLayerMd, kLayerMq, kLayerMhd, kLayerMhq,
  kLayerIe, kLayerIeq
};
inline constexpr int kLayerQuantities = 10;

struct IdentLayerTables {
  bool operator==(const IdentLayerTables&) const = default;
  int n_rho = 0;
  int n_beta = 0;
  int n_cur = 0;
  std::vector<float> rho;      // rotor positions
  std::vector<float> beta;     // current angles, degrees
  std::vector<float> current;  // current amplitudes, A
  std::array<std::vector<float>, kLayerQuantities> values;

  void size_for(int positions, int angles, int currents);
  // Rotor position l, angle step k, current step j, all from 1.
  float& at(int quantity, int l, int k, int j);
  float at(int quantity, int l, int k, int j) const;
  // The quantity with layer stride 361 and row stride 37, as `write_mmatrix3d` reads it.
  std::vector<float> strided(int quantity) const;
};

}  // namespace quelm::calc
