/*
 * Walks the winding table record by record to derive an axis angle per winding and one mean
 * excitation, and separately sums element areas for picked superelements. Both walks read the
 * first record, then the next ones, and reach the coil sides through the subregion list of the
 * winding just read. The angles go to the caller's array, the mean into the shared winding state.
 */
#include "model/windings/wdg_axis_angles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/coil_centres.h"
#include "model/windings/machine_data.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace wdg_axis_angles_detail {

// The elements of superelement `se` summed by area, m^2.
float se_area(std::int32_t se) {
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(kByKey, key, elements);
  return elements.empty() ? 0.0f : calc_ele_area_sum(elements, 0);
}

}  // namespace wdg_axis_angles_detail

void calc_wdg_axis_angles(int& n, std::array<float, kAxisAngleEntries>& angles) {
  const int count = get_numwb();
  if (count == 0) return;
  n = count;
  const int pairs = state().base.machine->num_pol_pair;
  const float p = pairs >= 1 ? static_cast<float>(pairs) : 1.0f;
  const float start = machine_data().model_sector_start;
  for (int i = 0; i < count; ++i) {
    WbFields w;
    int wb = 0;
    read_wb(i == 0 ? kFirstRecord : kNextRecord, wb, w);
    std::vector<std::int32_t> subregions;
    get_wb_sr(wb, subregions);
    float c = 0.0f, s = 0.0f;
    for (std::int32_t sr : subregions) {
      float x = 0.0f, y = 0.0f;
      get_sr_centre(sr, x, y);
      const auto d = static_cast<float>(read_sr_fields(sr).curdir);
      // The centre's mechanical angle times p is its electrical angle, so coil sides one pole pair
      // apart add in phase.
      const float theta = std::atan2(y, x) * p;
      c += d * std::cos(theta);
      s += d * std::sin(theta);
    }
    // With p = 2, a side at 0 degrees with direction +1 and one at 90 degrees with -1 give theta 0
    // and 180 degrees, so c = 1 + 1 = 2, s = 0 and phi = 0.
    const float phi = subregions.empty() ? 0.0f : std::atan2(s, c);
    const float a = phi - start * p;
    float degrees = std::round(180.0f * a / kPi);  // halves away from zero
    // atan2 also yields negative angles: -90 degrees becomes 270.
    if (degrees < 0.0f) degrees += 360.0f;
    if (wb >= 1 && wb <= kAxisAngleEntries) angles[static_cast<std::size_t>(wb - 1)] = degrees;
  }
}

void calc_mean_wdg_excitation() {
  float& mean = windings().mean_wdg_excitation;
  mean = 0.0f;
  const int count = get_numwb();
  if (count <= 0) return;
  float sum = 0.0f;
  for (int i = 0; i < count; ++i) {
    WbFields w;
    int wb = 0;
    read_wb(i == 0 ? kFirstRecord : kNextRecord, wb, w);
    std::vector<std::int32_t> subregions;
    get_wb_sr(wb, subregions);
    // A winding without coil sides adds nothing to the sum but still counts in the divisor below.
    if (subregions.empty()) continue;
    // The lowest key decides, whatever the order of the list.
    const int type = read_sr_fields(*std::min_element(subregions.begin(), subregions.end())).type;
    if (type == kWdgWiresCurrent) sum += w.cur_re;
    if (type == kWdgWiresFlux || type == kWdgWiresVoltage) sum += w.volt_re;
  }
  mean = sum / static_cast<float>(count);
}

float calc_region_area_values(int kind, std::span<const std::int32_t> keys, float f1, float f2,
                              float& area, float& prod1, float& prod2, int& count) {
  namespace d = wdg_axis_angles_detail;
  if (kind == kAreaOfFirstSe) {
    area = keys.empty() ? 0.0f : d::se_area(keys.front());
    count = 1;
  } else if (kind == kAreaOfSeList) {
    area = 0.0f;
    // The clamp keeps a count beyond the list from reading past its end and turns a negative one
    // into 0.
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(keys.size())));
    for (std::size_t i = 0; i < n; ++i) area += d::se_area(keys[i]);
  }
  // Both products need the area still in m^2, so they come before the scaling: 0.002 m^2 with f1 =
  // 3 gives prod1 = 0.006, and the area returned is 2000 mm^2. For other kinds the incoming area
  // must therefore be in m^2 on every call.
  prod1 = f1 * area;
  prod2 = area * f2;
  area *= 1.0e6f;
  return area;
}

}  // namespace quelm::model
