// Winding groups (keys 1..10, lowest free key) and the group word of a winding.
#pragma once

#include <string>
#include <string_view>

#include "model/db/db_access.h"

namespace quelm::model {

int get_grp_count();
// Group cursor; a miss writes "record not found" with the access code and stops.
void set_grpptr(int access, int& key);
void nxt_grpkey(int& key);
void nxt_grpptr(int key);
// Writes a group: its number, the first four characters of the name, its type (0 open,
// 1 star connection, 2 cage).
void writ_grp(int key, int number, std::string_view name, int type);
void read_grp(int access, int& key, int& number, std::string& name, int& type);
// Deletes a group and clears the group word of every winding that carried it.
void del_grp(int key);
void set_wb_group(int wb, int group);
int get_wb_group(int wb);

}  // namespace quelm::model
