// The element lists of the loss evaluation's larger regions: the elements inside a polygon, or
// all elements of the model, with the windings their superelements belong to.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

inline constexpr int kMaxRegionWindings = 200;

struct RegionElements {
  std::vector<std::int32_t> elements;
  struct Winding {
    int key = 0;
    float current = 0.0f;  // its stored current, A
    float density = 0.0f;  // mean |current density| of its elements in the region, A/mm^2
    float area = 0.0f;     // area of its elements in the region, m^2
  };
  std::vector<Winding> windings;  // in the order they were met, at most 200
  int curve_key = 0;               // curve of the first element's superelement (sign ignored)
  int status = 0;                  // 0, or 1 for a polygon of fewer than three points
};

// `collect_polygon_elements`: the elements whose nodes all lie inside the polygon of the first
// n points (closed here when the last point does not repeat the first); every winding found is
// highlighted as a picked winding.
RegionElements collect_polygon_elements(int n, std::span<const float> x, std::span<const float> y);
// `collect_all_elements`: every element of the model and the windings.
RegionElements collect_all_elements();

}  // namespace quelm::calc
