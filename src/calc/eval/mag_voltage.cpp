/*
 * Cuts the path into stretches by element, integrates each at growing resolution and adds up the
 * results. Refinement stops separately for each stretch, so a smooth one costs few evaluations
 * while a hard one may go to 512 steps. Sums stay in double precision; kNu0 is applied once to the
 * total, before it is narrowed to float and written to the unit.
 */
#include "calc/eval/mag_voltage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/fe/field_constants.h"
#include "calc/magstat/field_progress.h"
#include "calc/eval/mag_voltage_ele.h"
#include "calc/eval/path_piece_field.h"
#include "calc/fe/romberg.h"
#include "grf/grf_primitives.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/draw/model_drawing.h"

namespace quelm::calc {

namespace {

constexpr int kLevels = 10;
constexpr int kRow = 24, kColumn = 50;

// Romberg extrapolation of the voltage of one piece over 1, 2, 4 ... 512 steps a straight
// stretch, done when the last correction is within 1e-6 (relative above 1e-10).
double piece_voltage(int key, std::span<const std::array<double, 2>> points, bool draw) {
  RombergColumn<kLevels> column;
  for (int k = 0; k < kLevels; ++k) {
    // Only the coarsest pass draws, as the finer ones follow the same points.
    const double g = column.add(k, mag_voltage_piece(key, points, 1 << k, draw && k == 0));
    if (k == 0) continue;
    const double h = column.correction();
    // A voltage g of 0.002 with a correction h of 1e-9 gives 5e-7 and stops; near g = 0 the
    // quotient means nothing, so h itself is tested.
    if (std::fabs(g) > 1e-10 ? std::fabs(h / g) <= 1e-6 : std::fabs(h) <= 1e-6) break;
  }
  return column.best();
}

}  // namespace

float mag_voltage(int unit, std::span<const float> x, std::span<const float> y,
                  std::vector<std::int32_t>& elements) {
  double voltage = 0.0;
  elements.clear();
  const std::size_t n = std::min(x.size(), y.size());
  const std::vector<double> px(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n)),
      py(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
  const std::vector<PathStretch> stretches = path_stretches(px, py);
  if (!stretches.empty()) {
    show_field_progress(kRow, kColumn, " Calculating magnetic voltage...");
    for (const PathStretch& s : stretches) {
      if (s.first_of_element) {
        elements.push_back(s.key);
        model::draw_ele_fill(model::kByKey, s.key, 1, 0);
      }
      double u = piece_voltage(s.key, s.p, true);
      // A stretch with a second element takes the mean of both elements' values: 3.0 and 5.0 add
      // 4.0.
      if (s.other > 0) u = 0.5 * (u + piece_voltage(s.other, s.p, false));
      voltage += u;
    }
    clear_field_progress(kRow, kColumn, 75);
  }
  const auto result = static_cast<float>(voltage * kNu0);
  if (unit > 0) {
    io::file_rewind(unit);
    io::write_fmt(unit, "(A, G13.4 )", "Magnetic voltage [A] = ", result);
    io::file_endfile(unit);
  }
  grf::g_flush();
  return result;
}

}  // namespace quelm::calc
