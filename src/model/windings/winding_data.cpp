/*
 * Moves winding data between the edit mask and the model database and keeps coil sides and
 * superelements in step with it. manage_wdg_data fills in defaults, reads a winding or defines
 * one; defining writes the winding record first, then each coil side and its superelements, with
 * current densities worked out from the ampere-turns of the coil side. set_wdg_curdens repeats the
 * density step from the stored current, and del_coil_sides takes a winding apart. Database calls
 * may move shared table cursors, so a record is positioned again before it is rewritten.
 */
#include "model/windings/winding_data.h"

#include <cmath>
#include <cstdlib>

#include "base/text_helpers.h"
#include "base/control_state.h"
#include "model/db/field_routines.h"
#include "model/runs/multi_wdg_tab.h"
#include "grf/grf_primitives.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/windings/se_current_density.h"
#include "model/materials/se_material.h"
#include "model/windings/wdg_circuit_data.h"
#include "model/windings/wdg_edit_services.h"
#include "model/windings/winding_tables.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"

namespace quelm::model {

namespace {

constexpr int kProblemTransient = 3;
constexpr float kPlanarScale = 1000.0f;  // per millimetre in the mask, per metre stored
constexpr float kMinVelocity = 1e-5f;
constexpr std::size_t kNameTextLength = 17;
// Below this a winding counts as having no turns of its own, and those of its coil sides apply.
constexpr float kMinWbTurns = 0.001f;

bool planar() { return control().coord_system != kCoordRz; }
int problem_type() { return control().problem_type; }

std::vector<std::int32_t> coil_sides_of(int wb) {
  std::vector<std::int32_t> list;
  get_wb_sr(wb, list);
  return list;
}

std::vector<std::int32_t> superelements_of(int sr) {
  std::vector<std::int32_t> list;
  int key = sr;
  get_sr_se(kByKey, key, list);
  return list;
}

int sign_of(float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); }

// Mode 0: the defaults of the windings mask and of the bar material.
void wdg_defaults(WdgData& d) {
  d.mask_ints.fill(0);
  d.mask_int(kMaskWdgKind) = kWdgWiresCurrent;
  d.mask_int(kMaskWdgDefault) = 1;
  for (std::string& t : d.mask_texts) t = std::string(kNameTextLength, ' ');
  d.mask_reals.fill(0.0f);
  d.mask_real(kMaskTurns) = 1.0f;
  d.colour = 1;
  d.turns_mode = 1;
  d.mu_r = 1.0f;
  d.conductivity = kDefaultConductivity;
  d.curve_key = 0;
  // In the mask 4 is the polar system and 3 the other; wdg_define turns them into vel_sys 2 and 0.
  d.vel_system = control().coord_system == kCoordPolar ? 4 : 3;
  d.vel1 = 0.0f;
  d.vel2 = 0.0f;
}

// Mode 1: the winding as the windings mask shows it.
void wdg_read(int key, WdgData& d) {
  field_routines().flux_wdg_sr();
  WbFields w;
  int k = key;
  read_wb(kByKey, k, w);
  d.colour = w.col;
  d.mask_int(kMaskWdgKey) = key;
  d.mask_real(kMaskTurns) = w.nturns;
  d.mask_real(kMaskExtRes) = w.extra_1;
  d.mask_real(kMaskExtInd) = w.extra_2;
  d.mask_text(kMaskWdgName) = blank_pad(w.name, 4) + std::string(kNameTextLength - 4, ' ');
  d.turns_mode = 1;

  d.sr_list = coil_sides_of(key);
  if (w.nturns == 0.0f) {
    d.turns_mode = 2;
    d.mask_real(kMaskTurns) = 0.0f;
  }
  int kind = kWdgNone;
  // The kind is not taken from the winding record but from the first coil side, and is kWdgNone
  // without any.
  if (!d.sr_list.empty()) {
    SrFields s;
    int sr = d.sr_list[0];
    read_sr(kByKey, sr, s);
    kind = s.type;
  }
  d.mask_int(kMaskWdgKind) = kind;

  if (problem_type() == kProblemTransient) {
    d.mask_real(kMaskValue1) = w.cur_re;
    d.mask_real(kMaskValue2) = 0.0f;
    d.mask_real(kMaskExtRes) = w.extra_1;
    d.mask_real(kMaskExtInd) = w.extra_2;
  } else if (kind == kWdgWiresCurrent || kind == kWdgBarCurrent) {
    d.mask_real(kMaskValue1) = w.cur_re;
    d.mask_real(kMaskValue2) = w.cur_im;
  } else if (kind == kWdgWiresFlux || kind == kWdgBarFlux || kind == kWdgWiresVoltage) {
    // In planar models these values are stored per metre and shown per millimetre: 2000 stored
    // appears as 2. wdg_define multiplies by the same factor, so the two must change together.
    float f = planar() ? kPlanarScale : 1.0f;
    d.mask_real(kMaskValue1) = w.volt_re / f;
    d.mask_real(kMaskValue2) = w.volt_im / f;
    d.mask_real(kMaskExtRes) = w.extra_1 / f;
    d.mask_real(kMaskExtInd) = w.extra_2 / f;
  } else {
    return;
  }

  if (kind != kWdgBarCurrent) return;
  // The bar material from the first superelement of the first coil side.
  std::vector<std::int32_t> ses = superelements_of(d.sr_list[0]);
  if (ses.empty()) return;
  SeFields se;
  int sek = ses[0];
  read_se(kByKey, sek, se);
  d.curve_key = se.mcv_typ;
  d.conductivity = se.conduc;
  d.vel1 = se.velo_1;
  d.vel2 = se.velo_2;
  bool polar = control().coord_system == kCoordPolar;
  // With a negative vel_sys the coordinate system of the model decides.
  d.vel_system = (se.vel_sys == 2 || (se.vel_sys < 0 && polar)) ? 4 : 3;
  std::vector<std::int32_t> elements;
  int s2 = ses[0];
  if (get_se_ele(kByKey, s2, elements) > 0) {
    int e = elements[0], type, sekey;
    float r1 = 0.0f, r2, m1, m2;
    read_ele(kByKey, e, type, sekey, r1, r2, m1, m2);
    // The element holds the reciprocal: 0.001 gives a relative permeability of 1000. Its sign is
    // dropped, and 0 leaves mu_r as it was.
    if (r1 != 0.0f) d.mu_r = 1.0f / std::fabs(r1);
  }
}

// Modes 2 and other non-zero modes: defines the winding, its coil sides and superelements.
void wdg_define(int mode, int key, WdgData& d) {
  int kind = d.mask_int(kMaskWdgKind);
  float v1 = d.mask_real(kMaskValue1);
  float v2 = d.mask_real(kMaskValue2);

  // Stays -1 unless a current-fed bar has a velocity component of at least kMinVelocity.
  int vel_code = -1;
  if (kind == kWdgBarCurrent &&
      (std::fabs(d.vel1) >= kMinVelocity || std::fabs(d.vel2) >= kMinVelocity)) {
    vel_code = d.vel_system == 4 ? 2 : 0;
  }

  WbFields w;
  int k = key;
  read_wb(kByKey, k, w);
  w.name = d.mask_text(kMaskWdgName).substr(0, 4);
  w.nturns = d.mask_real(kMaskTurns);
  w.extra_1 = d.mask_real(kMaskExtRes);
  w.extra_2 = d.mask_real(kMaskExtInd);

  float f = planar() ? kPlanarScale : 1.0f;
  if (problem_type() == kProblemTransient) {
    w.cur_re = v1;
    w.volt_re = 0.0f;
  } else if (kind == kWdgWiresCurrent || kind == kWdgBarCurrent) {
    w.cur_re = v1;
    w.cur_im = v2;
    calc::set_defined_winding_amplitude(key, std::fabs(v1));
    // Mode 2 clears the excitation of the other sort; other defining modes leave it stored.
    if (mode == 2) {
      w.volt_re = 0.0f;
      w.volt_im = 0.0f;
    }
  } else if (kind == kWdgWiresFlux || kind == kWdgBarFlux) {
    if (mode == 2) {
      w.cur_re = 0.0f;
      w.cur_im = 0.0f;
    }
    w.volt_re = v1 * f;
    w.volt_im = v2 * f;
    // Replaces the unscaled value set above; for current-fed windings that one stays as entered,
    // as wdg_read expects.
    w.extra_1 = d.mask_real(kMaskExtRes) * f;
    w.extra_2 = d.mask_real(kMaskExtInd) * f;
  } else if (kind == kWdgWiresVoltage) {
    w.volt_re = v1 * f;
    w.volt_im = v2 * f;
    w.extra_1 = d.mask_real(kMaskExtRes) * f;
    w.extra_2 = d.mask_real(kMaskExtInd) * f;
  }

  w.col = d.colour;
  const bool wires = kind == kWdgWiresCurrent || kind == kWdgWiresFlux || kind == kWdgWiresVoltage;
  d.sr_list = coil_sides_of(key);
  w.first_srkey = d.sr_list.empty() ? 0 : d.sr_list[0];
  k = key;
  // The list call may have moved the cursor, so it is put back on the winding before the rewrite.
  set_wbptr(kByKey, k);
  rewr_wb(key, w);

  for (std::int32_t sr : d.sr_list) {
    SrFields s;
    int srk = sr;
    read_sr(kByKey, srk, s);
    s.type = kind;
    s.col = d.colour;
    s.cur_re = s.cur_im = 0.0f;
    s.volt_re = s.volt_im = 0.0f;
    float dir = static_cast<float>(s.curdir);
    float at_re = 0.0f, at_im = 0.0f;
    if (kind == kWdgBarCurrent) {
      s.cur_re = v1;
      s.cur_im = v2;
      at_re = v1 * dir;
      at_im = dir * v2;
    } else if (wires) {
      // The coil sides of wires take the winding's turns (0: each keeps its own); the field
      // solution links the flux of a flux- or voltage-fed winding with the coil sides' turns.
      if (w.nturns > 0.0f) s.nturns = static_cast<int>(w.nturns);
      if (kind == kWdgWiresCurrent) {
        // 10 A with 50 turns and direction -1 give -500 ampere-turns. A winding with 0 turns uses
        // the coil side's own number here.
        const float n = w.nturns > 0.0f ? w.nturns : static_cast<float>(s.nturns);
        at_re = v1 * dir * n;
        at_im = dir * n * v2;
      }
    }
    std::vector<std::int32_t> ses = superelements_of(sr);
    float area = 0.0f, cd_re = 0.0f, cd_im = 0.0f;
    // One call for all superelements of the coil side gives its area and a single density for them
    // together. With flux or voltage feeding the ampere-turns passed in are still 0.
    calc_se_int_vp(ses, at_re, at_im, area, cd_re, cd_im);
    s.area = area;
    srk = sr;
    set_sbrptr(kByKey, srk);
    rewr_sr(sr, s);

    for (std::int32_t se : ses) {
      change_se(se, [&](SeFields& e) {
        // Kinds that neither branch below names, such as kWdgBarFlux, change only in type and
        // colour and keep density, material and velocity.
        e.cond_typ = kind;
        e.col = d.colour;
        if (kind == kWdgWiresCurrent || kind == kWdgWiresVoltage || kind == kWdgWiresFlux) {
          e.curd_re = kind == kWdgWiresFlux ? 0.0f : cd_re;
          e.curd_im = kind == kWdgWiresFlux ? 0.0f : cd_im;
          e.mcv_typ = 0;
          e.conduc = 0.0f;
          e.vel_sys = -1;
          e.velo_1 = e.velo_2 = 0.0f;
        } else if (kind == kWdgBarCurrent) {
          e.curd_re = cd_re;
          e.curd_im = cd_im;
          e.vel_sys = vel_code;
          e.mcv_typ = d.curve_key;
          e.conduc = d.conductivity;
          e.velo_1 = d.vel1;
          e.velo_2 = d.vel2;
        }
      });
      // A mu_r of 0 leaves the elements as they are; 1000 sets both values to 0.001.
      if (kind == kWdgBarCurrent && d.mu_r != 0.0f) {
        const float nu = 1.0f / d.mu_r;
        set_se_reluctivity(se, nu, nu);
      }
      model::draw_se_fill(model::kByKey, se, d.colour, 1);
      grf::g_flush();
    }
  }

  // Polarity marks of all coil sides, signed by the excitation.
  int sign_re, sign_im;
  int first_kind = kind;
  if (first_kind == kWdgWiresCurrent || first_kind == kWdgBarCurrent) {
    sign_re = sign_of(w.cur_re);
    sign_im = sign_of(w.cur_im);
  } else {
    sign_re = sign_of(w.volt_re);
    sign_im = sign_of(w.volt_im);
  }
  std::vector<int> list(d.sr_list.begin(), d.sr_list.end());
  model::draw_sr_list_polar(list, sign_re, sign_im, key);
}

}  // namespace

// Any mode other than 0 and 1 writes to the database, and only 2 also clears the other excitation.
// Mode 0 does not use key.
void manage_wdg_data(int mode, int key, WdgData& data) {
  if (mode == 0) {
    wdg_defaults(data);
  } else if (mode == 1) {
    wdg_read(key, data);
  } else {
    wdg_define(mode, key, data);
  }
}

float coil_side_turns(float winding_turns, int side_turns) {
  return winding_turns < kMinWbTurns ? static_cast<float>(side_turns) : winding_turns;
}

float winding_turns_per_side(int key) {
  WbFields w;
  int k = key;
  read_wb(kByKey, k, w);
  if (w.nturns >= kMinWbTurns) return w.nturns;
  return winding_turns_per_side(w.nturns, coil_sides_of(key));
}

// Without turns of the winding's own this is the mean over the coil sides: 10 and 20 turns give
// 15, an empty list 0.
float winding_turns_per_side(float winding_turns, const std::vector<std::int32_t>& coil_sides) {
  if (winding_turns >= kMinWbTurns) return winding_turns;
  if (coil_sides.empty()) return 0.0f;
  float sum = 0.0f;
  for (std::int32_t sr : coil_sides) {
    SrFields s;
    int srk = sr;
    read_sr(kByKey, srk, s);
    sum += coil_side_turns(winding_turns, s.nturns);
  }
  return sum / static_cast<float>(coil_sides.size());
}

// Spreads the stored winding current over the coil sides, whatever their kind, and clears their
// voltages. A key below 1 is ignored, and draw 1 also repaints the superelements.
void set_wdg_curdens(int key, int draw) {
  if (key < 1) return;
  WbFields w;
  int k = key;
  read_wb(kByKey, k, w);
  std::vector<std::int32_t> list = coil_sides_of(key);

  if (list.empty()) {
    // The winding has no coil side left: it is freed and cleared.
    ModelDb& d = db();
    del_wb_keep_sr(key);
    WbTable& t = d.wb_table;
    auto i = static_cast<std::size_t>(key);
    t.nturns[i] = t.cur_re[i] = t.cur_im[i] = 0.0f;
    t.value[i] = t.volt_re[i] = t.volt_im[i] = t.extra_1[i] = t.extra_2[i] = 0.0f;
    t.first_srkey[i] = t.word[i] = 0;
    t.name[i] = Name4{' ', ' ', ' ', ' '};
    t.col[i] = static_cast<std::int16_t>(grf::view().background_colour);
    // With no winding left, the table and its list pool go back to a mark of 0, so both start
    // empty.
    if (d.db_counters[NUMWB] == 0) {
      d.db_counters[NUMWBS] = 0;
      t.cursor = 0;
      model::set_hwm(t, 0);
      d.wb_sr_pool.cursor = 0;
      model::set_hwm(d.wb_sr_pool, 0);
    }
    return;
  }

  // The kind of the first coil side goes to the superelements of all of them, while each coil side
  // keeps its own type.
  int first_kind = 0;
  {
    SrFields s;
    int sr = list[0];
    read_sr(kByKey, sr, s);
    first_kind = s.type;
  }
  for (std::int32_t sr : list) {
    SrFields s;
    int srk = sr;
    read_sr(kByKey, srk, s);
    float n = coil_side_turns(w.nturns, s.nturns);
    float dir = static_cast<float>(s.curdir);
    std::vector<std::int32_t> ses = superelements_of(sr);
    float area = 0.0f, cd_re = 0.0f, cd_im = 0.0f;
    calc_se_int_vp(ses, dir * n * w.cur_re, dir * n * w.cur_im, area, cd_re, cd_im);
    s.area = area;
    s.cur_re = w.cur_re;
    s.cur_im = w.cur_im;
    s.volt_re = s.volt_im = 0.0f;
    srk = sr;
    set_sbrptr(kByKey, srk);
    rewr_sr(sr, s);
    for (std::int32_t se : ses) {
      change_se(se, [&](SeFields& e) {
        e.curd_re = cd_re;
        e.curd_im = cd_im;
        e.cond_typ = first_kind;
        e.col = w.col;
        e.velo_1 = e.velo_2 = 0.0f;
        e.vel_sys = -1;
        // Transient problems keep the conductivity; in the others it is set to 0, also for bars.
        if (problem_type() != kProblemTransient) e.conduc = 0.0f;
      });
      if (draw == 1) model::draw_se_fill(model::kByKey, se, w.col, 1);
    }
  }
}

// Both ways use the same factor, since -1 is its own inverse: outside r-z a stored 1 shows as -1,
// and a shown -1 is stored as 1. Other modes change nothing.
void conv_wdg_dir(int mode, int& shown_dir, int& stored_dir) {
  int s = control().coord_system == kCoordRz ? 1 : -1;
  if (mode == 1) {
    shown_dir = s * stored_dir;
  } else if (mode == 2) {
    stored_dir = s * shown_dir;
  }
}

// A key not in use comes back as 0. The subregions and superelements stay in the model, stripped
// of winding, type and current density.
void del_coil_sides(int& key) {
  if (!db().wb_table.in_use(key)) {
    key = 0;
    return;
  }
  float factor = 0.0f, rlength = 0.0f;
  int status = 0;
  std::string message;
  wdg_se_rlength_data(kWdgDataReset, key, factor, rlength, status, message);
  int type = 0, form = 0;
  float amplitude = 0.0f, frequency = 0.0f, phase = 0.0f;
  wdg_ext_source_data(kWdgDataReset, key, type, form, amplitude, frequency, phase);

  for (std::int32_t sr : coil_sides_of(key)) {
    change_sr(sr, [](SrFields& s) {
      s.curdir = 0;
      s.wbkey = 0;
      s.type = kWdgNone;
    });
    for (std::int32_t se : superelements_of(sr)) {
      change_se(se, [](SeFields& e) {
        e.curd_re = e.curd_im = 0.0f;
        e.cond_typ = kWdgNone;
        e.col = kColourNoWinding;
      });
    }
  }
  // Painted over while the winding is still in the table, since the drawing call is given only its
  // key.
  model::draw_wdg_fill(key, grf::view().background_colour);
  del_wb_keep_sr(key);
}

// The number is taken once, as each deletion lowers it. kNextRecord goes on from the table cursor,
// so del_coil_sides must not carry it past the next winding.
void lua_del_all_coils() {
  int n = get_numwb();
  for (int i = 0; i < n; ++i) {
    int key = 0;
    set_wbptr(i == 0 ? kFirstRecord : kNextRecord, key);
    del_coil_sides(key);
  }
}

}  // namespace quelm::model
