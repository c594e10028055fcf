#include "qsl/backends/lua_excitation.h"

#include <cstdint>
#include <vector>

#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/windings/se_current_density.h"
#include "model/windings/winding_tables.h"
#include "qsl/runtime/qsl_conventions.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"
#include "model/draw/picture_management.h"
#include "model/windings/winding_data.h"

namespace quelm::qsl {

namespace {

constexpr const char* kNoWindings = "WBKEY = 0 or no windings in modell";
constexpr const char* kWrongKey = "Winding key wrong";
constexpr const char* kNoTurns = "Winding has no turns";
constexpr const char* kNoMesh = " No mesh at pointer location ";
constexpr const char* kNoSubregion = " No subregion at pointer location ";
constexpr const char* kDataError = "Data error: Goto Mesh: Delete Mesh, Define Mesh new ";

// The winding of the key: false with the status and message when there is none.
bool find_winding(int key, int& status, std::string& message) {
  if (model::get_numwb() == 0 || key == 0) {
    qsl_fail(1, kNoWindings, status, message);
    return false;
  }
  if (!model::db().wb_table.in_use(key)) {
    qsl_fail(1, kWrongKey, status, message);
    return false;
  }
  return true;
}

void clear_velocity(model::SeFields& f) {
  f.vel_sys = -1;
  f.velo_1 = f.velo_2 = 0.0f;
}

void redraw_windings() {
  model::redraw_pictures();
  model::draw_model();
  model::draw_windings(0);
}

// The conductor words of one superelement for the current density j (A/m^2).
void write_density(int se, float j, bool conductor, int colour) {
  model::change_se(se, [&](model::SeFields& f) {
    f.mcv_typ = 0;
    clear_velocity(f);
    f.conduc = 0.0f;
    f.curd_re = j;
    f.curd_im = 0.0f;
    if (conductor) f.cond_typ = 1;
  });
  model::draw_se_fill(model::kByKey, se, colour, 0);
}

}  // namespace

void lua_def_curr_wdg(int key, float cur_re, float cur_im, int& status, std::string& message) {
  status = 0;
  message.clear();
  if (!find_winding(key, status, message)) return;
  model::WbFields wb = model::read_wb_fields(key);
  std::vector<std::int32_t> subregions, superelements;
  model::get_wb_sr(key, subregions);
  // The current density of every coil side is kept in 4-byte reals: a finite current in many
  // turns over a small area may give one beyond them, and nothing is changed then.
  for (std::int32_t sr : subregions) {
    const model::SrFields f = model::read_sr_fields(sr);
    int owner = sr;
    model::get_sr_se(model::kByKey, owner, superelements);
    const double turns =
        model::coil_side_turns(wb.nturns, f.nturns) * static_cast<double>(f.curdir);
    const std::string fault = model::density_beyond_real4(
        cur_re * turns, cur_im * turns, model::calc_se_list_area(superelements));
    if (!fault.empty())
      return qsl_fail(1, "subregion " + std::to_string(sr) + ": " + fault, status, message);
  }
  wb.cur_re = cur_re;
  wb.cur_im = cur_im;
  model::rewr_wb(key, wb);
  for (std::int32_t sr : subregions) {
    model::SrFields f = model::read_sr_fields(sr);
    int owner = sr;
    model::get_sr_se(model::kByKey, owner, superelements);
    // A coil side fed by its flux or voltage carries what the solution finds for it: the
    // current kept for it gives it no density.
    const float turns =
        model::wdg_current_fed(f.type) ? model::coil_side_turns(wb.nturns, f.nturns) : 0.0f;
    const float at_re = cur_re * turns * static_cast<float>(f.curdir);
    const float at_im = cur_im * turns * static_cast<float>(f.curdir);
    float area = 0.0f, j_re = 0.0f, j_im = 0.0f;
    model::calc_se_int_vp(superelements, at_re, at_im, area, j_re, j_im);
    f.col = wb.col;
    f.area = area;
    f.cur_re = cur_re;
    f.cur_im = cur_im;
    f.volt_re = f.volt_im = 0.0f;
    model::rewr_sr(sr, f);
    for (std::int32_t se : superelements) {
      model::change_se(se, [&](model::SeFields& s) {
        s.col = wb.col;
        s.curd_re = j_re;
        s.curd_im = j_im;
        clear_velocity(s);
      });
    }
  }
  redraw_windings();
}

void lua_def_volt_wdg(int key, float volt_re, float volt_im, int& status, std::string& message) {
  status = 0;
  message.clear();
  if (!find_winding(key, status, message)) return;
  model::WbFields wb = model::read_wb_fields(key);
  // The solution takes the winding's voltage and links each coil side with the turns it
  // carries; the voltage per turn of its coil sides is that over the winding's turns per coil
  // side, the mean of its coil sides' own in a winding of individual turns. A winding whose coil
  // sides carry no turns has no voltage per turn.
  const float turns = model::winding_turns_per_side(key);
  if (turns == 0.0f) return qsl_fail(1, kNoTurns, status, message);
  wb.volt_re = volt_re;
  wb.volt_im = volt_im;
  model::rewr_wb(key, wb);
  std::vector<std::int32_t> subregions, superelements;
  model::get_wb_sr(key, subregions);
  for (std::int32_t sr : subregions) {
    model::change_sr(sr, [&](model::SrFields& f) {
      f.volt_re = volt_re / turns;
      f.volt_im = volt_im / turns;
    });
    int owner = sr;
    model::get_sr_se(model::kByKey, owner, superelements);
    for (std::int32_t se : superelements) model::change_se(se, clear_velocity);
  }
  redraw_windings();
}

void lua_refeed_winding(int key, bool was_current_fed, int& status, std::string& message) {
  status = 0;
  message.clear();
  if (!find_winding(key, status, message)) return;
  std::vector<std::int32_t> subregions, superelements;
  model::get_wb_sr(key, subregions);
  if (subregions.empty()) return;
  const bool current_fed = model::wdg_current_fed(model::read_sr_fields(subregions.front()).type);
  if (current_fed == was_current_fed) return;
  if (current_fed) {
    const model::WbFields wb = model::read_wb_fields(key);
    lua_def_curr_wdg(key, wb.cur_re, wb.cur_im, status, message);
    return;
  }
  for (std::int32_t sr : subregions) {
    int owner = sr;
    model::get_sr_se(model::kByKey, owner, superelements);
    for (std::int32_t se : superelements)
      model::change_se(se, [](model::SeFields& f) { f.curd_re = f.curd_im = 0.0f; });
  }
}

void lua_def_currdens_se(float x, float y, float j, int& status, std::string& message) {
  status = 0;
  message.clear();
  int se = 0, found = 1;
  model::find_se_at_xy(x, y, se, found);
  if (found != 0) {
    int ele = 0;
    model::find_orphan_ele_at_xy(x, y, ele, found);
    return qsl_fail(2, found == 0 ? kDataError : kNoMesh, status, message);
  }
  if (se == 0) return qsl_fail(2, kDataError, status, message);
  write_density(se, j * 1e6f, true, 7);
}

void lua_def_currdens_sr(float x, float y, float j, int& status, std::string& message) {
  status = 0;
  message.clear();
  int sr = 0, found = 1;
  model::find_upkeys_at_xy(x, y, sr, found);
  if (found != 0) return qsl_fail(1, kNoSubregion, status, message);
  if (sr == 0) return qsl_fail(2, kDataError, status, message);
  std::vector<std::int32_t> superelements;
  int owner = sr;
  if (model::get_sr_se(model::kByKey, owner, superelements) <= 0) return;
  if (superelements.front() == 0) return qsl_fail(2, kDataError, status, message);
  for (std::int32_t se : superelements) {
    if (se == 0) break;
    write_density(se, j * 1e6f, false, 8);
  }
}

void lua_def_currdens(float x, float y, float j, int& status, std::string& message) {
  status = 0;
  message.clear();
  int sr = 0, found = 1;
  model::find_upkeys_at_xy(x, y, sr, found);
  if (found != 0) lua_def_currdens_se(x, y, j, status, message);
  else lua_def_currdens_sr(x, y, j, status, message);
}

}  // namespace quelm::qsl
