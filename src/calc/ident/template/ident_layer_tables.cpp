/*
 * Holds each quantity in one flat array in which the rotor position runs fastest, then the current
 * angle, then the current. `size_for` has to come first, since the counts it sets are both the
 * bounds and the strides of `at`. The compact layout is spread to the fixed strides of the writers
 * only when `strided` is called.
 */
#include "calc/ident/template/ident_layer_tables.h"

#include <algorithm>

#include "base/errors.h"
#include "calc/ident/dqgrid/m_result_writers.h"

namespace quelm::calc {

namespace ident_layer_tables_detail {

// Gives the offset from 0 over angle and current, so 5 angles with k = 3 and j = 2 give 2 + 5 * 1
// = 7. The rotor position is checked by the callers.
std::size_t layer_table_index(int n_beta, int n_cur, int quantity, int k, int j, int quantities) {
  if (quantity < 0 || quantity >= quantities || k < 1 || k > n_beta || j < 1 || j > n_cur) {
    QUELM_THROW(IllegalArgumentException, "identification table: index out of range");
  }
  return static_cast<std::size_t>(k - 1) +
         static_cast<std::size_t>(n_beta) * static_cast<std::size_t>(j - 1);
}

}  // namespace ident_layer_tables_detail

namespace ilt = ident_layer_tables_detail;

// Negative counts become 0, which leaves the tables empty and makes `at` throw for any index.
// Earlier values are lost, even when the counts stay the same.
void IdentLayerTables::size_for(int positions, int angles, int currents) {
  n_rho = std::max(positions, 0);
  n_beta = std::max(angles, 0);
  n_cur = std::max(currents, 0);
  rho.assign(static_cast<std::size_t>(n_rho), 0.0f);
  beta.assign(static_cast<std::size_t>(n_beta), 0.0f);
  current.assign(static_cast<std::size_t>(n_cur), 0.0f);
  for (auto& v : values) v.assign(static_cast<std::size_t>(n_rho) * n_beta * n_cur, 0.0f);
}

// With 4 rotor positions, l = 2 and the offset 7 from above, the element is 1 + 4 * 7 = 29.
float& IdentLayerTables::at(int quantity, int l, int k, int j) {
  if (l < 1 || l > n_rho) {
    QUELM_THROW(IllegalArgumentException, "identification table: index out of range");
  }
  const std::size_t kj = ilt::layer_table_index(n_beta, n_cur, quantity, k, j, kLayerQuantities);
  return values[static_cast<std::size_t>(quantity)][static_cast<std::size_t>(l - 1) +
                                                    static_cast<std::size_t>(n_rho) * kj];
}

float IdentLayerTables::at(int quantity, int l, int k, int j) const {
  if (l < 1 || l > n_rho) {
    QUELM_THROW(IllegalArgumentException, "identification table: index out of range");
  }
  const std::size_t kj = ilt::layer_table_index(n_beta, n_cur, quantity, k, j, kLayerQuantities);
  return values[static_cast<std::size_t>(quantity)][static_cast<std::size_t>(l - 1) +
                                                    static_cast<std::size_t>(n_rho) * kj];
}

// Cells outside the run's counts stay 0, and angles or positions beyond the strides are left out.
// Without any current step the result is still one full block of zeros. Within a block, l = 2 and
// k = 3 land at 1 + 361 * 2 = 723.
std::vector<float> IdentLayerTables::strided(int quantity) const {
  const std::size_t size = static_cast<std::size_t>(kMFileColumnStride3d) * std::max(n_cur, 1);
  std::vector<float> out(size, 0.0f);
  for (int j = 1; j <= n_cur; ++j) {
    for (int k = 1; k <= std::min(n_beta, kMFileRowStride); ++k) {
      for (int l = 1; l <= std::min(n_rho, kMFileLayerStride); ++l) {
        out[static_cast<std::size_t>(l - 1) + kMFileLayerStride * static_cast<std::size_t>(k - 1) +
            kMFileColumnStride3d * static_cast<std::size_t>(j - 1)] = at(quantity, l, k, j);
      }
    }
  }
  return out;
}

}  // namespace quelm::calc
