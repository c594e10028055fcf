/*
 * Edits the superelements of a winding or of one coil side by collecting their keys from the
 * relation lists and then changing each record in turn. Keys are checked before the first change,
 * so a refusal leaves the model as it was.
 */
#include "model/windings/wdg_edit_services.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/winding_data.h"

namespace quelm::model {

namespace {

void refuse(int code, std::string_view text, int& status, std::string& message) {
  status = code;
  message = std::string(text);
}

}  // namespace

void wdg_se_rlength_data(int mode, int key, float& factor, float& rlength, int& status,
                         std::string& message) {
  status = 0;
  message.clear();
  if (key <= 0) return;
  if (!db().wb_table.in_use(key)) {
    refuse(1, kWdgKeyNotExistMsg, status, message);
    return;
  }
  std::vector<std::int32_t> ses;
  int wb = key;
  get_wb_se(kByKey, wb, ses);
  if (mode == kWdgDataRead) {
    // Factor and rlength then keep what the caller passed in, with status 0.
    if (ses.empty()) return;
    // The first superelement stands for the whole winding, since the writing modes below give all
    // of them the same two values.
    int se = ses.front();
    SeMechFields me;
    read_se_me(kByKey, se, me);
    rlength = me.rlength;
    factor = me.fill_factor;
    return;
  }
  if (mode == kWdgDataReset) factor = rlength = 1.0f;
  for (std::int32_t se : ses) {
    change_se_me(se, [&](SeMechFields& f) {
      f.rlength = rlength;
      f.fill_factor = factor;
    });
  }
}

void del_sr_from_wb(int sr, int& wb, int& status, std::string& message) {
  status = 0;
  message.clear();
  if (wb <= 0 || !db().wb_table.in_use(wb)) {
    refuse(1, kWdgKeyNotExistMsg, status, message);
    return;
  }
  std::vector<std::int32_t> sides;
  get_wb_sr_list(wb, sides);
  // Being in use is not enough: the subregion must stand in this winding's list, otherwise a coil
  // side of another winding would be cleared.
  if (sr <= 0 || !db().sr_table.in_use(sr) ||
      std::find(sides.begin(), sides.end(), sr) == sides.end()) {
    refuse(2, kSrNotInWdgMsg, status, message);
    return;
  }
  // This may set wb to 0, so the steps after it work from sr alone. The subregion itself remains,
  // with its superelements, as a region without winding.
  del_sr_to_wb(sr, wb);
  change_sr(sr, [](SrFields& f) {
    f.wbkey = 0;
    f.curdir = 0;
    f.type = 0;
  });
  std::vector<std::int32_t> ses;
  int key = sr;
  get_sr_se(kByKey, key, ses);
  for (std::int32_t se : ses) {
    change_se(se, [](SeFields& f) {
      f.cond_typ = 0;
      f.curd_re = f.curd_im = 0.0f;
      f.col = kColourNoWinding;
    });
  }
}

}  // namespace quelm::model
