/*
 * Builds windings from points in the model: each call finds the superelement under a point,
 * attaches it to a new or existing winding and marks it as wire or bar. The calls share one
 * sequence: checks, changes to the winding, subregion and superelement records, current densities,
 * drawing. Records are written only once the checks have returned 0, so a refusal comes before the
 * first change. An extra side in series becomes a subregion of its own; in parallel, its
 * superelement joins the winding's first subregion. The refusal codes are shared: 1 and 2 for the
 * mesh, 3 for a point already in a winding, 4 for an unusable winding and 5 for a full table.
 */
#include "ts/wdg_branches.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/windings/se_current_density.h"
#include "model/materials/se_material.h"
#include "model/windings/winding_tables.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/draw/picture_management.h"

namespace quelm::ts {

using model::change_se;
using model::change_sr;
using model::change_wb;
using model::read_sr_fields;
using model::read_wb_fields;
using model::SeFields;
using model::SrFields;
using model::WbFields;

namespace {

// Velocity components below this magnitude count as standstill in `lua_def_new_bar`.
constexpr float kMinVelocity = 1e-5f;
constexpr const char* kBlankName = "    ";

// Sets the message and hands the code back, so that a check can refuse in a single return
// statement.
int fail(int code, std::string_view text, std::string& message) {
  message = std::string(text);
  return code;
}

// The superelement under the point and its subregion (0 = none); refused when there is no
// mesh, when the element names no superelement, or when the region belongs to a winding.
int pick_free_se(float x, float y, int& se, int& sr, std::string& message) {
  int found = 0;
  model::find_se_at_xy(x, y, se, found);
  if (found != 0) return fail(1, kNoMeshMsg, message);
  se = std::abs(se);
  if (se == 0 || !model::db().se_table.in_use(se)) return fail(2, kMeshDataMsg, message);
  int key = se, owner = 0;
  // A superelement may lie in a subregion that no winding owns; it passes, with `sr` set. Callers
  // tell by this whether to adopt that subregion (`sr` not 0) or to create one.
  model::get_upkeys_se(model::kByKey, key, sr, owner);
  if (owner != 0) return fail(3, kInWindingMsg, message);
  return 0;
}

// Room for one more winding, subregion, winding list cell and subregion list cell as asked.
int check_room(bool winding, bool subregion, bool wb_cell, bool sr_cell, std::string& message) {
  // The flags name what the caller is about to add, so a full table matters only when the call
  // needs it. The tests use >= because the new entry is not counted yet: at 200 windings the next
  // is refused.
  const model::ModelDb& d = model::db();
  if (winding && model::get_numwb() >= model::kMaxWindings)
    return fail(5, "Model limit reached: 200 windings", message);
  if (subregion && model::get_numsr() >= model::kMaxSubregions)
    return fail(5, "Model limit reached: 1000 subregions", message);
  if (wb_cell && d.db_counters[model::NUMWBS] >= model::kMaxWbSrCells)
    return fail(5, "Model limit reached: 5000 coil sides in windings", message);
  if (sr_cell && d.db_counters[model::NUMSRE] >= model::kMaxSrSeCells)
    return fail(5, "Model limit reached: 8000 superelements in subregions", message);
  return 0;
}

// A winding to extend: in use and with at least one subregion in its list.
int winding_with_sides(int key, std::vector<std::int32_t>& list, std::string& message) {
  if (!model::db().wb_table.in_use(key)) return fail(4, kNoWindingKeyMsg, message);
  // Callers take `list.front()` without a test of their own, relying on this refusal of an empty
  // list.
  if (model::get_wb_sr_list(key, list) == 0) return fail(4, kNoCoilSideMsg, message);
  return 0;
}

// The checks before one more coil side of winding `key` at (x, y): the winding's subregions
// `list`, the free superelement there (`se`, its unassigned subregion `s0`) and room for what
// the connection adds.
int place_added_side(float x, float y, int key, int connection, std::vector<std::int32_t>& list,
                     int& se, int& s0, std::string& message) {
  int status = winding_with_sides(key, list, message);
  if (status != 0) return status;
  if ((status = pick_free_se(x, y, se, s0, message)) != 0) return status;
  // Any connection value from `kConnectSeries` up means series, any below it parallel.
  const bool series = connection >= kConnectSeries;
  const bool fresh = series && s0 == 0;
  // A parallel side needs one cell in a subregion list. A series side needs one in the winding's
  // list and, when the superelement has no subregion yet, a new subregion with a cell of its own.
  return check_room(false, fresh, series, !series || fresh, message);
}

// The checks before the first coil side of a new winding (`key` 0) or of a given one at (x, y):
// the free superelement there (`se`, its unassigned subregion `s0`) and room for it; `key`
// becomes 0 when the point lies in a winding already.
int place_first_side(float x, float y, int& key, int& se, int& s0, std::string& message) {
  const int status = pick_free_se(x, y, se, s0, message);
  if (status == 3) key = 0;
  if (status != 0) return status;
  if (key != 0 && !model::db().wb_table.in_use(key)) return fail(4, kNoWindingKeyMsg, message);
  // The side takes a cell in the winding's list in either case; a winding record is needed for key
  // 0, and a subregion with its cell when the superelement has none.
  return check_room(key == 0, s0 == 0, true, s0 == 0, message);
}

// A new subregion of the winding holding the superelement alone.
int new_subregion(int wb, int se, int kind, int colour, int direction, int turns, int owner) {
  // The links run both ways: the winding's list leads to the subregion and its list to the
  // superelement, whose `srkey` points back up. All three must be set together. `owner` is apart
  // from `wb` because `lua_def_new_bar` enters the owning winding later.
  int sr = 0;
  model::nxt_srkey(sr);
  SrFields r;
  r.type = kind;
  r.col = colour;
  r.name = kBlankName;
  r.curdir = direction;
  r.wbkey = owner;
  r.nturns = turns;
  model::writ_sr(sr, r);
  model::add_sr_to_wb(wb, sr);
  model::add_se_to_sr(sr, se);
  change_se(se, [&](SeFields& e) { e.srkey = sr; });
  return sr;
}

// The superelement joins the subregion, leaving the unassigned subregion it was in (which goes
// when it is emptied).
void join_subregion(int sr, int se, int old_sr) {
  // With the same subregion on both sides there is nothing to move. `old_sr` is 0 for a
  // superelement that was in none.
  if (old_sr == sr) return;
  model::move_se_to_sr(old_sr, sr, se);
  change_se(se, [&](SeFields& e) { e.srkey = sr; });
}

// What the marking writes into the superelements of a subregion besides colour and curve key.
struct SeMark {
  // The defaults describe a current-fed wire side at rest: no conductivity, relative length 1, no
  // current density. 0 is a real conductivity and gets written; it takes a negative value to keep
  // what is stored.
  int kind = model::kWdgWiresCurrent;
  float conduc = 0.0f;   // negative: kept
  float rlength = 1.0f;  // negative: kept
  // Set to false where `set_sr_current_density` writes the densities right after the marking.
  bool zero_density = true;
  bool keep_vector = false;  // else vel_sys and the velocity below
  int vel_sys = -1;
  float velo_1 = 0.0f;
  float velo_2 = 0.0f;
};

// Works on the subregion's whole list, so superelements that were there before a parallel join are
// marked again too. The list is returned for callers with more to write to the same superelements.
std::vector<std::int32_t> mark_superelements(int sr, int colour, const SeMark& m) {
  std::vector<std::int32_t> ses;
  int key = sr;
  model::get_sr_se(model::kByKey, key, ses);
  for (std::int32_t se : ses) {
    change_se(se, [&](SeFields& e) {
      e.col = colour;
      e.mcv_typ = 0;
      e.cond_typ = m.kind;
      if (!m.keep_vector) {
        e.vel_sys = m.vel_sys;
        e.velo_1 = m.velo_1;
        e.velo_2 = m.velo_2;
      }
      if (m.conduc >= 0.0f) e.conduc = m.conduc;
      if (m.rlength >= 0.0f) e.rlength = m.rlength;
      if (m.zero_density) e.curd_re = e.curd_im = 0.0f;
    });
  }
  return ses;
}

void redraw_windings() {
  model::redraw_pictures();
  model::draw_model();
  model::draw_windings(1);
}

// Coil side of kind 1 with the turns of the first subregion (no `given_turns`) or the given ones.
Status add_coil_side(float x, float y, int key, const float* given_turns, int direction,
                     int connection, std::string& message) {
  int status = 0;
  message.clear();
  // With this count at 0 the call does nothing and still returns status 0 with an empty message.
  if (control().ndchn_with_nodes == 0) return status;
  std::vector<std::int32_t> list;
  int se = 0, s0 = 0;
  if ((status = place_added_side(x, y, key, connection, list, se, s0, message)) != 0) return status;
  const bool series = connection >= kConnectSeries;

  // A copy taken before the winding record changes; its colour and current are used further down.
  const WbFields w = read_wb_fields(key);
  const int first = list.front();
  const int kind = model::kWdgWiresCurrent;
  float turns = 0.0f;
  int stored_turns = 0;
  // The given count may be fractional. The subregion stores it rounded while the density uses it
  // as given: 12.5 turns are stored as 13 but carry 12.5 times the current. The winding's own
  // count becomes 0 whatever the given value is.
  if (given_turns != nullptr) {
    turns = *given_turns;
    stored_turns = static_cast<int>(std::lround(turns));
    change_wb(key, [](WbFields& f) { f.nturns = 0.0f; });
  } else {
    stored_turns = read_sr_fields(first).nturns;
    turns = static_cast<float>(stored_turns);
  }

  // Three cases: a parallel side goes into the first subregion, a series side adopts the
  // unassigned subregion of its superelement, or gets a new one holding that superelement alone.
  int sr = first;
  if (!series) {
    join_subregion(first, se, s0);
  } else if (s0 != 0) {
    sr = s0;
    model::add_sr_to_wb(key, s0);
  } else {
    sr = new_subregion(key, se, kind, w.col, direction, stored_turns, key);
  }
  // For a parallel side this rewrites the first subregion itself, so the given direction then
  // holds for the older superelements in it as well. An adopted subregion keeps its own colour in
  // its record.
  change_sr(sr, [&](SrFields& r) {
    r.wbkey = key;
    r.type = kind;
    r.nturns = stored_turns;
    r.curdir = direction;
    if (!series) r.col = w.col;
  });

  // The stored relative length stays, while the conductivity becomes 0 by default. The densities
  // are left for the call below.
  SeMark mark;
  mark.kind = kind;
  mark.rlength = -1.0f;
  mark.zero_density = false;
  mark_superelements(sr, w.col, mark);
  // The total is current times turns, signed by the direction: 10 A in 12.5 turns with direction
  // -1 gives -125 A. It has to follow the join, because the density is worked out over the
  // subregion's full list.
  const float n = static_cast<float>(direction) * turns;
  set_sr_current_density(sr, w.cur_re * n, w.cur_im * n);

  // Without given turns just the new superelement is filled and the windings redrawn; otherwise
  // the whole picture is renewed.
  if (given_turns == nullptr) {
    model::draw_se_fill(model::kByKey, se, w.col, 1);
    model::draw_windings(1);
  } else {
    redraw_windings();
  }
  return status;
}

}  // namespace

// A conductor or source outside the known values gives `kWdgNone`.
int wdg_conductor_kind(int conductor, int source) {
  if (conductor == kConductorWire) {
    if (source == kSourceCurrent) return model::kWdgWiresCurrent;
    if (source == kSourceFlux) return model::kWdgWiresFlux;
    if (source == kSourceVoltage) return model::kWdgWiresVoltage;
  } else if (conductor == kConductorBar) {
    if (source == kSourceCurrent) return model::kWdgBarCurrent;
    if (source == kSourceFlux) return model::kWdgBarFlux;
    if (source == kSourceVoltage) return model::kWdgBarVoltage;
  }
  return model::kWdgNone;
}

// Gives the superelements of the subregion one common density for the total current and stores the
// area found on the way. The list must be complete beforehand: a superelement joined later would
// have no share until this runs again.
void set_sr_current_density(int sr, float total_re, float total_im) {
  std::vector<std::int32_t> ses;
  int key = sr;
  model::get_sr_se(model::kByKey, key, ses);
  float area = 0.0f, j_re = 0.0f, j_im = 0.0f;
  model::calc_se_int_vp(ses, total_re, total_im, area, j_re, j_im);
  change_sr(sr, [&](SrFields& r) { r.area = area; });
  for (std::int32_t se : ses) {
    change_se(se, [&](SeFields& e) {
      e.curd_re = j_re;
      e.curd_im = j_im;
    });
  }
}

Status lua_def_branch_of_new_wdg(float x, float y, int& key, int colour, std::string_view name,
                                 int conductor, int source, int direction, int turns,
                                 std::string& message) {
  int status = 0;
  message.clear();
  const int kind = wdg_conductor_kind(conductor, source);
  int se = 0, s0 = 0;
  if ((status = place_first_side(x, y, key, se, s0, message)) != 0) return status;

  // A key of 0 creates the winding and hands its key back. With a given key the record keeps its
  // name, colour and turns, and the call adds one more side to it.
  if (key == 0) {
    model::nxt_wbkey(key);
    WbFields w;
    w.col = colour;
    w.name = std::string(name.substr(0, 4));
    w.nturns = static_cast<float>(turns);
    w.word = key;
    model::writ_wb(key, w);
  }
  int sr = s0;
  if (s0 != 0) {
    model::add_sr_to_wb(key, s0);
  } else {
    sr = new_subregion(key, se, kind, colour, direction, turns, key);
  }
  // Names the side defined last through this call; `lua_add_branch_to_wdg` looks there first for
  // its default turns.
  change_wb(key, [&](WbFields& w) { w.first_srkey = sr; });
  // Repeats some values for a new subregion, but for an adopted one this is where it gets them.
  // Currents and voltages start at 0, as this call is given none.
  change_sr(sr, [&](SrFields& r) {
    r.wbkey = key;
    r.type = kind;
    r.curdir = direction;
    r.nturns = turns;
    r.col = colour;
    r.cur_re = r.cur_im = r.volt_re = r.volt_im = 0.0f;
  });
  SeMark mark;
  mark.kind = kind;
  // The colour comes from the winding record, which for an existing winding can differ from the
  // `colour` passed in.
  mark_superelements(sr, read_wb_fields(key).col, mark);
  redraw_windings();
  return status;
}

Status lua_add_branch_to_wdg(float x, float y, int key, int& turns, int direction, int connection,
                             std::string& message) {
  int status = 0;
  message.clear();
  if (control().ndchn_with_nodes == 0) return status;
  std::vector<std::int32_t> list;
  int se = 0, s0 = 0;
  if ((status = place_added_side(x, y, key, connection, list, se, s0, message)) != 0) return status;
  const bool series = connection >= kConnectSeries;

  const WbFields w = read_wb_fields(key);
  const int first = list.front();
  const int kind = read_sr_fields(first).type;
  // 0 turns asks for the winding's usual count: that of the side in `first_srkey` or, when that
  // key is not in use, of the last side in the list. The count found goes back to the caller
  // through `turns`.
  if (turns == 0) {
    const int last = model::db().sr_table.in_use(w.first_srkey) ? w.first_srkey : list.back();
    turns = read_sr_fields(last).nturns;
  }
  // A side whose count differs ends the winding's common turn count: with 20 stored, a side of 15
  // sets it to 0 and one of 20 leaves it.
  if (static_cast<float>(turns) != w.nturns) change_wb(key, [](WbFields& f) { f.nturns = 0.0f; });

  int sr = first;
  if (!series) {
    join_subregion(first, se, s0);
    // The parallel side changes the first subregion's record, so its direction, turns and zeroed
    // currents apply to the older superelements there too. Its kind is left as it was.
    change_sr(first, [&](SrFields& r) {
      r.wbkey = key;
      r.nturns = turns;
      r.curdir = direction;
      r.cur_re = r.cur_im = r.volt_re = r.volt_im = 0.0f;
    });
  } else if (s0 != 0) {
    sr = s0;
    model::add_sr_to_wb(key, s0);
    change_sr(s0, [&](SrFields& r) {
      r.wbkey = key;
      r.type = kind;
      r.nturns = turns;
      r.curdir = direction;
    });
  } else {
    sr = new_subregion(key, se, kind, w.col, direction, turns, key);
  }
  mark_superelements(sr, w.col, SeMark{});
  redraw_windings();
  return status;
}

// Passing no turns makes the new side take the count of the winding's first subregion.
Status lua_add_to_wdg(float x, float y, int key, int direction, int connection,
                      std::string& message) {
  return add_coil_side(x, y, key, nullptr, direction, connection, message).code;
}

// The count is passed by address, so even 0 is taken as given, unlike in `lua_add_branch_to_wdg`,
// where 0 asks for a default.
Status lua_add_to_wdg_nt(float x, float y, int key, float turns, int direction, int connection,
                         std::string& message) {
  return add_coil_side(x, y, key, &turns, direction, connection, message).code;
}

Status lua_add_to_bar(float x, float y, int key, int direction, int connection, float conductivity,
                      float mu_r, float rlength, std::string& message) {
  int status = 0;
  message.clear();
  if (control().ndchn_with_nodes == 0) return status;
  const model::ModelDb& d = model::db();
  int se = 0, s0 = 0;
  status = pick_free_se(x, y, se, s0, message);
  if (status == 1) status = 2;  // no mesh at the point
  if (status != 0) return status;
  // The bar takes its defaults from the winding's first bar: a winding that names no used
  // winding, or one without a bar, is refused before anything changes.
  std::vector<std::int32_t> list;
  if ((status = winding_with_sides(key, list, message)) != 0) return status;
  std::vector<std::int32_t> first_ses;
  int first_sr = list.front();
  model::get_sr_se(model::kByKey, first_sr, first_ses);
  if (first_ses.empty()) {
    status = fail(4, kNoCoilSideMsg, message);
    return status;
  }
  const bool series = connection >= kConnectSeries;
  if ((status = check_room(false, series && s0 == 0, series, !series || s0 == 0, message)) != 0)
    return status;

  // The picked superelements: the whole subregion that holds the one at the point.
  std::vector<std::int32_t> picked{se};
  // A series side in an unassigned subregion brings that whole subregion along, so its
  // superelements all take the bar's values. The parallel branch below cuts this back to the one
  // superelement it moves.
  if (s0 != 0) {
    int k = s0;
    model::get_sr_se(model::kByKey, k, picked);
  }
  const WbFields w = read_wb_fields(key);
  const int first_se = std::abs(first_ses.front());
  SeFields first;
  int k = first_se;
  model::read_se(model::kByKey, k, first);
  // Negative means not given, and the first bar's value is used; a 0 is taken as it stands.
  const float sigma = conductivity >= 0.0f ? conductivity : first.conduc;
  const float length = rlength >= 0.0f ? rlength : first.rlength;
  // The reluctivity is relative: a permeability of 1000 gives 0.001. Without a positive
  // permeability it is read from the first element of the first bar. If that bar has no elements
  // it stays 0, and no reluctivity is written further down.
  float nu = mu_r > 0.0f ? 1.0f / mu_r : 0.0f;
  if (!(mu_r > 0.0f)) {
    std::vector<std::int32_t> elements;
    int fk = first_se;
    model::get_se_ele(model::kByKey, fk, elements);
    if (!elements.empty()) nu = std::fabs(d.ele_table.reluc_1[static_cast<std::size_t>(std::abs(elements.front()))]);
  }
  const bool own_values = conductivity >= 0.0f || rlength >= 0.0f || mu_r > 0.0f;

  int target = list.front();
  if (!series) {
    join_subregion(target, se, s0);
    change_se(se, [&](SeFields& e) { e.col = w.col; });
    picked = {se};
  } else if (s0 == 0) {
    target = new_subregion(key, se, model::kWdgBarCurrent, w.col, direction, 1, key);
  } else {
    target = s0;
    model::add_sr_to_wb(key, s0);
  }
  // A bar counts as one turn, so its total current below is the winding's current times the
  // direction.
  change_sr(target, [&](SrFields& r) {
    r.wbkey = key;
    r.type = model::kWdgBarCurrent;
    r.curdir = direction;
    r.nturns = 1;
    r.col = w.col;
  });

  // The list is read again because the connection has just changed it. In parallel the current now
  // spreads over old and new superelements together, so the density has to be worked out afresh.
  std::vector<std::int32_t> ses;
  int t = target;
  model::get_sr_se(model::kByKey, t, ses);
  float area = 0.0f, j_re = 0.0f, j_im = 0.0f;
  const float dir = static_cast<float>(direction);
  model::calc_se_int_vp(ses, dir * w.cur_re, dir * w.cur_im, area, j_re, j_im);
  change_sr(target, [&](SrFields& r) { r.area = area; });
  // A bar with values of its own is drawn one colour index lower, stopping at 0: winding colour 5
  // gives 4, and 0 stays 0.
  const int bar_colour = std::max(0, w.col - (own_values ? 1 : 0));
  for (std::int32_t member : ses) {
    const int m = std::abs(member);
    const bool is_picked = std::find(picked.begin(), picked.end(), m) != picked.end();
    int colour = bar_colour;
    change_se(m, [&](SeFields& e) {
      // Superelements that were already in the bar keep their material, motion and colour; just
      // their density is renewed. The picked ones take the motion of the first bar as well.
      if (is_picked) {
        e.col = bar_colour;
        e.mcv_typ = 0;
        e.cond_typ = model::kWdgBarCurrent;
        e.vel_sys = first.vel_sys;
        e.velo_1 = first.velo_1;
        e.velo_2 = first.velo_2;
        e.conduc = sigma;
        e.rlength = length;
      } else {
        colour = e.col;
      }
      e.curd_re = j_re;
      e.curd_im = j_im;
    });
    model::draw_se_fill(model::kByKey, m, colour, 0);
    if (is_picked && nu > 0.0f) model::set_se_reluctivity(m, nu, nu);
  }
  if (!own_values) redraw_windings();
  return status;
}

Status lua_def_new_bar(float x, float y, int& key, int colour, std::string_view name, float cur_re,
                       float cur_im, int direction, float rlength, float conductivity, float mu_r,
                       int vel_system, float velo_1, float velo_2, std::string& message) {
  int status = 0;
  message.clear();
  int se = 0, s0 = 0;
  if ((status = place_first_side(x, y, key, se, s0, message)) != 0) return status;
  // Both components must be negligible for the bar to count as still: -2e-6 and 0 give -1, while
  // 0.5 and 0 keep the given system. The marking then leaves the stored velocity fields as they
  // are.
  if (std::fabs(velo_1) < kMinVelocity && std::fabs(velo_2) < kMinVelocity) vel_system = -1;

  if (key == 0) {
    model::nxt_wbkey(key);
    WbFields w;
    w.col = colour;
    w.name = std::string(name.substr(0, 4));
    w.nturns = 1.0f;
    w.word = 0;
    w.cur_re = cur_re;
    w.cur_im = cur_im;
    model::writ_wb(key, w);
  }
  int sr = s0;
  if (s0 != 0) {
    model::add_sr_to_wb(key, s0);
  } else {
    // Created without kind, turns or owner; the change below fills these in, the same way as for
    // an adopted subregion.
    sr = new_subregion(key, se, model::kWdgNone, colour, 1, 0, 0);
  }
  change_wb(key, [&](WbFields& w) { w.first_srkey = sr; });
  change_sr(sr, [&](SrFields& r) {
    r.wbkey = key;
    r.type = model::kWdgBarCurrent;
    r.curdir = direction;
    r.nturns = 1;
    r.col = colour;
    r.cur_re = cur_re;
    r.cur_im = cur_im;
    r.volt_re = r.volt_im = 0.0f;
  });

  // A negative conductivity or relative length keeps the stored one. The densities wait for
  // `set_sr_current_density` below.
  SeMark mark;
  mark.kind = model::kWdgBarCurrent;
  mark.conduc = conductivity;
  mark.rlength = rlength;
  mark.zero_density = false;
  mark.keep_vector = vel_system < 0;
  mark.vel_sys = vel_system;
  mark.velo_1 = velo_1;
  mark.velo_2 = velo_2;
  const std::vector<std::int32_t> ses = mark_superelements(sr, read_wb_fields(key).col, mark);
  // A bar conducts over its whole area and the whole iron length unless told otherwise: a
  // relative length or fill factor never given (0 or below) becomes 1, as the time-harmonic
  // solution takes every bar; the time stepping reads both.
  for (std::int32_t member : ses) {
    change_se(member, [](SeFields& e) {
      // Written as a negated comparison so that a value that is not a number is replaced as well.
      // This must come after the marking, which may itself have stored a relative length of 0.
      if (!(e.rlength > 0.0f)) e.rlength = 1.0f;
    });
    model::change_se_me(member, [](model::SeMechFields& me) {
      if (!(me.fill_factor > 0.0f)) me.fill_factor = 1.0f;
    });
  }
  const float dir = static_cast<float>(direction);
  // One turn, so the total is the given current with the sign of the direction: 100 A with
  // direction -1 is spread as -100 A.
  set_sr_current_density(sr, cur_re * dir, cur_im * dir);
  // A permeability of 0 would give an infinite reluctivity: only positive ones are written.
  if (mu_r > 0.0f) {
    for (std::int32_t member : ses) model::set_se_reluctivity(member, 1.0f / mu_r, 1.0f / mu_r);
  }
  redraw_windings();
  return status;
}

}  // namespace quelm::ts
