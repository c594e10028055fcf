/*
 * Checks group and winding requests against the model database and writes them only when they
 * pass; a refused request returns a nonzero status with a text and writes nothing.
 */
#include "ts/wdg_groups.h"

#include "model/db/db_groups.h"
#include "model/db/model_db.h"

namespace quelm::ts {

Status lua_def_new_grp(std::string_view name, int type, int value, int& key, std::string& message) {
  int status = 0;
  key = 0;
  message.clear();
  if (model::get_grp_count() >= model::kMaxGroups) {
    status = 1;
    message = "Group creation failed";
    return status;
  }
  // Reached only below kMaxGroups; a refused call has returned above with key still 0.
  model::nxt_grpkey(key);
  model::writ_grp(key, value, name, type);
  return status;
}

Status lua_add_wdg_to_grp(int group, int winding, std::string& message) {
  int status = 0;
  message.clear();
  const model::ModelDb& d = model::db();
  if (!d.wb_table.in_use(winding)) {
    status = 1;
    message = "Winding key invalid";
  } else if (!d.grp_table.in_use(group)) {
    status = 2;
    message = "Group key invalid";
  } else {
    model::set_wb_group(winding, group);
  }
  return status;
}

}  // namespace quelm::ts
