#include "calc/eval/path_in_model.h"

#include <algorithm>
#include <array>
#include <vector>

#include "calc/eval/mesh_walk.h"
#include "calc/fe/coord_scope.h"
#include "model/db/db_node_chains.h"
#include "model/db/point_search.h"

namespace quelm::calc {

namespace {

using Point = std::array<double, 2>;

// Samples of a stretch outside the mesh: its corners and, between them, points at a quarter,
// a half and three quarters.
bool stretch_on_border(const std::vector<Point>& stretch) {
  const auto on_model = [](double x, double y) {
    int key = 0, status = 1;
    model::find_ele_on_model_xy(static_cast<float>(x), static_cast<float>(y), key, status);
    return status == 0;
  };
  for (std::size_t i = 0; i < stretch.size(); ++i) {
    if (!on_model(stretch[i][0], stretch[i][1])) return false;
    if (i + 1 == stretch.size()) break;
    for (const double t : {0.25, 0.5, 0.75}) {
      const double x = stretch[i][0] + t * (stretch[i + 1][0] - stretch[i][0]);
      const double y = stretch[i][1] + t * (stretch[i + 1][1] - stretch[i][1]);
      if (!on_model(x, y)) return false;
    }
  }
  return true;
}

}  // namespace

bool path_in_model(std::span<const double> x, std::span<const double> y) {
  const int n = static_cast<int>(std::min(x.size(), y.size()));
  if (n < 2 || model::get_numnc() <= 0) return true;
  std::vector<WalkVisit> visits;
  {
    CoordSystemScope scope(kCoordCartesian);
    walk_polyline(x.first(static_cast<std::size_t>(n)), y.first(static_cast<std::size_t>(n)),
                  visits);
  }
  const auto at = [&](int i) {
    return Point{x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]};
  };
  // The stretch from `from` through the path's points [first, end) to `to`.
  const auto stretch = [&](Point from, int first, int end, Point to) {
    std::vector<Point> s{from};
    for (int i = std::max(first, 0); i < std::min(end, n); ++i) s.push_back(at(i));
    s.push_back(to);
    return s;
  };
  if (visits.empty()) {
    // A path of no length (its points all at one place) crosses no element: it lies in the
    // model where its point does.
    for (int i = 1; i < n; ++i)
      if (at(i) != at(0)) return false;
    return stretch_on_border(std::vector<Point>{at(0)});
  }
  const WalkVisit& first = visits.front();
  if (!stretch_on_border(stretch(at(0), 0, first.first_point, {first.from_x, first.from_y})))
    return false;
  for (std::size_t k = 0; k + 1 < visits.size(); ++k) {
    const WalkVisit& a = visits[k];
    const WalkVisit& b = visits[k + 1];
    if (a.to_x == b.from_x && a.to_y == b.from_y) continue;
    const Point left{a.to_x, a.to_y}, back{b.from_x, b.from_y};
    if (!stretch_on_border(stretch(left, a.end_point, b.first_point, back))) return false;
  }
  const WalkVisit& last = visits.back();
  return stretch_on_border(stretch({last.to_x, last.to_y}, last.end_point, n, at(n - 1)));
}

bool path_in_model(std::span<const float> x, std::span<const float> y) {
  const std::vector<double> dx(x.begin(), x.end()), dy(y.begin(), y.end());
  return path_in_model(std::span<const double>(dx), std::span<const double>(dy));
}

}  // namespace quelm::calc
