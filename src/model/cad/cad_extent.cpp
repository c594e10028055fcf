/*
 * Both extents gather coordinates by key from the model database into a box, then pull its
 * lower-left corner to the origin; one widens the caller's box, the other starts afresh.
 */
#include "model/cad/cad_extent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/db/db_access.h"
#include "model/db/db_nodes.h"
#include "model/db/db_points_lines.h"

namespace quelm::model {

namespace cad_extent {

constexpr float kOnOrigin = 1e-6f;

void lower_left_on_origin(WindowBox& box) {
  // An xmin of 0.02 becomes 0 while -0.03 stays, so the box only grows.
  box.xmin = std::min(box.xmin, 0.0f);
  box.ymin = std::min(box.ymin, 0.0f);
}

}  // namespace cad_extent

void extent_geom_points(WindowBox& box) {
  using namespace cad_extent;  // NOLINT(google-build-using-namespace)
  std::vector<std::int32_t> keys;
  get_pnt_nod_keys(1, keys);
  for (std::int32_t key : keys) {
    int k = key;
    float x = 0.0f, y = 0.0f;
    if (read_pnt(kByKey, k, x, y)) box.add(x, y);
  }
  lower_left_on_origin(box);
}

void extent_nodes(WindowBox& box) {
  using namespace cad_extent;  // NOLINT(google-build-using-namespace)
  box = WindowBox{};
  std::vector<std::int32_t> keys;
  get_pnt_nod_keys(0, keys);
  for (std::int32_t key : keys) {
    float x = 0.0f, y = 0.0f;
    if (node_xy(key, x, y)) box.add(x, y);
  }
  if (keys.empty()) box.xmin = box.ymin = 0.0f;
  lower_left_on_origin(box);
  // xmin is at most 0 here, so this catches small negatives: -5e-7 becomes 0, -2e-6 stays.
  if (std::fabs(box.xmin) < kOnOrigin) box.xmin = 0.0f;
  if (std::fabs(box.ymin) < kOnOrigin) box.ymin = 0.0f;
}

}  // namespace quelm::model
