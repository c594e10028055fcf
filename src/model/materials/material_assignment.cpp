/*
 * Turns a key or a point into a list of superelements and writes colour, curve key, one further
 * word and the reluctivity 1/mu_r to them. Setters by key go through set_by_key, those by point
 * through set_at_point, which picks first. Both test sketch mode, then permeability, then the
 * target, and only then mark the model nonlinear and enter the common loop of set_soft_iron.
 * def_cdens_at goes its own way: it picks one superelement, turns the current into a density and
 * hands a whole SeMaterial to def_se_mater.
 */
#include "model/materials/material_assignment.h"

#include <span>

#include "base/messages.h"
#include "base/control_state.h"
#include "model/db/field_routines.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/windings/se_current_density.h"
#include "model/materials/se_material.h"
#include "model/draw/winding_drawing.h"

namespace quelm::model {

namespace {

bool sketch_only() { return control().ndchn_with_nodes == 0; }

// Returns true when refused. Callers must ask before set_soft_iron, which divides by mu_r.
bool refuse_permeability(float mu_r) {
  if (mu_r > 0.0f) return false;
  write_mess(kBadPermeability);
  return true;
}

// A curve key of 1 or more: the model needs the nonlinear solution.
void mark_nonlinear(int curve_key) {
  // A linear key returns without clearing the flag, since other superelements may still carry
  // curves.
  if (curve_key < 1) return;
  control().nonlin_flag = 1;
  field_routines().need_nonlinear();
}

// The fourth word a setter writes besides colour and curve key.
enum class Word { Length, Conductivity, None };

// What a setter does with the colour it is given.
enum class Colour { Always, KeepNegative };

// Writes colour, curve key and the word into each listed superelement, redraws it and gives
// its elements 1/mu_r; stops silently at a key not in use.
void set_soft_iron(std::span<const std::int32_t> keys, int colour, Colour rule, int curve_key,
                   float mu_r, Word word, float value) {
  const float nu = 1.0f / mu_r;
  for (std::int32_t k : keys) {
    // read_se works on a copy and leaves 0 in it for a key not in use; the keys after that one are
    // then not written either.
    int se = k;
    SeFields f;
    read_se(kByKey, se, f);
    if (se == 0) return;
    // With KeepNegative and colour -1, f.col stays as read, and the redraw below uses that same
    // colour.
    if (colour >= 0 || rule == Colour::Always) f.col = colour;
    f.mcv_typ = curve_key;
    if (word == Word::Length) f.rlength = value;
    if (word == Word::Conductivity) f.conduc = value;
    // The whole record goes back, so fields not set here keep the values read above.
    rewr_se(se, f);
    redraw_se_material(se, f.col);
    set_se_reluctivity(se, nu, nu);
  }
}

void set_by_key(int key, int colour, int curve_key, float mu_r, Word word, float value) {
  if (sketch_only() || refuse_permeability(mu_r)) return;
  if (key == 0) {
    write_mess(kNoSeDefined);
    return;
  }
  mark_nonlinear(curve_key);
  const std::int32_t keys[] = {key};
  set_soft_iron(keys, colour, Colour::Always, curve_key, mu_r, word, value);
}

void set_at_point(float x, float y, int colour, Colour rule, int curve_key, float mu_r, Word word,
                  float value) {
  if (sketch_only() || refuse_permeability(mu_r)) return;
  std::vector<std::int32_t> keys;
  // A mode of 0 or above lets the pick widen from the element's superelement to its whole
  // subregion.
  int mode = kPickSubregion, status = 0;
  get_se_at_pos(x, y, 0, mode, keys, status);
  if (keys.empty()) {
    write_mess(kNoSeAtPointer);
    return;
  }
  mark_nonlinear(curve_key);
  set_soft_iron(keys, colour, rule, curve_key, mu_r, word, value);
}

}  // namespace

void get_se_at_pos(float x, float y, int pick_code, int& pick_mode, std::vector<std::int32_t>& keys,
                   int& status) {
  // Cleared first, so each early return leaves an empty list, even when the caller reuses its
  // vector.
  keys.clear();
  status = 0;
  if (pick_code == kPickCodeEnd) return;
  int ele = 0, found = 1;
  find_ele_at_xy(x, y, ele, found);
  if (ele == 0) {
    status = 1;
    model::message_n_unless_script(kNoMeshAtPointer, 4, status);
    // status was also handed to the message, so it is set again to make sure the caller sees 1.
    status = 1;
    return;
  }
  int se = 0, sr = 0, wb = 0;
  get_upkeys_ele(kByKey, ele, se, sr, wb);
  // The winding test comes first: an element with both a winding and a subregion gives one
  // superelement. With mode -1 both tests fail and the own superelement is taken. pick_mode is
  // overwritten with the result, so set it anew before each call.
  if (wb > 0 && pick_mode >= 0) {
    keys.push_back(se);
    pick_mode = kPickWinding;
    return;
  }
  if (sr > 0 && pick_mode >= 0) {
    pick_mode = kPickSubregion;
    get_sr_se(kByKey, sr, keys);
    if (keys.size() > static_cast<std::size_t>(kMaxSuperelements)) keys.resize(kMaxSuperelements);
    if (keys.empty()) {
      status = 1;
      model::message_n_unless_script(kMeshDataError, 4, status);
      status = 1;
    }
    return;
  }
  keys.push_back(se);
  pick_mode = kPickOwn;
}

void def_mat_se(int key, int colour, int curve_key, float mu_r, float rlength) {
  set_by_key(key, colour, curve_key, mu_r, Word::Length, rlength);
}

void def_mat_se_short(int key, int colour, int curve_key, float mu_r) {
  // Word::None means the 0.0f is not written and rlength stays as read.
  set_by_key(key, colour, curve_key, mu_r, Word::None, 0.0f);
}

void lua_def_mat_fm(float x, float y, int colour, int curve_key, float mu_r, float rlength) {
  set_at_point(x, y, colour, Colour::KeepNegative, curve_key, mu_r, Word::Length, rlength);
}

void def_mat_fm_full(float x, float y, int colour, int curve_key, float mu_r) {
  lua_def_mat_fm(x, y, colour, curve_key, mu_r, 1.0f);
}

void set_se_mat_at(float x, float y, int colour, int curve_key, float mu_r, float conductivity) {
  set_at_point(x, y, colour, Colour::Always, curve_key, mu_r, Word::Conductivity, conductivity);
}

void def_cdens_at(float x, float y, float current, int colour) {
  if (sketch_only()) return;
  std::vector<std::int32_t> keys;
  int mode = kPickOwnOnly, status = 0;
  get_se_at_pos(x, y, 0, mode, keys, status);
  if (status != 0 || keys.empty()) return;
  float area = 0.0f, j_re = 0.0f, j_im = 0.0f;
  // Spreads the current over the picked area: 100 A on 1e-4 m^2 gives 1e6 A/m^2.
  calc_se_int_vp(keys, current, 0.0f, area, j_re, j_im);
  SeMaterial m;
  m.curve_key = 0;
  m.mu_r = 1.0f;
  m.curd_re = j_re;
  m.curd_im = 0.0f;
  m.vel_sys = -1;
  m.rlength = 1.0f;
  m.colour = colour;
  m.kind = kMatLinear;
  def_se_mater(m, keys);
}

}  // namespace quelm::model
