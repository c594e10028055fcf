#include "model/windings/wdg_at_point.h"

#include <cstdint>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_room.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/point_search.h"
#include "model/windings/se_current_density.h"
#include "model/windings/winding_tables.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"

namespace quelm::model {

int new_coil_side_subregion(int wb, int se, int colour) {
  int sr = 0;
  nxt_srkey(sr);
  SrFields s;
  s.col = colour;
  s.name = "    ";
  s.curdir = 1;
  writ_sr(sr, s);
  add_sr_to_wb(wb, sr);
  add_se_to_sr(sr, se);
  change_se(se, [&](SeFields& e) { e.srkey = sr; });
  return sr;
}

namespace {

constexpr int kMessageBoxOk = 4;

// The superelement at the point. Status 0 with its key; 1 no mesh there; 2 only mesh without
// superelement there.
int se_at_point(float x, float y, int& se) {
  int status = 1;
  find_se_at_xy(x, y, se, status);
  if (status == 0 && se != 0) return 0;
  int orphan = 0, st = 1;
  find_orphan_ele_at_xy(x, y, orphan, st);
  return st == 0 ? 2 : 1;
}

// The subregion of the superelement when it belongs to no winding yet; -1 when it does.
int free_subregion(int se) {
  int key = se, sr = 0, wb = 0;
  get_upkeys_se(kByKey, key, sr, wb);
  return sr != 0 && wb != 0 ? -1 : sr;
}

// Room for what a coil side adds: the winding when `wb` is 0 (none yet), the subregion when the
// superelement has none (`sr` 0). 0, or kStatusModelLimit with the table named in `text`.
int room_for_coil_side(int wb, int sr, std::string& text) {
  if (wb == 0)
    if (const int status = db_room(NUMWB, 1, text); status != 0) return status;
  if (sr == 0) return db_room(NUMSR, 1, text);
  return 0;
}

// What the two variants share once the region is accepted: the winding (made when `wb` is 0),
// the subregion (made when the superelement has none) in the winding's list, the coil-side
// fields, and the conductor fields and current density of the subregion's superelements.
struct CoilSide {
  int colour = 0;
  std::string_view name;
  float turns = 0.0f, cur_re = 0.0f, cur_im = 0.0f;
  int dir = 1;
  bool set_first_and_colour = true;  // winding's first subregion, subregion colour
};

void define_coil_side(int se, int sr, int& wb, const CoilSide& c) {
  if (wb == 0) {
    nxt_wbkey(wb);
    WbFields w;
    w.col = c.colour;
    w.name = std::string(c.name.substr(0, 4));
    w.nturns = c.turns;
    w.cur_re = c.cur_re;
    w.cur_im = c.cur_im;
    writ_wb(wb, w);
  }
  if (sr != 0) {
    add_sr_to_wb(wb, sr);
  } else {
    sr = new_coil_side_subregion(wb, se, c.colour);
  }
  if (c.set_first_and_colour) change_wb(wb, [&](WbFields& w) { w.first_srkey = sr; });
  SrFields s;
  int srk = sr;
  read_sr(kByKey, srk, s);
  s.wbkey = wb;
  s.type = kWdgWiresCurrent;
  s.nturns = static_cast<int>(c.turns);
  s.curdir = c.dir;
  if (c.set_first_and_colour) s.col = c.colour;

  std::vector<std::int32_t> ses;
  srk = sr;
  get_sr_se(kByKey, srk, ses);
  const float i_re = static_cast<float>(c.dir) * c.turns * c.cur_re;
  const float i_im = static_cast<float>(c.dir) * c.turns * c.cur_im;
  float area = 0.0f, cd_re = 0.0f, cd_im = 0.0f;
  calc_se_int_vp(ses, i_re, i_im, area, cd_re, cd_im);
  s.area = area;
  srk = sr;
  set_sbrptr(kByKey, srk);
  rewr_sr(sr, s);

  for (std::int32_t member : ses) {
    change_se(member, [&](SeFields& e) {
      e.col = c.colour;
      e.mcv_typ = 0;
      e.cond_typ = kWdgWiresCurrent;
      e.vel_sys = -1;
      e.velo_1 = e.velo_2 = 0.0f;
      e.conduc = 0.0f;
      e.curd_re = cd_re;
      e.curd_im = cd_im;
    });
    if (!c.set_first_and_colour) model::draw_se_fill(model::kByKey, member, c.colour, 0);
  }
}

}  // namespace

void def_wdg_se_xy(float x, float y, int& wb, int colour, std::string_view name, float turns,
                   float cur_re, float cur_im, int dir, int& status, std::string& text) {
  status = 0;
  if (control().ndchn_with_nodes == 0) {
    wb = 1;  // meshing is off: nothing to define
    return;
  }
  int se = 0;
  status = se_at_point(x, y, se);
  if (status == 1) {
    text = kNoMeshAtPointer;
    return;
  }
  if (status == 2) {
    text = kMeshDataError;
    return;
  }
  const int sr = free_subregion(se);
  if (sr < 0) {
    text = kRegionInWinding;
    wb = 0;
    status = 3;
    return;
  }
  if ((status = room_for_coil_side(wb, sr, text)) != 0) return;
  define_coil_side(se, sr, wb, {colour, name, turns, cur_re, cur_im, dir, true});
  grf::ViewState& v = grf::view();
  v.wdg_mark_once = 0;
  model::draw_model();
  model::draw_windings(1);
  v.wdg_mark_once = 1;
}

void def_wdg_at_xy(float x, float y, int& wb, int colour, float turns, float current, int dir) {
  int se = 0, answer = 1;
  const int found = se_at_point(x, y, se);
  if (found != 0) {
    model::message_n_unless_script(found == 1 ? kNoMeshAtPointer : kMeshDataError, kMessageBoxOk, answer);
    return;
  }
  const int sr = free_subregion(se);
  if (sr < 0) {
    model::message_n_unless_script(kRegionInWinding, kMessageBoxOk, answer);
    wb = 0;
    return;
  }
  if (std::string full; room_for_coil_side(wb, sr, full) != 0) {
    model::message_n_unless_script(full, kMessageBoxOk, answer);
    return;
  }
  define_coil_side(se, sr, wb, {colour, "    ", turns, current, 0.0f, dir, false});
}

}  // namespace quelm::model
