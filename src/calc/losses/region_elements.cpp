/*
 * Gathers element lists for the loss evaluation, either from a polygon or from the whole model.
 * Both entry points fill the element list first, because the winding data and the curve key are
 * then derived from it. An empty selection leaves the windings empty and the curve key 0, with
 * status 0.
 */
#include "calc/losses/region_elements.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/element_selection.h"
#include "model/db/model_db.h"
#include "model/draw/se_drawing.h"
#include "model/mesh/element_geometry.h"

namespace quelm::calc {

namespace region_elements {
namespace {

constexpr int kPickedWindingColour = 7;

// The windings above the listed elements with their current, conductor area and mean current
// density (A/mm^2) in the region.
void add_windings(RegionElements& r) {
  const model::ModelDb& d = model::db();
  for (std::int32_t e : r.elements) {
    int ele = e, se = 0, sr = 0, wb = 0;
    model::get_upkeys_ele(model::kByKey, ele, se, sr, wb);
    // Elements that lead to no winding in use add nothing to the winding list.
    if (wb <= 0 || !d.wb_table.in_use(wb)) continue;
    auto it = std::find_if(r.windings.begin(), r.windings.end(),
                           [wb](const RegionElements::Winding& w) { return w.key == wb; });
    if (it == r.windings.end()) {
      // At the limit only new windings are dropped; those already listed go on collecting their
      // elements.
      if (static_cast<int>(r.windings.size()) >= kMaxRegionWindings) continue;
      r.windings.push_back({wb, d.wb_table.cur_re[static_cast<std::size_t>(wb)], 0.0f, 0.0f});
      it = r.windings.end() - 1;
    }
    const auto k = static_cast<std::size_t>(e);
    const float a = std::fabs(model::calc_ele_area(d.ele_table.type[k], e));
    const float j = d.se_table.in_use(se) ? d.se_table.curd_re[static_cast<std::size_t>(se)] : 0.0f;
    // Until the final division `density` holds area times density, with 1e-6 turning A/m^2 into
    // A/mm^2. Elements of 2e-4 m^2 at 5e6 and 1e-4 m^2 at 2e6 A/m^2 give 12e-4 / 3e-4 = 4 A/mm^2.
    it->density += a * std::fabs(j) * 1e-6f;
    it->area += a;
  }
  for (RegionElements::Winding& w : r.windings)
    if (w.area > 0.0f) w.density /= w.area;
}

void set_curve_key(RegionElements& r) {
  const model::ModelDb& d = model::db();
  if (r.elements.empty()) return;
  const int se = std::abs(static_cast<int>(d.ele_table.sekey[static_cast<std::size_t>(r.elements[0])]));
  if (d.se_table.in_use(se))
    r.curve_key = std::abs(static_cast<int>(d.se_table.mcv_typ[static_cast<std::size_t>(se)]));
}

}  // namespace
}  // namespace region_elements

RegionElements collect_polygon_elements(int n, std::span<const float> x, std::span<const float> y) {
  using namespace region_elements;
  RegionElements r;
  // Bounds n by both spans before it is used as an iterator offset; a negative n becomes 0 and
  // ends in status 1.
  n = std::clamp(n, 0, static_cast<int>(std::min(x.size(), y.size())));
  if (n < 3) {
    r.status = 1;
    return r;
  }
  std::vector<float> px(x.begin(), x.begin() + n), py(y.begin(), y.begin() + n);
  if (px.front() != px.back() || py.front() != py.back()) {
    px.push_back(px.front());
    py.push_back(py.front());
  }
  float xm = 0.0f, ym = 0.0f;
  model::sel_elements_region(px, py, r.elements, xm, ym);
  add_windings(r);
  for (const RegionElements::Winding& w : r.windings) model::draw_wdg_fill(w.key, kPickedWindingColour);
  set_curve_key(r);
  return r;
}

RegionElements collect_all_elements() {
  using namespace region_elements;
  RegionElements r;
  const model::ModelDb& d = model::db();
  // Keys start at 1, and unused entries can lie below the high-water mark.
  for (int e = 1; e <= d.ele_table.hwm; ++e)
    if (d.ele_table.in_use(e)) r.elements.push_back(e);
  add_windings(r);
  set_curve_key(r);
  return r;
}

}  // namespace quelm::calc
