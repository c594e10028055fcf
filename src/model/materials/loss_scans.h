// Element and winding scans for the loss evaluation: the elements of a chosen part of the model
// (a polygon or the whole model) and the windings that run through it. The loss evaluation menu
// takes its ranges and its total from here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::model {

inline constexpr int kMaxScanWindings = 200;

// One winding met by a scan: its current (real, imaginary) and its current density from
// winding_element_scan, times 1e-6 (A/mm^2).
struct ScanWinding {
  int key = 0;
  float value_1 = 0.0f, value_2 = 0.0f;
  float scan_1 = 0.0f, scan_2 = 0.0f;
};

struct LossScan {
  std::vector<std::int32_t> elements;  // in element-table order
  std::vector<ScanWinding> windings;   // distinct, at most 200, in the order first met
  int real_flag = 0;  // 1: the superelement of the last selected element carries a current density
  float winding_factor = 1.0f;  // turns of the first winding when the last subregion gave it
  int se_word = 0;              // |curve key| of the superelement of the last element taken
};

// The elements lying wholly inside (outside = 0) or wholly outside (outside != 0) the polygon
// of n points whose last repeats the first; an element crossing its outline is never taken.
void se_region_scan(std::span<const float> poly_x, std::span<const float> poly_y, int outside,
                    LossScan& scan);
// Every element that belongs to a superelement.
void se_total_scan(LossScan& scan);

}  // namespace quelm::model
