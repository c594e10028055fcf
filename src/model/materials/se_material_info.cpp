/*
 * Turns the numbers stored for an element, its superelement, its subregion and its winding into
 * one description of the region's material and excitation. Reluctivities, magnetisation and curve
 * key are decoded first, then come the areas and the category, and a last block overwrites some
 * slots for coil sides. The order matters because the category tests read values filled earlier.
 * Along the way the code also shows messages, redraws the region, sets a velocity flag and may
 * replace a zero reluctivity in the model.
 */
#include "model/materials/se_material_info.h"

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/curve_data.h"
#include "model/materials/loss_data.h"
#include "model/materials/material_state.h"
#include "model/windings/winding_data.h"
#include "model/materials/mc_calc_curves.h"
#include "model/mesh/element_geometry.h"

namespace quelm::model {

namespace se_material_info_detail {

constexpr int kBoxOk = 4;  // a box with one OK button
constexpr float kMagnetTolerance = 1e-5f;
constexpr int kMissingRow = 23;

// Corrects by one turn at most in each direction, so the input has to lie within about -360 to 720
// degrees. 270 becomes -90, -350 becomes 10, and 359.95 becomes -0.05, which the last line rounds
// to 0.
float angle_in_range(float phi) {
  if (phi > 360.0f) phi -= 360.0f;
  if (phi < 0.0f) phi += 360.0f;
  if (phi > 180.0f) phi -= 360.0f;
  return std::fabs(phi) < 0.1f ? 0.0f : phi;
}

}  // namespace se_material_info_detail

using namespace se_material_info_detail;

// The markers are compared for exact equality, so reluc_2 must arrive as the very float that was
// written. A value with a rounding difference falls through to 5, or to 6 when reluc_1 is
// negative.
int magnet_kind_of(float reluc_1, float reluc_2) {
  if (reluc_1 < 0.0f) return reluc_2 == 1.01f ? 4 : 6;
  if (reluc_2 == 1.01f) return 3;
  if (reluc_2 == 1.02f) return 7;
  if (reluc_2 == 1.021f) return 8;
  if (reluc_2 == 1.022f) return 9;
  return 5;
}

void get_se_mater_info(int element, SeMaterialInfo& info, int refuse_windings, int name_length) {
  info = SeMaterialInfo{};
  SeMatValues& v = info.values;
  int key = element, type = 0, sekey = 0;
  float reluc_1 = 0.0f, reluc_2 = 0.0f, mag_1 = 0.0f, mag_2 = 0.0f;
  read_ele(kByKey, key, type, sekey, reluc_1, reluc_2, mag_1, mag_2);
  // A key of 0 or less after the read leaves the result at its defaults, with mode and category 0.
  if (key <= 0) return;
  ModelDb& db = model::db();
  float mu_r = 1.0f;
  if (reluc_1 == 0.0f) {
    db.ele_table.reluc_1[static_cast<std::size_t>(element)] = 1.0f;
  } else {
    // The sign of reluc_1 only marks a polar magnet, so the magnitude counts: -0.8 gives mu_r
    // 1.25.
    mu_r = 1.0f / std::fabs(reluc_1);
  }
  int se = std::abs(sekey);
  SeFields f;
  read_se(kByKey, se, f);
  int winding = 0;
  SrFields sr;
  if (f.srkey > 0) {
    int srkey = f.srkey;
    read_sr(kByKey, srkey, sr);
    winding = std::abs(sr.wbkey);
  }
  const bool magnet = mag_1 != 0.0f || mag_2 != 0.0f;
  float conduc = f.conduc;
  if (magnet) {
    const float g = control().ctrl_word_block.real(kWordMagnCond);
    int answer = 0;
    // A negative global value switches both checks off. The global value replaces only the
    // reported conductivity; the superelement keeps its own. A region with its own conductivity
    // reports that one, and a deviation above 1 % only brings up the message.
    if (g >= 0.0f) {
      if (f.conduc <= 0.0f) {
        conduc = g;
        message_n("Magnet conductivity is zero, global setting will be used.", kBoxOk, answer);
      } else if (std::fabs(f.conduc - std::fabs(g)) > 0.01f * std::fabs(g)) {
        message_n("Magnet conductivity is different from global setting!", kBoxOk, answer);
      }
    }
  }
  info.codes[0] = std::abs(f.mcv_typ);
  info.codes[2] = f.col;
  v[15] = static_cast<float>(f.col);
  v[9] = conduc;
  v[5] = f.curd_re;
  v[6] = f.curd_im;
  v[10] = f.velo_1;
  v[11] = f.velo_2;
  v[14] = f.rlength;
  v[4] = mu_r;
  // Curve keys count from 1 and the arrays from 0. A key above kMaxCurves would index past them,
  // so it leaves the loss at 0.
  if (f.mcv_typ != 0 && info.codes[0] <= kMaxCurves) {
    const CurveSettings& c = *state().model.curves;
    const auto k = static_cast<std::size_t>(info.codes[0] - 1);
    info.curve_loss = c.file_words[0][k] + c.file_words[1][k];
  }
  info.codes[1] = magnet_kind_of(reluc_1, reluc_2);
  material_state().mat_velo_flag = f.velo_1 != 0.0f || f.velo_2 != 0.0f ? 1 : 0;
  v[12] = f.vel_sys == 2 ? 2.0f : 0.0f;
  if (f.mcv_typ < 0) {
    info.mode = 3;
    v[3] = mag_2;
  } else {
    info.mode = f.mcv_typ > 0 ? 2 : 1;
    if (std::fabs(mag_1) > kMagnetTolerance || std::fabs(mag_2) > kMagnetTolerance) {
      v[2] = std::hypot(mag_1, mag_2);
      float phi = rad_to_deg_f(std::atan2(mag_2, mag_1));
      // For polar magnets the angle is given relative to the radius through the element centre.
      // With the magnetisation at -20 degrees and the centre at 330, the difference -350 ends as
      // 10.
      if (info.codes[1] == 4 || info.codes[1] == 6) {
        int t = 0;
        float r = 0.0f, centre = 0.0f;
        get_ele_centre_pol(element, t, r, centre);
        float psi = rad_to_deg_f(centre);
        if (psi < 0.0f) psi += 360.0f;
        phi -= psi;
        if (std::fabs(phi) < 1.0f) phi = 0.0f;
      }
      v[3] = angle_in_range(phi);
    }
  }
  // Has to follow the mode block, because it replaces the angle set there with the number of pole
  // pairs.
  if (info.codes[1] == 7 &&
      (std::fabs(mag_1) > kMagnetTolerance || std::fabs(mag_2) > kMagnetTolerance)) {
    v[2] = std::hypot(mag_1, mag_2);
    v[3] = static_cast<float>(state().base.machine->num_pol_pair);
  }
  // The curve file.
  if (info.codes[0] != 0) {
    std::string path, name;
    int found = 0;
    copy_mc_name(info.codes[0], name, path, found);
    info.curve_file = blank_pad(first_chars(path, static_cast<std::size_t>(name_length)),
                               static_cast<std::size_t>(name_length));
    if (found != 0 || trimmed(path).empty()) {
      write_mess_at(kMissingRow, 1, 0, blank_pad("Missing file in dir: " + std::string(trimmed(name)), 80));
      write_mess(" Magnetic curve not attached!!");
    }
  } else {
    // A negative length cast to size_t would ask for a huge string, hence the lower bound of 0.
    info.curve_file = std::string(static_cast<std::size_t>(std::max(name_length, 0)), ' ');
  }
  // Area and ampere-turns.
  std::vector<std::int32_t> elements;
  get_se_ele(kByKey, se, elements);
  const float own_area = calc_ele_area_sum(elements, 0);
  v[7] = v[5] * own_area;
  v[8] = v[6] * own_area;
  v[13] = own_area;
  // Only the area grows to the whole subregion; the ampere-turns stay those of the one
  // superelement. With two superelements of 1e-4 m² each and 5e6 A/m², slot 7 holds 500 and slot
  // 13 holds 2e-4.
  if (f.srkey > 0) {
    int srkey = f.srkey;
    std::vector<std::int32_t> members;
    get_sr_se(kByKey, srkey, members);
    float area = 0.0f;
    for (std::int32_t m : members) {
      int s = m;
      std::vector<std::int32_t> es;
      get_se_ele(kByKey, s, es);
      area += calc_ele_area_sum(es, 0);
    }
    v[13] = area;
  }
  draw_se_magn(se, f.curd_re, f.col);
  if (f.cond_typ > 0 && refuse_windings >= 1) {
    info.status = kMatWindingRefused;
    write_mess(" This area is a winding: Use function \"Windings\" to change materials!");
  }
  if (magnet) {
    info.category = kMatMagnet;
    return;
  }
  // The returns for magnets and for conducting or permeable regions come before the winding block,
  // so such regions never receive winding data.
  if (conduc > 0.0f || (mu_r > 1.0f && v[5] == 0.0f)) {
    info.category = kMatIron;
    return;
  }
  // Air: no iron, no current density, no conductivity; every other region by its ampere-turns.
  const bool air = mu_r == 1.0f && v[5] == 0.0f && conduc == 0.0f;
  info.category = air ? kMatAir : v[7] == 0.0f ? kMatCurrent : kMatTurns;
  if (winding == 0) return;
  int wb = winding;
  WbFields w;
  read_wb(kByKey, wb, w);
  if (wb <= 0) return;
  const CuLossParams& cu = *state().model.cu_loss;
  v[14] = cu.culength[1];
  // The turns this coil side carries its winding's current with.
  const float turns = coil_side_turns(w.nturns, sr.nturns);
  v[16] = turns;
  v[18] = w.cur_im;
  v[20] = w.volt_im;
  v[6] = 0.0f;
  if (sr.type == 1) {
    info.category = kMatWireSide;
    v[17] = std::hypot(w.cur_re, w.cur_im);
    v[19] = w.volt_re;
    const float fill = std::round(cu.cufilfact[1] * 100.0f);
    v[21] = fill;
    // A fill factor that rounds to 0 %, or a vanishing area, is replaced by 1 to avoid dividing by
    // zero. Otherwise 10 A in 50 turns on 1e-4 m² at 50 % fill gives 1e7 A/m².
    const float ff = fill <= 0.01f ? 1.0f : fill / 100.0f;
    const float a = v[13] <= 1e-20f ? 1.0f : v[13];
    v[5] = std::hypot(w.cur_re * turns / a / ff, w.cur_im * turns / a / ff);
  } else {
    info.category = kMatCoilSide;
    v[17] = w.cur_re;
    const float volt = std::hypot(w.volt_re, w.volt_im);
    v[19] = volt;
    v[5] = volt;
  }
}

}  // namespace quelm::model
