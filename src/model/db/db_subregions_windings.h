// Subregions (groups of superelements) and windings (groups of subregions forming one
// circuit). Both tables hand out the lowest free key. Removing the last member of a subregion
// or winding deletes it.
#pragma once

#include <cstdint>
#include <string>

#include "model/db/db_access.h"

namespace quelm::model {

struct SrFields {
  int type = 0;
  int col = 0;
  std::string name;  // 4 characters are kept
  int curdir = 0;    // current direction
  int wbkey = 0;     // winding, 0 = none (compared by absolute value)
  int nturns = 0;
  int word = 0;  // a word of the winding data
  float area = 0.0f;
  float cur_re = 0.0f;
  float cur_im = 0.0f;
  float volt_re = 0.0f;
  float volt_im = 0.0f;

  bool operator==(const SrFields&) const = default;
};

struct WbFields {
  int col = 0;
  std::string name;  // 4 characters are kept
  float nturns = 0.0f;
  int first_srkey = 0;
  int word = 0;
  float value = 0.0f;
  float cur_re = 0.0f;  // current in A, or the total flux of a flux-excited winding
  float cur_im = 0.0f;
  float volt_re = 0.0f;
  float volt_im = 0.0f;
  float extra_1 = 0.0f;
  float extra_2 = 0.0f;

  bool operator==(const WbFields&) const = default;
};

// ---- Subregions -----------------------------------------------------------------------------

// Subregion cursor without messages: access 2 with key 0 leaves 0; a free key, or a scan that
// reaches the high-water mark, gives -1; the cursor moves only on a hit.
void set_sbrptr(int access, int& key);
void nxt_srkey(int& key);
void nxt_srptr(int key);
// Writes a new subregion (its superelement list is not touched).
void writ_sr(int key, const SrFields& fields);
// Reads a subregion; no record found (or key 0) gives key 0 and leaves the fields.
void read_sr(int access, int& key, SrFields& fields);
void rewr_sr(int key, const SrFields& fields);
// Detaches its superelements, leaves its winding, deletes it.
void del_sr(int key);
// Appends the superelement to the subregion's list (the superelement's srkey is the caller's).
void add_se_to_sr(int sr, int se);
// Removes the superelement from the list; an emptied subregion is deleted (and left by its
// winding) and `sr` becomes 0. Nothing happens when the superelement is not in the list.
void del_se_to_sr(int se, int& sr);
// Moves the superelement from the old subregion (0 = none) to the new one.
void move_se_to_sr(int old_sr, int new_sr, int se);
// Detaches all superelements of the subregion (their srkey and cond_typ become 0).
void clear_sr_se(int sr);
int get_numsr();

// ---- Windings -------------------------------------------------------------------------------

// Winding cursor; a miss writes "record not found" with the access code and stops.
void set_wbptr(int access, int& key);
void nxt_wbkey(int& key);
void nxt_wbptr(int key);
// Writes a new winding (in no group).
void writ_wb(int key, const WbFields& fields);
void read_wb(int access, int& key, WbFields& fields);
void rewr_wb(int key, const WbFields& fields);
// Deletes the winding with all its subregions.
void del_wb(int key);
// Deletes the winding record and gives back the cells of its list; its subregions stay in the
// model (clearing their winding key is the caller's).
void del_wb_keep_sr(int key);
// Appends the subregion to the winding's list (the subregion's wbkey is the caller's).
void add_sr_to_wb(int wb, int sr);
// Removes the subregion from the winding's list; an emptied winding is deleted and `wb`
// becomes 0. Nothing happens when the subregion is not in the list.
void del_sr_to_wb(int sr, int& wb);
// Detaches and deletes all subregions of the winding.
void clear_wb_sr(int wb);
int get_numwb();

// Cell allocation of the subregion-superelement and winding-subregion pools.
int nxt_srseptr();
int nxt_wbsrptr();

}  // namespace quelm::model
