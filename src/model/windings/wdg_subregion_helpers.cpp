#include "model/windings/wdg_subregion_helpers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/db/db_access.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/geometry/coord_helpers.h"
#include "model/windings/coil_centres.h"
#include "model/windings/wdg_at_point.h"

namespace quelm::model {

void new_sr_for_se(int se, int& sr, int wb) {
  constexpr int kNoColour = 0;
  sr = new_coil_side_subregion(wb, se, kNoColour);
  change_sr(sr, [&](SrFields& f) { f.wbkey = wb; });
}

namespace radial_odd_detail {

// Mean radius of the coil-side centres of each winding with coil sides, in table order.
std::vector<std::pair<float, int>> winding_radii() {
  std::vector<std::pair<float, int>> list;
  const int num_windings = get_numwb();
  for (int i = 0; i < num_windings; ++i) {
    WbFields w;
    int wb = 0;
    read_wb(i == 0 ? kFirstRecord : kNextRecord, wb, w);
    std::vector<std::int32_t> subregions;
    if (get_wb_sr(wb, subregions) <= 0) continue;
    double sum = 0.0;
    for (std::int32_t sr : subregions) {
      float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
      get_sr_centre(sr, x, y);
      cart_to_pol(x, y, r, phi);
      sum += r;
    }
    list.emplace_back(static_cast<float>(sum / static_cast<double>(subregions.size())), wb);
  }
  return list;
}

// -1 for a negative value, +1 otherwise (also for 0).
int side_of(float t) { return t < 0.0f ? -1 : 1; }

}  // namespace radial_odd_detail

void find_radial_odd_winding(int& status, int& wb, float reference) {
  namespace d = radial_odd_detail;
  constexpr float kClearlyApart = 1000.0f;
  constexpr float kRadiusSpread = 1e-3f;
  wb = 0;
  std::vector<std::pair<float, int>> list = d::winding_radii();
  // Exchange sort: equal radii keep their table order.
  for (std::size_t i = 1; i < list.size(); ++i) {
    for (std::size_t j = i; j > 0 && list[j].first < list[j - 1].first; --j) {
      std::swap(list[j], list[j - 1]);
    }
  }
  const std::size_t n = list.size();
  if (n < 3) {
    status = kRadialOddTooFew;
    return;
  }
  const float v1 = list[0].first, v2 = list[1].first;
  const float vm = list[n - 2].first, vn = list[n - 1].first;
  // Centres of coil sides on one radius differ by their meshes (the label point is the mean of
  // the elements): a few millionths of the radius, more than their rounding, and two such
  // differences have any ratio. A difference within a thousandth of the radius is no distance
  // between windings.
  const float round_off = kRadiusSpread * std::fabs(vn);
  auto gap = [&](float a, float b) {
    const float d = std::fabs(a - b);
    return d <= round_off ? 0.0f : d;
  };
  int found = 0;
  if (reference == 0.0f) {
    if (gap(v2, v1) > kClearlyApart * gap(vn, vm)) {
      found = list[0].second;
    } else if (gap(vn, vm) > kClearlyApart * gap(v2, v1)) {
      found = list[n - 1].second;
    }
  } else if (d::side_of(reference - v1) != d::side_of(reference - v2)) {
    found = list[0].second;
  } else if (d::side_of(reference - vn) != d::side_of(reference - vm)) {
    found = list[n - 1].second;
  }
  if (found == 0) {
    status = kRadialOddNone;
    return;
  }
  status = kRadialOddFound;
  wb = found;
}

}  // namespace quelm::model
