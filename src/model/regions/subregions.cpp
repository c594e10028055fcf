/*
 * Builds, edits and deletes subregions, keeping three things in step: the superelement's own
 * record with its subregion key, the subregion's list, and the drawing. The selection routines end
 * in add_to_subregion, which creates the subregion on demand and returns its key for the next
 * pick. change_se_subregion decides between a move into another subregion and a removal to air;
 * both also rewrite the material of the superelement's elements. Current densities are recomputed
 * only after the lists and elements have been changed.
 */
#include "model/regions/subregions.h"

#include <algorithm>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_room.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/windings/sr_current_density.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"

namespace quelm::model {

namespace {
constexpr std::string_view kDataError = "Data error: Delete all Mesh, Define Mesh or SE-Mesh again";
constexpr std::string_view kAlreadySubregion = " This superelement is a subregion - Try next!!";
constexpr std::string_view kSelectPrompt = " - Select superelement, terminate with <.>:";
constexpr std::string_view kSameSubregion = " Both subregions have the same key !!!";

bool end_of_pick(int key) { return key == model::kKeyEndPicking; }

std::string name4(std::string_view name) { return blank_pad(name, 4); }

// The lookup takes its key by reference, hence the copy; the result is 0 for a superelement
// without subregion.
int subregion_of(int se) {
  int s = se, sr = 0, wb = 0;
  get_upkeys_se(kByKey, s, sr, wb);
  return sr;
}

// Steps 3 to 5 of the selection for a known superelement.
void add_to_subregion(int se, int& sr, std::string_view name, int colour) {
  // A new subregion is made only for a superelement that is still free, so a refused pick leaves
  // no empty subregion behind and sr stays 0.
  if (sr == 0 && subregion_of(se) == 0) {
    // A full table takes no new subregion: the limit is said, nothing changes.
    if (std::string full; db_room(NUMSR, 1, full) != 0) {
      write_mess(full);
      return;
    }
    nxt_srkey(sr);
    SrFields f;
    f.col = colour;
    f.name = name4(name);
    writ_sr(sr, f);
  }
  if (subregion_of(se) != 0) {
    write_mess(kAlreadySubregion);
  } else {
    add_se_to_subregion(colour, se, sr);
    model::draw_se_hatch(se);
    grf::g_flush();
  }
  // The prompt of the next pick. An unattended run (a batch script) picks nothing: nobody waits
  // for an answer, so nothing asks.
  if (!unattended_run()) write_mess_at(23, 1, 5, kSelectPrompt);
}

// Key 0 stands for no subregion, and in_use is asked because the caller read the key before it
// changed the lists.
void recompute_curd(int sr) {
  if (sr != 0 && db().sr_table.in_use(sr)) set_sr_curd(sr);
}
}  // namespace

void sel_se_subregion(float x, float y, int key, int& sr, std::string_view name, int colour) {
  if (control().ndchn_with_nodes == 0 || end_of_pick(key)) return;
  int se = 0, status = 1;
  find_se_at_xy(x, y, se, status);
  // The second search only tells apart an element without superelement, which gets the message
  // box, from a point outside the mesh, which is passed over in silence.
  if (status != 0) {
    int ele = 0;
    find_orphan_ele_at_xy(x, y, ele, status);
    if (status == 0) {
      int answer = 1;
      model::message_n_unless_script(blank_pad(kDataError, 60), 4, answer);
    }
    return;
  }
  add_to_subregion(se, sr, name, colour);
}

void lua_add_to_subreg(std::string_view name, int& key, int& colour) {
  const std::string wanted = name4(name);
  key = 0;
  colour = 0;
  const ModelDb& d = db();
  for (int sr = 1; sr <= d.sr_table.hwm; ++sr) {
    if (!d.sr_table.in_use(sr)) continue;
    int k = sr;
    SrFields f;
    read_sr(kByKey, k, f);
    // Both names are cut or padded to 4 characters first, so "coil1" finds a subregion stored as
    // "coil".
    if (name4(f.name) != wanted) continue;
    key = sr;
    colour = f.col;
    return;
  }
}

void sel_se_subregion_2(int se, int& sr, std::string_view name, int colour) {
  if (se == 0) return;
  add_to_subregion(se, sr, name, colour);
}

// The link is stored on both sides, as srkey in the superelement and as an entry in the
// subregion's list, and the two must change together.
void add_se_to_subregion(int colour, int se, int sr) {
  change_se(se, [&](SeFields& f) {
    f.col = colour;
    f.srkey = sr;
  });
  add_se_to_sr(sr, se);
}

void sr_attributes(int mode, int sr, SrAttributes& a, std::vector<std::int32_t>& elements) {
  int key = sr;
  SrFields f;
  read_sr(kByKey, key, f);
  // A key of 0 after the read means there is no such record; the attributes then stay as the
  // caller passed them.
  if (key == 0) return;
  const bool rz = control().coord_system == kCoordRz;
  if (mode == 1) {
    a.first = f.type + 1;
    a.name = name4(f.name);
    a.colour = f.col;
    // In the plane a stored direction of +1 gives 7 - 1 = 6, in r-z 1 + 7 = 8. The write branch
    // inverts this: 6 in the plane gives 7 - 6 = +1 again.
    a.dir = rz ? f.curdir + 7 : 7 - f.curdir;
    int s = sr;
    get_sr_ele(kByKey, s, elements);
    a.area = calc_ele_area_sum(elements, 0) * 1e6f;
    return;
  }
  // f still holds the record read above, so the fields not set here survive the rewrite.
  f.col = a.colour;
  f.name = name4(a.name);
  f.curdir = rz ? a.dir - 7 : 7 - a.dir;
  rewr_sr(sr, f);
  model::draw_sr_fill(sr, a.colour);
}

void del_subregion(float x, float y, int key) {
  int sr = 0, status = 1;
  find_upkeys_at_xy(x, y, sr, status);
  if (status != 0 || end_of_pick(key)) return;
  // Painted over in the background colour while the subregion still exists, since the drawing is
  // addressed by its key.
  model::draw_sr_fill(sr, grf::view().background_colour);
  grf::g_flush();
  del_sr(sr);
}

void del_all_subregions() {
  ModelDb& d = db();
  // The windings go first; their subregions stay until they are deleted below.
  for (int wb = 1; wb <= d.wb_table.hwm; ++wb) {
    if (!d.wb_table.in_use(wb)) continue;
    for (int sr = 1; sr <= d.sr_table.hwm; ++sr) {
      const auto u = static_cast<std::size_t>(sr);
      // wbkey is matched by absolute value, as it may be signed, and cleared before the winding
      // goes, so that no subregion refers to a deleted winding.
      if (d.sr_table.in_use(sr) && std::abs(d.sr_table.wbkey[u]) == wb) d.sr_table.wbkey[u] = 0;
    }
    del_wb_keep_sr(wb);
  }
  for (int sr = 1; sr <= d.sr_table.hwm; ++sr) {
    if (!d.sr_table.in_use(sr)) continue;
    model::draw_sr_fill(sr, grf::view().background_colour);
    grf::g_flush();
    del_sr(sr);
  }
}

void change_se_subregion(int key, int& flag, int se, int element) {
  if (flag == 0 || end_of_pick(key)) return;
  // Read before the move, which overwrites the superelement's subregion key; the recomputation at
  // the end needs the old one.
  const int sr_old = subregion_of(se);
  int sr_new = 0, se_new = 0;
  if (element != 0) {
    int ele = element, wb = 0;
    get_upkeys_ele(kByKey, ele, se_new, sr_new, wb);
    if (sr_new != 0 && sr_new == sr_old) {
      flag = 0;
      write_mess(kSameSubregion);
    }
  }
  if (flag == 0 || end_of_pick(key)) return;
  // An element that belongs to no subregion leaves sr_new at 0 and so acts like element 0: the
  // superelement is taken out of its subregion.
  if (sr_new != 0) {
    move_se_to_subregion(sr_new, sr_old, se, se_new, element);
  } else {
    if (sr_old == 0) return;
    remove_se_from_subregion(se, sr_old);
  }
  recompute_curd(sr_old);
}

void move_se_to_subregion(int sr_new, int sr_old, int se, int se_new, int element) {
  move_se_to_sr(sr_old, sr_new, se);
  int key = sr_new;
  SrFields sf;
  read_sr(kByKey, key, sf);
  // A stored colour of 0 or 17 becomes 1, while 16 is kept.
  const int colour = (sf.col >= 1 && sf.col <= 16) ? sf.col : 1;
  // The material of the superelement and element under the pick.
  const SeFields from = read_se_fields(se_new);
  int ele = element, type = 0, ele_se = 0;
  float r1 = 1.0f, r2 = 1.0f, m1 = 0.0f, m2 = 0.0f;
  read_ele(kByKey, ele, type, ele_se, r1, r2, m1, m2);

  change_se(se, [&](SeFields& f) {
    f.col = colour;
    f.srkey = sr_new;
    f.mcv_typ = from.mcv_typ;
    f.cond_typ = from.cond_typ;
    f.vel_sys = from.vel_sys;
    f.velo_1 = from.velo_1;
    f.velo_2 = from.velo_2;
    f.conduc = from.conduc;
    f.rlength = from.rlength;
  });
  model::draw_se_hatch(se);

  std::vector<std::int32_t> elements;
  key = se;
  get_se_ele(kByKey, key, elements);
  // Type and signed superelement key go back as read; a to d only receive the old material values,
  // which those of the picked element replace.
  for (std::int32_t e : elements) {
    int k = e, t = 0, s = 0;
    float a, b, c, d;
    read_ele_sign(kByKey, k, t, s, a, b, c, d);
    rewr_ele(k, t, s, r1, r2, m1, m2);
  }
  // Comes last because the new subregion now has one more superelement; change_se_subregion does
  // the same for the old one after this returns.
  recompute_curd(sr_new);
}

void remove_se_from_subregion(int se, int sr_old) {
  if (sr_old == 0) return;
  // The deletion gets a copy of the key, and it must come before srkey is cleared so that list and
  // record end up agreeing.
  int sr = sr_old;
  del_se_to_sr(se, sr);
  const int background = grf::view().background_colour;
  change_se(se, [&](SeFields& f) {
    f.col = background;
    f.srkey = 0;
    f.mcv_typ = 0;
    f.cond_typ = 0;
    f.velo_1 = f.velo_2 = f.conduc = 0.0f;
    f.curd_re = f.curd_im = 0.0f;
  });
  model::draw_se_fill(model::kByKey, se, background, 0);

  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(kByKey, key, elements);
  for (std::int32_t e : elements) {
    int k = e, t = 0, s = 0;
    float r1, r2, m1, m2;
    read_ele_sign(kByKey, k, t, s, r1, r2, m1, m2);
    rewr_ele(k, t, s, 1.0f, r2, 0.0f, 0.0f);
  }
}

}  // namespace quelm::model
