// Stand-in of the machine data: the current density of one winding.
#include "model/machine_data.h"

#include <cstdint>
#include <vector>

#include "calc/ele_integration.h"
#include "model/db_relations.h"
#include "model/model_db.h"

namespace quelm::model {

void winding_element_scan(int wdg_key, float& j_re, float& j_im) {
  // Cleared before the key test, so key 0 and unused keys return zeros.
  j_re = 0.0f;
  j_im = 0.0f;
  ModelDb& d = db();
  if (wdg_key == 0 || !d.wb_table.in_use(wdg_key)) return;
  const auto w = static_cast<std::size_t>(wdg_key);
  float turns = d.wb_table.nturns[w];
  const float cur_re = d.wb_table.cur_re[w], cur_im = d.wb_table.cur_im[w];
  const DbPool16& pool = d.wb_sr_pool;
  std::vector<std::int32_t> elements;
  // Follows the winding's linked list through the pool; a cell of 0 or less, or one beyond the
  // capacity, ends the walk.
  for (int cell = d.wb_table.srpntr[w]; cell > 0 && cell <= pool.capacity;
       cell = pool.link[static_cast<std::size_t>(cell)]) {
    int sr = pool.value[static_cast<std::size_t>(cell)];
    if (!d.sr_table.in_use(sr)) continue;
    const auto s = static_cast<std::size_t>(sr);
    if (d.sr_table.nturns[s] > 0) turns = static_cast<float>(d.sr_table.nturns[s]);
    get_sr_ele(2, sr, elements);
    float area = 0.0f;
    for (std::int32_t e : elements) {
      float integral = 0.0f, a = 0.0f;
      calc::calc_ele_int_vp(e, d.ele_table.type[static_cast<std::size_t>(e)], integral, a);
      area += a;
    }
    // Avoids a division by zero and leaves the result of an earlier subregion in place.
    if (area == 0.0f) continue;
    const float dir = static_cast<float>(d.sr_table.curdir[s]);
    // Assigned, not summed over the subregions. With 20 turns, a current of 5, an area of 0.01 and
    // direction -1 the result is -10000.
    j_re = dir * turns * cur_re / area;
    j_im = dir * turns * cur_im / area;
  }
}

}  // namespace quelm::model
