/*
 * Gives superelements a material and carries it down to their elements. def_se_mater checks the
 * permeability and the key list before it writes anything, then for each superelement changes the
 * record, redraws the region and rewrites the elements. Element records are written whole, so the
 * present values are read first and those that should stay are passed back.
 */
#include "model/materials/se_material.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/messages.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/materials/material_state.h"
#include "model/draw/model_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"

namespace quelm::model {

namespace {

constexpr int kMaterialLineWidth = 17600;
constexpr int kMaterialOutline = 6;
constexpr float kNoCurrent = 1e-15f;
constexpr int kMessageRow = 23;
constexpr int kMessageWidth = 60;

}  // namespace

void redraw_se_material(int se, int colour) {
  grf::GrfState& g = grf::grf_state();
  grf::g_lwidth(kMaterialLineWidth);
  // The outline colour is shared graphics state and is put back after the fill; the line width is
  // not saved but set to 0.
  const int saved = g.outline_colour;
  g.outline_colour = kMaterialOutline;
  model::draw_se_fill(model::kByKey, se, colour, 0);
  grf::g_lwidth(0);
  g.outline_colour = saved;
}

void set_se_reluctivity(int se, float nu_1, float nu_2) {
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(kByKey, key, elements);
  for (std::int32_t e : elements) {
    int k = e, type, sekey;
    float r1, r2, m1, m2;
    read_ele_sign(kByKey, k, type, sekey, r1, r2, m1, m2);
    rewr_ele(k, type, sekey, nu_1, nu_2, m1, m2);
  }
}

int def_se_mater(const SeMaterial& m, std::span<const std::int32_t> keys) {
  // The negated test also refuses a NaN, and it keeps the division by mu_r below from meeting 0.
  if (!(m.mu_r > 0.0f)) {
    write_mess(kBadPermeability);
    return 1;
  }
  const bool current = std::fabs(m.curd_re) > kNoCurrent || std::fabs(m.curd_im) > kNoCurrent;
  // The list ends at a key of 0 or not in use; a winding region in it that would get a current
  // refuses the whole list, so that either every superelement gets the material or none.
  std::size_t count = 0;
  for (; count < keys.size(); ++count) {
    int se = keys[count];
    SeFields f;
    if (se == 0) break;
    read_se(kByKey, se, f);
    // read_se sets the key to 0 when it is not in use. Later keys are then ignored: 5, 7, 0, 9
    // gives a count of 2 and leaves 9 untouched.
    if (se == 0) break;
    if (f.cond_typ != 0 && current) {
      int answer = 1;
      model::message_n_unless_script(kWindingsHere, 4, answer);
      model::show_message_gr(kMessageRow, 1, -kMessageWidth, std::string(kMessageWidth, ' '));
      return kStatusWindingRegion;
    }
  }
  // Elements store reluctivity, the inverse of permeability: a mu_r of 1000 becomes 0.001, the
  // same in both directions.
  const float nu = 1.0f / m.mu_r;
  std::vector<std::int32_t> elements;
  for (std::int32_t k : keys.first(count)) {
    int se = k;
    material_state().loss_freq_factor = 1.0f;
    change_se(se, [&](SeFields& f) {
      f.col = m.colour;
      f.mcv_typ = m.curve_key;
      f.vel_sys = m.vel_sys;
      f.velo_1 = m.velo_1;
      f.velo_2 = m.velo_2;
      f.conduc = m.conduc;
      f.rlength = m.rlength;
      f.curd_re = m.curd_re;
      f.curd_im = m.curd_im;
    });

    redraw_se_material(se, m.colour);
    if (current) model::draw_se_magn(se, m.curd_re, m.colour);

    get_se_ele(kByKey, se, elements);
    for (std::int32_t e : elements) {
      int ek = e, type, sekey;
      float r1, r2, m1, m2;
      read_ele_sign(kByKey, ek, type, sekey, r1, r2, m1, m2);
      // A material with mu_r below 1 keeps the magnetisation its elements already have; from 1
      // upwards it is cleared.
      if (m.mu_r >= 1.0f) {
        m1 = 0.0f;
        m2 = 0.0f;
      }
      // Must follow the clearing above, which would otherwise wipe the extra value for materials
      // with mu_r of 1 or more.
      if (m.kind >= kMatOriented) m2 = m.extra;
      rewr_ele(ek, type, sekey, nu, nu, m1, m2);
    }
  }
  return 0;
}

}  // namespace quelm::model
