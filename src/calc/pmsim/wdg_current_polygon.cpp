/*
 * Puts a current on a winding in the model database and tests where a winding lies relative to a
 * polygon. The current goes down the model's hierarchy: from the winding to its subregions, then
 * to their superelements, whose elements supply the area for the density. The two polygon tests
 * share one helper that picks a sample node and one that does the counting, so they differ just in
 * the side they accept.
 */
#include "calc/pmsim/wdg_current_polygon.h"

#include <cstdint>
#include <vector>

#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/winding_tables.h"
#include "model/windings/winding_data.h"

namespace quelm::calc {

namespace wdg_current_polygon_detail {

// Negative, so that it meets neither the test for inside (0) nor the one for outside (above 0).
constexpr int kNoPolygon = -2;

// The result of the polygon test for the winding's first node; kNoPolygon also when the
// winding has no subregion, element or node.
int first_node_side(int key, std::span<const float> xs, std::span<const float> ys) {
  std::vector<std::int32_t> subregions;
  if (model::get_wb_sr(key, subregions) <= 0 || subregions.empty()) return kNoPolygon;
  std::vector<std::int32_t> elements;
  int sr = subregions.front();
  if (model::get_sr_ele(model::kByKey, sr, elements) <= 0 || elements.empty()) return kNoPolygon;
  model::EleNodes nodes{};
  int element = elements.front();
  if (model::read_ele_nd(model::kByKey, element, nodes) <= 0) return kNoPolygon;
  const auto node = static_cast<std::size_t>(nodes[0]);
  const model::NodTable& t = model::db().nod_table;
  return model::pnt_in_poly(xs, ys, t.x[node], t.y[node]);
}

// Clears found on each call, but n and last_key accumulate over a series of calls, so the caller
// sets them before the first winding.
void count(int key, bool counted, int& found, int& n, int& last_key) {
  found = 0;
  if (!counted) return;
  found = 1;
  ++n;
  last_key = key;
}

}  // namespace wdg_current_polygon_detail

namespace wcp = wdg_current_polygon_detail;

void set_wdg_current(int key, float current, float second) {
  if (key == 0) return;
  const float wdg_turns = model::read_wb_fields(key).nturns;
  model::change_wb(key, [&](model::WbFields& w) {
    w.cur_re = current;
    w.cur_im = second;
  });
  std::vector<std::int32_t> subregions;
  model::get_wb_sr(key, subregions);
  for (std::int32_t sr : subregions) {
    // The subregion is fed by the impressed current from now on (a subregion left flux-fed
    // by the transient short circuit would otherwise ignore it).
    model::change_sr(sr, [](model::SrFields& f) { f.type = model::current_fed_kind(f.type); });
    std::vector<std::int32_t> ses;
    int k = sr;
    model::get_sr_se(model::kByKey, k, ses);
    const model::SrFields s = model::read_sr_fields(sr);
    const float turns = model::coil_side_turns(wdg_turns, s.nturns);
    // The area is summed over the whole subregion before a density is written, since its
    // superelements share one value. With d = -1, 10 turns, 5 A and an area of 0.5, each gets -1 *
    // 10 * 5 / 0.5 = -100.
    float area = 0.0f;
    for (std::int32_t se : ses) {
      std::vector<std::int32_t> elements;
      int e = se;
      model::get_se_ele(model::kByKey, e, elements);
      if (!elements.empty()) area += model::calc_ele_area_sum(elements, 0);
    }
    const auto d = static_cast<float>(s.curdir);
    const float j1 = area != 0.0f ? d * turns * current / area : 0.0f;
    const float j2 = area != 0.0f ? d * turns * second / area : 0.0f;
    for (std::int32_t se : ses) {
      model::change_se(se, [&](model::SeFields& f) {
        f.curd_re = j1;
        f.curd_im = j2;
      });
    }
  }
}

void wdg_in_polygon(int key, std::span<const float> xpoly, std::span<const float> ypoly,
                    int& found, int& count, int& last_key) {
  wcp::count(key, wcp::first_node_side(key, xpoly, ypoly) == 0, found, count, last_key);
}

void wdg_out_polygon(int key, std::span<const float> xpoly, std::span<const float> ypoly,
                     int& found, int& count, int& last_key) {
  wcp::count(key, wcp::first_node_side(key, xpoly, ypoly) > 0, found, count, last_key);
}

}  // namespace quelm::calc
