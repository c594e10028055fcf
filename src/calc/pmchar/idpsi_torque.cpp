#include "calc/pmchar/idpsi_torque.h"

#include <algorithm>
#include <vector>

#include "calc/multirun/curve_utilities.h"

namespace quelm::calc {

void calc_flux_slopes(const PosResultTables& res, int n, int row, int step, int beta,
                      std::span<float> slopes) {
  n = std::min({n, kMaxPositions, static_cast<int>(slopes.size())});
  for (float& s : slopes) s = 0.0f;
  if (n < 3) return;
  const auto x = [&](int i) { return static_cast<double>(res.pos_value[static_cast<std::size_t>(i - 1)]); };
  const auto y = [&](int i) { return static_cast<double>(res.flux_grid.at(i, row, step, beta)); };
  for (int i = 2; i <= n - 1; ++i)
    slopes[static_cast<std::size_t>(i - 1)] = static_cast<float>(
        calc_curr_slope(x(i - 1), x(i), x(i + 1), y(i - 1), y(i), y(i + 1), x(i)));
}

void calc_idpsi_torque(PosResultTables& res, int n, int steps, int rows, int beta) {
  n = std::clamp(n, 0, kMaxPositions);
  steps = std::clamp(steps, 0, kMaxGridCurrents);
  rows = std::clamp(rows, 0, kMaxPosWindings);
  res.idpsi_torque.size_for(std::max(n, 1), 1, std::max(steps, 1), 1);
  if (n < 3) return;
  const auto count = static_cast<std::size_t>(n);
  std::vector<std::vector<float>> slopes(static_cast<std::size_t>(rows), std::vector<float>(count));
  std::vector<float> sum(count);
  for (int s = 1; s <= steps; ++s) {
    for (int r = 1; r <= rows; ++r)
      calc_flux_slopes(res, n, r, s, beta, slopes[static_cast<std::size_t>(r - 1)]);
    idpsi_sum(res, n, rows, s,
              [&](int r, int i) {
                return slopes[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(i - 1)];
              },
              sum);
    std::span<float> out = res.idpsi_torque.positions(n, 1, s, 1);
    std::copy(sum.begin(), sum.end(), out.begin());
  }
}

}  // namespace quelm::calc
