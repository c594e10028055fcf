/*
 * Turns the region under a point into a coil side, in steps that depend on their order. The checks
 * run first, so a refusal comes before anything is written. Then winding and subregion are created
 * if needed and linked, their records are filled, and the current density found for the whole
 * subregion is copied to each of its superelements. The model and its windings are redrawn at the
 * end.
 */
#include "model/wdg_at_point.h"

#include <cstdint>
#include <vector>

#include "calc/control_state.h"
#include "model/db_relations.h"
#include "model/db_subregions_windings.h"
#include "model/db_superelements.h"
#include "model/point_search.h"
#include "model/se_current_density.h"
#include "model/winding_tables.h"
#include "ui/winding_drawing.h"

namespace quelm::model {

void def_wdg_se_xy(float x, float y, int& wb, int colour, std::string_view name, float turns,
                   float cur_re, float cur_im, int dir, int& status, std::string& text) {
  status = 0;
  if (calc::control().ndchn_with_nodes == 0) {
    wb = 1;  // meshing is off: nothing to define
    return;
  }
  int se = 0;
  find_se_at_xy(x, y, se, status);
  if (status != 0) {
    text = " No mesh at pointer location";
    return;
  }
  if (se == 0) {
    text = "Data error: Goto Mesh: Delete Mesh, Define Mesh new";
    status = 2;
    return;
  }
  int sek = se, sr = 0, owner = 0;
  get_upkeys_se(2, sek, sr, owner);
  // Only a subregion that already has a winding is refused; one without an owner is reused below.
  if (sr != 0 && owner != 0) {
    text = "Region belongs to a winding, try next or delete";
    wb = 0;
    status = 3;
    return;
  }

  if (wb == 0) {
    nxt_wbkey(wb);
    WbFields w;
    w.col = colour;
    w.name = std::string(name.substr(0, 4));
    w.nturns = turns;
    w.cur_re = cur_re;
    w.cur_im = cur_im;
    writ_wb(wb, w);
  }
  if (sr != 0) {
    add_sr_to_wb(wb, sr);
  } else {
    nxt_srkey(sr);
    SrFields s;
    s.col = colour;
    s.name = "    ";
    // Provisional: the caller's direction replaces it once the subregion is linked.
    s.curdir = 1;
    writ_sr(sr, s);
    add_sr_to_wb(wb, sr);
    add_se_to_sr(sr, se);
    SeFields e;
    int k = se;
    read_se(2, k, e);
    e.srkey = sr;
    rewr_se(se, e);
  }

  WbFields w;
  int wk = wb;
  read_wb(2, wk, w);
  w.first_srkey = sr;
  rewr_wb(wb, w);
  SrFields s;
  int srk = sr;
  read_sr(2, srk, s);
  s.wbkey = wb;
  s.type = kWdgWiresCurrent;
  s.nturns = static_cast<int>(turns);
  s.curdir = dir;
  s.col = colour;

  std::vector<std::int32_t> ses;
  srk = sr;
  get_sr_se(2, srk, ses);
  // Signed ampere-turns of the whole coil side, from the caller's turns and current: direction -1,
  // 10 turns and 5 A give -50.
  float i_re = static_cast<float>(dir) * turns * cur_re;
  float i_im = static_cast<float>(dir) * turns * cur_im;
  float area = 0.0f, cd_re = 0.0f, cd_im = 0.0f;
  calc_se_int_vp(ses, i_re, i_im, area, cd_re, cd_im);
  s.area = area;
  srk = sr;
  set_sbrptr(2, srk);
  rewr_sr(sr, s);

  // The members become plain wire regions: velocity and conductivity are cleared, and all of them
  // share the one density.
  for (std::int32_t member : ses) {
    SeFields e;
    int k = member;
    read_se(2, k, e);
    e.col = colour;
    e.mcv_typ = 0;
    e.cond_typ = kWdgWiresCurrent;
    e.vel_sys = -1;
    e.velo_1 = e.velo_2 = 0.0f;
    e.conduc = 0.0f;
    e.curd_re = cd_re;
    e.curd_im = cd_im;
    rewr_se(member, e);
  }
  ui::draw_model();
  ui::draw_windings(1);
}

}  // namespace quelm::model
