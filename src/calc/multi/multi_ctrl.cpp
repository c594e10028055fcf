/*
 * Sizes the position result tables and gives access to the four-index winding table. The load
 * tables and q1 to q3 are allocated on construction, the far larger fourth one by wdg_grid_ref.
 */
#include "calc/multi/multi_ctrl.h"

namespace quelm::calc {

namespace {
constexpr std::size_t kGridCells =
    static_cast<std::size_t>(kMaxPositions) * kMaxGridCurrents * kMaxGridAngles;
constexpr std::size_t kWdgCells = static_cast<std::size_t>(kMaxPositions) * kMaxPosWindings;
}  // namespace

PosResultTables::PosResultTables()
    : load_tables{std::vector<float>(kGridCells), std::vector<float>(kGridCells),
                  std::vector<float>(kGridCells)},
      q1(kWdgCells),
      q2(kWdgCells),
      q3(kWdgCells) {}

float PosResultTables::wdg_grid(int pos, int wdg, int cur, int angle) const {
  if (wdg_grid_table.empty()) return 0.0f;
  return wdg_grid_table.at(wdg_grid_index(pos, wdg, cur, angle));
}

float& PosResultTables::wdg_grid_ref(int pos, int wdg, int cur, int angle) {
  // 40000 x 16 x 16 = 10,240,000 floats, about 41 MB; even a lookup through this method allocates
  // them.
  if (wdg_grid_table.empty())
    wdg_grid_table.assign(kWdgCells * kMaxGridCurrents * kMaxGridAngles, 0.0f);
  // Only the combined offset is checked: pos 801 of winding 1 lands on pos 1 of winding 2.
  return wdg_grid_table.at(wdg_grid_index(pos, wdg, cur, angle));
}

}  // namespace quelm::calc
