/*
 * Walks the superelements once and collects the curves they use, with the name from the curve
 * record and the loss and peak flux density from the key data in memory.
 */
#include "model/materials/max_induct.h"

#include <algorithm>

#include "base/program_state.h"
#include "model/db/db_access.h"
#include "model/db/db_curves.h"
#include "model/db/db_superelements.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::model {

std::vector<CurveInUse> get_max_induct() {
  std::vector<CurveInUse> curves;
  const McKeyCurves& kc = *state().model.mc_key_curves;
  const int count = get_numse();
  for (int i = 0; i < count && static_cast<int>(curves.size()) < kMaxCurvesReported; ++i) {
    int se = 0;
    SeFields f;
    read_se(i == 0 ? kFirstRecord : kNextRecord, se, f);
    int key = f.mcv_typ;
    if (key <= 0 || !mc_key_in_use(key)) continue;
    std::string name, name2, text3;
    read_mc(kByKey, key, name, name2, text3);
    // Two keys whose records carry the same name give one entry, with the figures of the key met
    // first.
    if (std::any_of(curves.begin(), curves.end(),
                    [&](const CurveInUse& c) { return c.name == name; }))
      continue;
    CurveInUse c;
    c.key = key;
    c.name = name;
    const auto k = static_cast<std::size_t>(key);
    if (k < kc.mck_ch.size()) c.loss = kc.mck_ch[k] + kc.mck_cw[k];
    if (const McKeyEntry* e = kc.key(key)) {
      // `high` starts at 0, so a curve without points, whose bmax is -100, leaves it there.
      for (int n = 0; n < e->ncurv && n < kMcCurves; ++n)
        c.high = std::max(c.high, e->curves[static_cast<std::size_t>(n)].bmax);
    }
    curves.push_back(c);
  }
  return curves;
}

}  // namespace quelm::model
