/*
 * Keeps the winding groups in their own table and a winding's membership as a word in the winding
 * table. A new record takes its key from nxt_grpkey, and writ_grp has that key checked before it
 * stores; read_grp and del_grp go through set_grpptr, which sets the cursor or stops. A group
 * holds no list of its windings, so del_grp searches the winding table.
 */
#include "model/db/db_groups.h"

#include "model/db/db_bookkeeping.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"

namespace quelm::model {

int get_grp_count() { return db().grp_table.count; }

void set_grpptr(int access, int& key) {
  GrpTable& t = db().grp_table;
  if (access == kByKey) check_key_range(t, key, "SET_GRPPTR");
  if (!cursor_step(t, access, key)) db_stop(not_found_text("SET_GRPPTR", access));
}

void nxt_grpkey(int& key) {
  GrpTable& t = db().grp_table;
  key = next_lowest_key(t, t.count, "NXT_GRPKEY", f_error("NXT_GRPKEY", "index management error"));
}

void nxt_grpptr(int key) { check_new_key(db().grp_table, key, "NXT_GRPPTR"); }

void writ_grp(int key, int number, std::string_view name, int type) {
  GrpTable& t = db().grp_table;
  nxt_grpptr(key);
  auto k = static_cast<std::size_t>(key);
  t.number[k] = static_cast<std::int16_t>(number);
  // Blanks first, so a short name comes out padded: "AB" is stored with two blanks behind it, and
  // read_grp returns all four characters.
  t.name[k] = {' ', ' ', ' ', ' '};
  for (std::size_t i = 0; i < 4 && i < name.size(); ++i) t.name[k][i] = name[i];
  t.type[k] = static_cast<std::int16_t>(type);
  mark_written(t, key, t.count);
}

void read_grp(int access, int& key, int& number, std::string& name, int& type) {
  set_grpptr(access, key);
  const GrpTable& t = db().grp_table;
  auto k = static_cast<std::size_t>(key);
  number = t.number[k];
  name.assign(t.name[k].begin(), t.name[k].end());
  type = t.type[k];
}

void del_grp(int key) {
  ModelDb& d = db();
  GrpTable& t = d.grp_table;
  set_grpptr(kByKey, key);
  auto k = static_cast<std::size_t>(key);
  t.number[k] = 0;
  t.type[k] = 0;
  t.name[k] = {' ', ' ', ' ', ' '};
  release_key(t, key, t.count);
  WbTable& wb = d.wb_table;
  // Windings not in use are cleared as well. Free group keys are given out again, so a word left
  // behind would put its winding into a later group of that key.
  for (int w = 1; w <= wb.hwm; ++w) {
    if (wb.group[static_cast<std::size_t>(w)] == key) wb.group[static_cast<std::size_t>(w)] = 0;
  }
}

void set_wb_group(int wb, int group) {
  set_wbptr(kByKey, wb);
  db().wb_table.group[static_cast<std::size_t>(wb)] = static_cast<std::int16_t>(group);
}

int get_wb_group(int wb) {
  set_wbptr(kByKey, wb);
  return db().wb_table.group[static_cast<std::size_t>(wb)];
}

}  // namespace quelm::model
