#include "model/windings/end_winding_leakage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/coil_centres.h"

namespace quelm::model {

namespace end_winding_leakage_detail {

constexpr int kLeakageSlot = 31;  // history slot of the end-winding leakage macros
constexpr int kMessageLength = 60;

// The radius of each coil side of each winding, windings in key order.
std::vector<std::vector<float>> coil_side_radii(int num_windings) {
  std::vector<std::vector<float>> radii;
  for (int i = 0; i < num_windings; ++i) {
    WbFields w;
    int wb = 0;
    read_wb(i == 0 ? kFirstRecord : kNextRecord, wb, w);
    std::vector<std::int32_t> subregions;
    get_wb_sr(wb, subregions);
    std::vector<float>& r = radii.emplace_back();
    for (std::int32_t sr : subregions) {
      float x = 0.0f, y = 0.0f;
      get_sr_centre(sr, x, y);
      r.push_back(std::sqrt(x * x + y * y));
    }
  }
  return radii;
}

// `count_wdg_coils`: the coil count shared by every winding, 0 with error 1 (no windings) or
// 2 (the windings differ).
int count_wdg_coils(float radius, int& error) {
  error = 0;
  const int num_windings = get_numwb();
  if (num_windings == 0) {
    error = 1;
    return 0;
  }
  const std::vector<std::vector<float>> radii = coil_side_radii(num_windings);
  float r_min = 1e20f, r_sum = 0.0f;
  int sides = 0;
  for (const auto& w : radii) {
    for (float r : w) {
      r_min = std::min(r_min, r);
      r_sum += r;
      ++sides;
    }
  }
  if (sides == 0) {
    error = 1;
    return 0;
  }
  float limit = std::fabs(radius);
  if (limit == 0.0f || limit > r_min) limit = r_sum / static_cast<float>(sides);
  // Coil sides exactly on the mean radius count as outside, so that all sides on one radius
  // are one coil set.
  int count = -1;
  for (const auto& w : radii) {
    int outside = 0;
    for (float r : w) outside += r >= limit ? 1 : 0;
    const int coils = (outside + 1) / 2;
    if (count >= 0 && coils != count) {
      error = 2;
      return 0;
    }
    count = coils;
  }
  return count;
}

}  // namespace end_winding_leakage_detail

void calc_wdg_turn_length(float& r1, float& r2, float& r3, int& status, std::string& message) {
  namespace d = end_winding_leakage_detail;
  static constexpr std::array<const char*, 3> kTexts = {"", "no windings found",
                                                        "unequal number of windings"};
  const CadParamHistory::Slot& slot = state().model.cad_history->slot(d::kLeakageSlot);
  int error = 0;
  const int n = d::count_wdg_coils(slot.values[2] / 1000.0f, error);
  status = error;
  if (error != 0) {
    message = blank_pad(kTexts[static_cast<std::size_t>(error)], d::kMessageLength);
    if (control().batch_mode == 0) write_mess(kTexts[static_cast<std::size_t>(error)]);
    return;
  }
  const float coils = static_cast<float>(n);
  const auto result = [&](int i) {
    const float a = slot.values[static_cast<std::size_t>(12 + i)];
    const float b = slot.values[static_cast<std::size_t>(15 + i)];
    return (a * coils + b) * 2.0f * coils;
  };
  r1 = result(0);
  r2 = result(1);
  r3 = result(2);
}

}  // namespace quelm::model
