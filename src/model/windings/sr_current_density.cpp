/*
 * Spreads a winding's current over the area of a subregion and stores the real current density in
 * its superelements. The superelement list is walked twice, because the area must be complete
 * before the density can be formed and written back.
 */
#include "model/windings/sr_current_density.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/field_routines.h"
#include "model/db/model_db.h"
#include "model/windings/winding_data.h"

namespace quelm::model {

void set_sr_curd(int sr) {
  ModelDb& d = db();
  if (!d.sr_table.in_use(sr)) return;
  int key = sr;
  SrFields sf;
  read_sr(kByKey, key, sf);
  // The stored winding key can be negative; its magnitude indexes the table.
  const int wb = std::abs(sf.wbkey);
  if (key == 0 || sf.type != 1 || wb == 0 || !d.wb_table.in_use(wb)) return;
  int wkey = wb;
  WbFields wf;
  read_wb(kByKey, wkey, wf);
  std::vector<std::int32_t> superelements, elements;
  int s = sr;
  if (get_sr_se(kByKey, s, superelements) < 1) return;
  const FieldRoutines& field = field_routines();
  float area = 0.0f;
  for (std::int32_t se : superelements) {
    int k = se;
    get_se_ele(kByKey, k, elements);
    for (std::int32_t ele : elements) {
      float integral = 0.0f, a = 0.0f;
      field.ele_int_vp(ele, d.ele_table.type[static_cast<std::size_t>(ele)], integral, a);
      area += a;
    }
  }
  // With curdir -1, 10 coil side turns, 5 A and 0.001 m2 this gives -50000 A/m2.
  const float j =
      area != 0.0f
          ? static_cast<float>(sf.curdir) * coil_side_turns(wf.nturns, sf.nturns) * wf.cur_re / area
          : 0.0f;
  for (std::int32_t se : superelements) {
    int k = se;
    SeFields f;
    read_se(kByKey, k, f);
    if (k == 0) continue;
    // The record was read first so that its other fields survive the rewrite.
    f.curd_re = j;
    rewr_se(k, f);
  }
}

}  // namespace quelm::model
