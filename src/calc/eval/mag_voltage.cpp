#include "calc/eval/mag_voltage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/fe/field_constants.h"
#include "calc/magstat/field_progress.h"
#include "calc/eval/mag_voltage_ele.h"
#include "calc/eval/path_trace.h"
#include "calc/fe/romberg.h"
#include "grf/grf_primitives.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/draw/model_drawing.h"

namespace quelm::calc {

namespace {

constexpr int kLevels = 10;
constexpr int kRow = 24, kColumn = 50;

// Romberg extrapolation of the element's voltage over 1, 2, 4 ... 512 steps, in single
// precision.
float element_voltage(int key, int k_in, int k_out) {
  RombergColumn<kLevels, float> column;
  for (int k = 0; k < kLevels; ++k) {
    float v = 0.0f;
    mag_voltage_ele(key, k_in, k_out, 1 << k, v);
    const float g = column.add(k, v);
    if (k == 0) continue;
    const float h = column.correction();
    if (std::fabs(g) > 1e-10f ? std::fabs(h / g) <= 1e-6f : std::fabs(h) <= 1e-6f) break;
  }
  return column.best();
}

}  // namespace

float mag_voltage(int unit, std::span<const float> x, std::span<const float> y,
                  std::vector<std::int32_t>& elements) {
  float voltage = 0.0f;
  std::vector<std::array<std::int32_t, 2>> edges;
  int air = 0;
  elements.clear();
  trace_polyline_mesh(air, x, y, edges, elements);
  const std::size_t n = std::min(x.size(), y.size());
  join_path_at_nodes(elements, edges, n > 2 && x[0] == x[n - 1] && y[0] == y[n - 1]);
  const int count = static_cast<int>(std::min(elements.size(), edges.size()));
  if (count > 0) {
    show_field_progress(kRow, kColumn, " Calculating magnetic voltage...");
    int head = 0, last = 0;
    for (int i = 0; i < count; ++i) {
      const auto I = static_cast<std::size_t>(i);
      if (edges[I][0] == -1 || edges[I][1] == -1) continue;
      const int key = elements[I];
      // The head element is not evaluated twice in a row (a closed path may list it so).
      if (key == last && last == head) continue;
      model::draw_ele_fill(model::kByKey, key, 1, 0);
      voltage += element_voltage(key, edges[I][0], edges[I][1]);
      if (head == 0) head = key;
      last = key;
    }
    clear_field_progress(kRow, kColumn, 75);
  }
  voltage *= kNu0;
  if (unit > 0) {
    io::file_rewind(unit);
    io::write_fmt(unit, "(A, G13.4 )", "Magnetic voltage [A] = ", voltage);
    io::file_endfile(unit);
  }
  grf::g_flush();
  return voltage;
}

}  // namespace quelm::calc
