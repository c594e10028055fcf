// The result tables of the template Ld/Lq identification: the load tables over current angle
// and current (what the simulation file carries to the load calculation), and the layered
// tables over rotor position, current angle and current of the sweep. Both are sized by the
// run's counts; `strided` gives one quantity in the layout of the `.m` writers
// (m_result_writers.h) for the moment it is written.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace quelm::calc {

// Most current angles, currents and rotor positions the tables hold (the strides of the
// `.m` writers bound the angles and the positions).
inline constexpr int kMaxLoadAngles = 37;
inline constexpr int kMaxLoadCurrents = 101;
inline constexpr int kMaxLayerPositions = 361;

// The quantities of the load tables: inductances in H/mm, excitation currents in A.
enum LoadQuantity { kLoadLd, kLoadLq, kLoadLhd, kLoadLhq, kLoadM, kLoadMh, kLoadIe, kLoadIeq };
inline constexpr int kLoadQuantities = 8;

struct IdentLoadTables {
  bool operator==(const IdentLoadTables&) const = default;
  int n_beta = 0;
  int n_cur = 0;
  std::vector<float> beta;     // current angles, degrees
  std::vector<float> current;  // current amplitudes, A
  std::array<std::vector<float>, kLoadQuantities> values;

  // Room for the counts (each at least 0), every value 0.
  void size_for(int angles, int currents);
  // Angle step k and current step j, both from 1 (an integrity error outside the counts).
  float& at(int quantity, int k, int j);
  float at(int quantity, int k, int j) const;
  // The quantity with row stride 37, as `write_mmatrix2d` reads it.
  std::vector<float> strided(int quantity) const;
};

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
