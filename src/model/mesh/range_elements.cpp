/*
 * Lists, in ascending key order, the elements in use whose centre passes the polygon test; how far
 * an element's corners reach does not count.
 */
#include "model/mesh/range_elements.h"

#include <algorithm>
#include <cstddef>

#include "model/db/model_db.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/element_geometry.h"

namespace quelm::model {

namespace {

std::span<const float> range_points_first(int n, std::span<const float> v) {
  // Clamped because first() past the span's end is undefined: n = -1 gives no points, n = 5 with 3
  // values gives 3.
  return v.first(std::min(static_cast<std::size_t>(std::max(n, 0)), v.size()));
}

}  // namespace

void sel_ele_in_range(int n, std::span<const float> xs, std::span<const float> ys,
                      std::vector<std::int32_t>& keys) {
  keys.clear();
  const std::span<const float> rx = range_points_first(n, xs), ry = range_points_first(n, ys);
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    int type = 0;
    float cx = 0.0f, cy = 0.0f;
    get_ele_centre(k, type, cx, cy);
    // Zero is the result that keeps an element.
    if (pnt_in_poly(rx, ry, cx, cy) != 0) continue;
    keys.push_back(k);
  }
}

}  // namespace quelm::model
