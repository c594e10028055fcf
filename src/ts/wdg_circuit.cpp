/*
 * Sets the conductor kind, material, external circuit values and current of an existing winding,
 * addressed by its key in the shared model database. Checks come before the first write to the
 * winding's records, so a refusal leaves these records as they were. Kind and current go to the
 * winding's subregions, material to its superelements, and the external values to the winding
 * record alone. The curve-file variant attaches its curve and then hands over to the plain
 * material setter. Changes to kind, material or current end with one redraw.
 */
#include "ts/wdg_circuit.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/materials/data_file_finder.h"
#include "model/materials/material_setters.h"
#include "model/materials/mc_attach.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_curve_data.h"
#include "model/db/model_db.h"
#include "model/materials/se_material.h"
#include "model/windings/winding_tables.h"
#include "model/windings/winding_data.h"
#include "ts/wdg_branches.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/draw/picture_management.h"

namespace quelm::ts {

namespace {

constexpr int kMessageLength = 60;

// Sets the message and hands back the code, so a caller fills status and text in one statement.
// Earlier text is replaced.
int circuit_fail(int code, std::string_view text, std::string& message) {
  message = std::string(text);
  return code;
}

bool winding_in_use(int key) { return model::db().wb_table.in_use(key); }

// Every kind of permanent-magnet characteristic (single curve, family, oriented).
bool magnet_curve(int kind) {
  // The sign of the kind is dropped, so a negative code is classed like its positive counterpart.
  const int k = std::abs(kind);
  return k == model::kCurveMagnet || k == model::kCurveMagnetFamily ||
         k == model::kCurveMagnetAngle;
}

void circuit_redraw_windings() {
  model::redraw_pictures();
  model::draw_model();
  model::draw_windings(1);
}

}  // namespace

Status lua_change_wdg_type(int key, int conductor, int source, std::string& message) {
  int status = 0;
  message.clear();
  const int kind = wdg_conductor_kind(conductor, source);
  // An empty model is tested before the key, so it gets its own message although both refusals
  // share status 1.
  if (model::get_numwb() == 0) {
    status = circuit_fail(1, kNoWindingMsg, message);
    return status;
  }
  if (!winding_in_use(key)) {
    status = circuit_fail(1, kWdgKeyUndefinedMsg, message);
    return status;
  }
  std::vector<std::int32_t> list;
  model::get_wb_sr_list(key, list);
  for (std::int32_t sr : list) {
    // List entries whose subregion record is not in use are passed over, so no unused record is
    // written.
    if (!model::db().sr_table.in_use(sr)) continue;
    model::change_sr(sr, [&](model::SrFields& r) { r.type = kind; });
  }
  circuit_redraw_windings();
  return status;
}

Status lua_def_wdg_material(int key, float conductivity, int curve_key, float& mu_r,
                            float fill_factor, float rlength, std::string& message) {
  int status = 0;
  message.clear();
  if (!winding_in_use(key)) {
    status = circuit_fail(1, kNoWindingKeyMsg, message);
    return status;
  }
  // Key 0 means linear material and keeps the caller's mu_r. With any other key the curve decides,
  // and the value passed in is overwritten.
  if (curve_key != 0) {
    float ur = 0.0f, br = 0.0f;
    int kind = 0, found = 0;
    model::lin_par_mc(curve_key, ur, kind, br, found);
    if (found != 0) {
      status = circuit_fail(2, kCurveNotFoundMsg, message);
      return status;
    }
    if (magnet_curve(kind)) {
      status = circuit_fail(3, kMagnetInConductorMsg, message);
      return status;
    }
    mu_r = ur;
  }
  // Written as a negated comparison so that NaN is refused along with zero and negative values. It
  // also guards the division below.
  if (!(mu_r > 0.0f)) {
    status = circuit_fail(4, model::kBadPermeabilityMsg, message);
    return status;
  }
  // The elements store reluctivity relative to vacuum: mu_r 1000 becomes 0.001, written to both
  // components.
  const float nu = 1.0f / mu_r;
  std::vector<std::int32_t> ses;
  int wb = key;
  model::get_wb_se(model::kByKey, wb, ses);
  for (std::int32_t se : ses) {
    model::change_se(se, [&](model::SeFields& e) {
      e.mcv_typ = curve_key;
      e.conduc = conductivity;
      e.rlength = rlength;
    });
    model::change_se_me(se, [&](model::SeMechFields& me) { me.fill_factor = fill_factor; });
    model::set_se_reluctivity(se, nu, nu);
  }
  circuit_redraw_windings();
  return status;
}

Status lua_def_wdg_material_nl(int key, float conductivity, std::string_view curve_file,
                               float fill_factor, float rlength, std::string& message) {
  int status = 0;
  message.clear();
  // The winding is tested first: a refused call attaches no curve.
  if (!winding_in_use(key)) {
    status = circuit_fail(1, kNoWindingKeyMsg, message);
    return status;
  }
  // Attach starts at -1, so only an explicit 0 from the attachment counts as success.
  int curve_key = 0, attach = -1;
  float mu_r = 0.0f, br = 0.0f;
  // The name as the material commands take it: ".MC" added, the curve directory searched.
  std::string file;
  if (!model::find_curve_file(curve_file, file)) {
    status = circuit_fail(2, model::curve_file_missing(file), message);
    return status;
  }
  std::string attach_message;
  model::attach_mc_check(model::kExpectSoftIron, curve_key, mu_r, br, file, attach, attach_message,
                         kMessageLength);
  if (attach != 0 || curve_key == 0) {
    status = circuit_fail(2, attach_message.empty() ? kCurveNotFoundMsg : attach_message, message);
    return status;
  }
  // The curve key is non-zero here, so the called setter reads mu_r from the curve again and
  // applies its own magnet check. It also does the redraw.
  status =
      lua_def_wdg_material(key, conductivity, curve_key, mu_r, fill_factor, rlength, message).code;
  return status;
}

Status lua_def_ext_resist(int key, float resistance, float inductance, std::string& message) {
  int status = 0;
  message.clear();
  if (!winding_in_use(key)) {
    status = circuit_fail(1, kNoWindingKeyMsg, message);
    return status;
  }
  // Both values are stored without a range check. Subregions and superelements are untouched, so
  // nothing is redrawn.
  model::change_wb(key, [&](model::WbFields& w) {
    w.extra_1 = resistance;
    w.extra_2 = inductance;
  });
  return status;
}

Status lua_def_curr_wb(int key, float cur_re, float cur_im, std::string& message) {
  int status = 0;
  message.clear();
  if (model::get_numwb() == 0 || key == 0) {
    status = circuit_fail(1, kCurrKeyInvalidMsg, message);
    return status;
  }
  if (!winding_in_use(key)) {
    status = circuit_fail(1, kCurrKeyWrongMsg, message);
    return status;
  }
  model::change_wb(key, [&](model::WbFields& w) {
    w.cur_re = cur_re;
    w.cur_im = cur_im;
  });
  // Read once before the loop, as the turns of each coil side are worked out from the winding's
  // value and the subregion's own.
  const float winding_turns = model::read_wb_fields(key).nturns;
  std::vector<std::int32_t> list;
  model::get_wb_sr_list(key, list);
  for (std::int32_t sr : list) {
    if (!model::db().sr_table.in_use(sr)) continue;
    int direction = 0;
    float turns = 0.0f;
    bool fed = false;
    // The current is stored in every subregion in use, fed by current or not; only the density
    // below depends on the feed.
    model::change_sr(sr, [&](model::SrFields& r) {
      r.cur_re = cur_re;
      r.cur_im = cur_im;
      direction = r.curdir;
      turns = model::coil_side_turns(winding_turns, r.nturns);
      fed = model::wdg_current_fed(r.type);
    });
    // A coil side fed by its flux or voltage carries what the solution finds for it: the
    // current kept for it (the start of a run in time) gives it no density.
    const float n = fed ? static_cast<float>(direction) * turns : 0.0f;
    // Current 10 with direction -1 and 50 turns gives n = -50 and a total of -500 to spread over
    // the area. With n = 0 the call still runs, so an earlier density is replaced by zero.
    set_sr_current_density(sr, cur_re * n, cur_im * n);
  }
  circuit_redraw_windings();
  return status;
}

}  // namespace quelm::ts
