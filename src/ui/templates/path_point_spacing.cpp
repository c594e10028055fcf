#include "ui/templates/path_point_spacing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/control_state.h"
#include "model/db/db_elements.h"
#include "ui/polyline_input.h"

namespace quelm::ui {

namespace path_point_spacing_detail {
namespace {

// The squared distances between consecutive nodes of an element (the last back to the first),
// in cartesian metres; returns the node count.
template <class F>
int for_node_distances(int key, F&& f) {
  model::EleCoords x{}, y{};
  const int c = model::read_ele_nd_xy(2, key, x, y);
  for (int k = 0; k < c; ++k) {
    const auto a = static_cast<std::size_t>(k), b = static_cast<std::size_t>((k + 1) % c);
    const double dx = static_cast<double>(x[b]) - x[a], dy = static_cast<double>(y[b]) - y[a];
    f(dx * dx + dy * dy);
  }
  return c;
}

class CoordCartesian {
 public:
  CoordCartesian() : kept_(control().coord_system) { control().coord_system = kCoordCartesian; }
  ~CoordCartesian() { control().coord_system = kept_; }
  CoordCartesian(const CoordCartesian&) = delete;
  CoordCartesian& operator=(const CoordCartesian&) = delete;

 private:
  int kept_;
};

}  // namespace
}  // namespace path_point_spacing_detail

float set_path_point_spacing() {
  using namespace path_point_spacing_detail;  // NOLINT(google-build-using-namespace)
  const CoordCartesian cartesian;
  float& spacing = polyline_input().poly_step;
  spacing = 0.0f;
  double dmin2 = 1.0e20;
  int kmin = 0, kmin_type = 0;
  const int numel = model::get_numel();
  for (int i = 0; i < numel; ++i) {
    int key = 0, type = 0, se = 0;
    float nu1 = 0.0f, nu2 = 0.0f, m1 = 0.0f, m2 = 0.0f;
    model::read_ele(i == 0 ? 0 : 1, key, type, se, nu1, nu2, m1, m2);
    if (key <= 0) break;
    if (!(nu1 >= 1.0f)) continue;  // iron, permeable magnets and a reluctivity not a number
    for_node_distances(key, [&](double d2) {
      if (d2 < dmin2) {
        dmin2 = d2;
        kmin = key;
        kmin_type = type;
      }
    });
  }
  if (kmin == 0) return spacing;
  double dmax2 = -1.0e20;
  for_node_distances(kmin, [&](double d2) {
    if (!std::isnan(d2)) dmax2 = std::max(dmax2, d2);
  });
  if (dmax2 <= 1.0e-20) return spacing;
  // Consecutive nodes of a second-order element are half an edge apart.
  if (kmin_type > 2) {
    dmin2 *= 4.0;
    dmax2 *= 4.0;
  }
  double dmax = std::sqrt(dmax2);
  dmax = dmax > 1.0e10 ? 0.0 : dmax / 1.5;
  spacing = static_cast<float>(std::max(std::sqrt(dmin2), dmax));
  return spacing;
}

}  // namespace quelm::ui
