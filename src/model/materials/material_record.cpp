/*
 * Carries a MatRecord through three steps: fill_defaults loads the remembered values, preset fits
 * them to the type, and apply turns the record into a SeMaterial for def_se_mater or, for magnets,
 * into a PmInput for pm_apply. pm_apply rewrites each superelement and then its elements, with
 * position_magnetisation supplying the kinds that depend on place. On the way, values go back to
 * shared state (material defaults, remanence, the permeability control word), so one definition
 * shapes the next proposal. The magnet functions at the end run the three steps in that order,
 * putting their arguments into the record just before it is applied.
 */
#include "model/materials/material_record.h"

#include <cmath>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "grf/grf_primitives.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"
#include "model/geometry/interp_table.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_state.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/windings/se_current_density.h"
#include "model/materials/se_material.h"
#include "model/draw/model_drawing.h"
#include "model/draw/text_bar.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/se_drawing.h"

namespace quelm::model {

namespace {

constexpr float kDefaultRemanence = 1.15f;  // proposed when no remanence is remembered
constexpr float kWeakMagnet = 0.6f;         // T; weaker magnets are proposed as conductors
constexpr float kWeakMagnetConductivity = 10.0f;
constexpr int kLastColour = 15;
constexpr int kRecordIronColour = 4;
constexpr int kMagnetColour = 1;
constexpr int kConductorColour = 2;
// The marks are stored in the second reluctivity column in place of a reluctivity. They lie above
// 1, where 1/mu_r does not reach as long as mu_r is 1 or more; a mu_r of 1.05 gives 0.952.
constexpr float kMarkAniso = 1.01f;
constexpr float kMarkSinCos = 1.02f;
constexpr float kMarkFunctPolar = 1.021f;
constexpr float kMarkFunctCart = 1.022f;
constexpr float kTinyMagnetisation = 1e-6f;
constexpr float kMetresToMm = 1000.0f;

bool record_sketch_only() { return control().ndchn_with_nodes == 0; }

// An angle in degrees brought into [0, 360).
float degrees_0_360(float deg) {
  // fmod keeps the sign of its input, hence the second step: 750 becomes 30, and -30 stays -30 and
  // then becomes 330.
  deg = std::fmod(deg, 360.0f);
  if (deg < 0.0f) deg += 360.0f;
  return deg;
}

float signed_if(bool negative, float v) { return negative ? -v : v; }

// Sets every field of the record, so the caller need not clear it first. A remembered remanence of
// 0 counts as none and is replaced by 1.15 T.
void fill_defaults(int type, int& calc_mode, MatRecord& rec) {
  const MatDefaults& md = material_state().mat_defaults;
  const int coord = control().coord_system;
  calc_mode = kCalcLinear;
  rec.curve_key = 0;
  rec.br = state().model.magnet->remanence;
  if (rec.br == 0.0f) rec.br = kDefaultRemanence;
  rec.angle = md.angle;
  rec.mu_r = 1.0f;
  if (type == kMatTypeIron) rec.mu_r = iron_mu_r_default();
  // apply writes this control word back, so the permeability of the last magnet is proposed again.
  if (type == kMatTypeMagnet) rec.mu_r = control().ctrl_word_block.real(kWordMagnetPerm);
  rec.cd_re = md.cd_re;
  rec.cd_im = md.cd_im;
  rec.ni_re = md.ni_re;
  rec.ni_im = md.ni_im;
  rec.velo_1 = md.velo_1;
  rec.velo_2 = md.velo_2;
  rec.velo_cosys = md.velo_cosys;
  rec.conductivity = type == kMatTypeMagnet ? md.magnet_conductivity : 0.0f;
  rec.area = 0.0f;
  rec.length = type == kMatTypeIron     ? md.iron_length
               : type == kMatTypeMagnet ? md.magnet_length
                                        : 1.0f;
  if (rec.length == 0.0f) rec.length = 1.0f;
  rec.mag_kind = coord == kCoordPolar ? kMagPolarIso : kMagParallelIso;
  rec.colour_r = static_cast<float>(grf::view().background_colour);
  if (type == kMatTypeMagnet) rec.colour_r = md.magnet_colour;
  if (type == kMatTypeIron) rec.colour_r = md.iron_colour;
  rec.colour = static_cast<int>(rec.colour_r);
  // Comes after the remembered lengths and overrides them: an iron length of 0.95 becomes 1 in
  // this coordinate system.
  if (coord == kCoordRz) rec.length = 1.0f;
  if (type == kMatTypeCurrentDensity) rec.colour_r = static_cast<float>(kConductorColour);
}

// Expects a record already filled by the defaults, because what a type does not name stays as it
// was: the current densities for types 4 and 5, or calc_mode and length for iron. The velocities
// loaded by the defaults are dropped here for each type.
void preset(int type, int& calc_mode, MatRecord& rec) {
  MatDefaults& md = material_state().mat_defaults;
  rec.conductivity = 0.0f;
  rec.velo_1 = 0.0f;
  rec.velo_2 = 0.0f;
  rec.curve_key = 0;
  switch (type) {
    case kMatTypeIron:
      rec.cd_re = rec.cd_im = rec.ni_re = rec.ni_im = 0.0f;
      rec.colour = kRecordIronColour;
      rec.br = 0.0f;
      rec.mu_r = iron_mu_r_default();
      iron_colour() = kRecordIronColour;
      rec.angle = 0.0f;
      break;
    case kMatTypeMagnet: {
      rec.cd_re = rec.cd_im = rec.ni_re = rec.ni_im = 0.0f;
      calc_mode = kCalcLinear;
      iron_colour() = rec.colour;
      const float remanence = state().model.magnet->remanence;
      if (rec.br == 0.0f) rec.br = remanence;
      rec.mu_r = control().ctrl_word_block.real(kWordMagnetPerm);
      rec.colour = kMagnetColour;
      // The remembered remanence decides, not rec.br. With 0.4 T the conductivity becomes 10 S/m
      // and is remembered; with 1.1 T the remembered conductivity is proposed.
      if (std::fabs(remanence) < kWeakMagnet) {
        rec.conductivity = kWeakMagnetConductivity;
        md.magnet_conductivity = kWeakMagnetConductivity;
      } else {
        rec.conductivity = md.magnet_conductivity;
      }
      break;
    }
    case kMatTypeAir:
      rec.mu_r = 1.0f;
      rec.br = 0.0f;
      rec.angle = 0.0f;
      calc_mode = kCalcLinear;
      rec.colour = grf::view().background_colour;
      break;
    case kMatTypeCurrentDensity:
    case kMatTypeAmpereTurns:
      rec.angle = 0.0f;
      rec.mu_r = 1.0f;
      rec.colour = kConductorColour;
      calc_mode = kCalcLinear;
      break;
    default:
      break;
  }
  // Keeps the proposed colour in step with the one just chosen; apply later moves it on by one.
  rec.colour_r = static_cast<float>(rec.colour);
}

int apply(int type, int& calc_mode, MatRecord& rec, std::span<const std::int32_t> keys,
          const MatApply& opt) {
  MatDefaults& md = material_state().mat_defaults;
  md.mag_kind = static_cast<float>(rec.mag_kind);
  if (type == kMatTypeMagnet) {
    state().model.magnet->remanence = rec.br;
    md.magnet_conductivity = rec.conductivity;
  }
  // Steps the colour proposed for the next definition: 4 becomes 5, and 15 wraps to 1. rec.colour
  // is left alone, so this definition keeps its own colour.
  rec.colour_r = rec.colour_r >= static_cast<float>(kLastColour) ? 1.0f : rec.colour_r + 1.0f;
  if (rec.length == 0.0f) rec.length = 1.0f;
  // A linear mode drops a curve key the caller may have left in the record; both writers below
  // then store 0.
  if (calc_mode == kCalcLinear) rec.curve_key = 0;

  int vel_sys = -1;
  // Reset on each call, so the flag tells of this definition only.
  material_state().mat_velo_flag = 0;
  if (rec.velo_1 != 0.0f || rec.velo_2 != 0.0f) {
    material_state().mat_velo_flag = 1;
    // The coordinate system counts only with a velocity: velo_cosys 2 gives polar, 1 or 0
    // Cartesian, and vel_sys stays -1 when both components are 0.
    vel_sys = rec.velo_cosys > 1.0f ? kCoordPolar : kCoordCartesian;
  }

  SeMaterial m;
  m.curve_key = rec.curve_key;
  m.mu_r = rec.mu_r;
  m.extra = rec.angle;
  m.conduc = rec.conductivity;
  m.velo_1 = rec.velo_1;
  m.velo_2 = rec.velo_2;
  m.vel_sys = vel_sys;
  m.rlength = rec.length;
  m.colour = rec.colour;
  m.kind = calc_mode;

  int status = 0;
  switch (type) {
    case kMatTypeIron:
      // A nonlinear region makes the model nonlinear; a linear one does not undo that.
      if (calc_mode == kCalcNonlinear || calc_mode == kCalcOriented) {
        control().nonlin_flag = 1;
      }
      iron_colour() = rec.colour;
      status = def_se_mater(m, keys);
      break;
    case kMatTypeMagnet: {
      PmInput pm;
      // For these three kinds br and angle are not magnitude and direction, so they pass through
      // unchanged; with sin/cos an angle of 2 means two pole pairs. Other kinds are split here:
      // 1.2 T at 30 degrees gives d = 1.039 and e = 0.6.
      const bool by_components = rec.mag_kind == kMagSinCos || rec.mag_kind == kMagFunctPolar ||
                                 rec.mag_kind == kMagFunctCart;
      if (by_components) {
        pm.d = rec.br;
        pm.e = rec.angle;
      } else {
        const float a = deg_to_rad(rec.angle);
        pm.d = rec.br * std::cos(a);
        pm.e = rec.br * std::sin(a);
      }
      // Replaces the conductivity remembered at the top of apply. A weak magnet makes 10 S/m the
      // next proposal, while this magnet still gets rec.conductivity through pm.
      md.magnet_conductivity = std::sqrt(pm.d * pm.d + pm.e * pm.e) < kWeakMagnet
                                   ? kWeakMagnetConductivity
                                   : rec.conductivity;
      control().ctrl_word_block.set_real(kWordMagnetPerm, rec.mu_r);
      state().model.magnet->remanence = rec.br;
      pm.mu_r = rec.mu_r;
      pm.conductivity = rec.conductivity;
      pm.kind = rec.mag_kind;
      pm.length = rec.length;
      pm.colour = rec.colour;
      pm.curve_key = rec.curve_key;
      pm.velo_1 = rec.velo_1;
      pm.velo_2 = rec.velo_2;
      pm.vel_sys = vel_sys;
      status = pm_apply(pm, keys, opt);
      break;
    }
    case kMatTypeAir:
      // Starts again from an empty SeMaterial, so no conductivity, velocity or angle from the
      // record reaches air.
      m = SeMaterial{};
      m.rlength = 1.0f;
      m.colour = rec.colour;
      status = def_se_mater(m, keys);
      break;
    case kMatTypeAmpereTurns:
    case kMatTypeReplace:
      // Types 5 and 6 are given as ampere-turns, which become a density before joining type 4: 500
      // A on 1e-4 m^2 gives 5e6 A/m^2. The call also fills rec.area.
      calc_se_int_vp(keys, rec.ni_re, rec.ni_im, rec.area, rec.cd_re, rec.cd_im);
      if (type == kMatTypeAmpereTurns) rec.conductivity = 0.0f;
      [[fallthrough]];
    case kMatTypeCurrentDensity:
      if (type == kMatTypeCurrentDensity) rec.conductivity = 0.0f;
      // m took its conductivity before the resets above, so it must be copied again. Type 6 alone
      // keeps the record's value; types 4 and 5 get 0.
      m.conduc = rec.conductivity;
      m.vel_sys = -1;
      m.curd_re = rec.cd_re;
      m.curd_im = rec.cd_im;
      status = def_se_mater(m, keys);
      break;
    default:
      break;
  }
  // Types 1 to 4 get area and ampere-turns here; types 5 and 6 have them already. Magnets and air
  // pass a density of 0 and so end with 0 ampere-turns. For type 4, 2e6 A/m^2 on 1e-4 m^2 gives
  // 200 A.
  if (type >= kMatTypeIron && type <= kMatTypeCurrentDensity) {
    const bool with_current = type == kMatTypeIron || type == kMatTypeCurrentDensity;
    calc_se_area_ni(keys, rec.ni_re, rec.ni_im, rec.area, with_current ? rec.cd_re : 0.0f,
                    with_current ? rec.cd_im : 0.0f);
  }
  return status;
}

// The magnetisation of one element by the magnet kinds that depend on its position.
void position_magnetisation(int ele, const PmInput& pm, const MatApply& opt, float mean_x,
                            float mean_y, float& m1, float& m2, float& nu_2) {
  // Kinds other than 7, 8 and 9 leave m1, m2 and nu_2 as passed, so pm_apply can call this for
  // each element without asking the kind.
  int type;
  float cx, cy;
  get_ele_centre(ele, type, cx, cy);
  const MagnetTables empty;
  const MagnetTables& t = opt.tables != nullptr ? *opt.tables : empty;
  // The abscissa is read as degrees by kind 8 and as millimetres by kind 9, so a table fits only
  // the kind it was made for. The radius column is in millimetres for both.
  auto d_at = [&](float a) { return interp_table(t.abscissa, t.d_funct, a); };
  auto q_at = [&](float a) { return interp_table(t.abscissa, t.q_funct, a); };
  auto r_at = [&](float a) { return interp_table(t.radius, t.magnitude, a); };

  if (pm.kind == kMagSinCos) {
    // The pole pairs are the rounded size of e, with 0.1 added first: 2.0 gives 2 and 2.45 gives
    // 3. The sign of e is used only below, to turn the tangential part.
    const int p = static_cast<int>(std::lround(std::fabs(pm.e) + 0.1f));
    state().base.machine->num_pol_pair = p;
    float r, phi;
    cart_to_pol(cx, cy, r, phi);
    // With p = 2 the magnetisation is purely radial at 45 degrees (sin 90 = 1) and purely
    // tangential at 0.
    float radial = pm.d * std::sin(static_cast<float>(p) * phi);
    float tangential = (pm.e < 0.0f ? -1.0f : 1.0f) * pm.d * std::cos(static_cast<float>(p) * phi);
    // Changes the pair in place for this element, so m1 and m2 may be taken only after the call.
    get_ele_radial_dir(ele, 2, radial, tangential);
    m1 = radial;
    m2 = tangential;
    nu_2 = kMarkSinCos;
  } else if (pm.kind == kMagFunctPolar) {
    float r, phi;
    cart_to_pol(cx, cy, r, phi);
    const float phi_deg = degrees_0_360(rad_to_deg(phi));
    const float e = degrees_0_360(pm.e);
    // Takes the shorter way round from element to magnet axis. With the axis at 10 and the element
    // at 350 degrees the difference is -340 and becomes 20; without this the tables would be read
    // at 340.
    float dphi = e - phi_deg;
    if (dphi > kHalfTurnDegF) dphi -= 360.0f;
    if (dphi < -kHalfTurnDegF) dphi += 360.0f;
    const float f_r = r_at(r * kMetresToMm);
    float radial = d_at(std::fabs(dphi)) * pm.d * f_r;
    // The tables hold one side of the axis. The d part is the same on both sides, while the q part
    // changes sign across it.
    float tangential = signed_if(dphi <= 0.0f, q_at(std::fabs(dphi)) * pm.d * f_r);
    get_ele_radial_dir(ele, 2, radial, tangential);
    m1 = radial;
    m2 = tangential;
    nu_2 = kMarkFunctPolar;
  } else if (pm.kind == kMagFunctCart) {
    const float e = degrees_0_360(pm.e);
    nu_2 = kMarkFunctCart;
    // The angle only picks the nearest axis and its sense: 80 and 90 degrees give the same result,
    // and 270 reverses the d part. The limits 45, 135, 225 and 315 count as vertical.
    if ((e >= 45.0f && e <= 135.0f) || (e >= 225.0f && e <= 315.0f)) {  // d-axis vertical
      // Distance from the superelement's mean x, positive to the left of it. It reads the d and q
      // tables, while the height cy reads the radius table.
      const float dx = mean_x - cx;
      const float f_r = r_at(cy * kMetresToMm);
      const float a = std::fabs(dx) * kMetresToMm;
      m2 = signed_if(e >= 225.0f && e <= 315.0f, d_at(a) * pm.d * f_r);
      m1 = signed_if(dx <= 0.0f, q_at(a) * pm.d * f_r);
    } else {  // d-axis horizontal
      // The same with the axes exchanged: distance is taken in y, cx reads the radius table, and
      // the d part goes to m1.
      const float dy = mean_y - cy;
      const float f_r = r_at(cx * kMetresToMm);
      const float a = std::fabs(dy) * kMetresToMm;
      m1 = signed_if(e >= 135.0f && e <= 225.0f, d_at(a) * pm.d * f_r);
      m2 = signed_if(dy <= 0.0f, q_at(a) * pm.d * f_r);
    }
  }
}

}  // namespace

// Modes 0 and 1 return before keys and apply_opt are used, so they may be called with an empty
// list.
int def_mat_data(int mode, int type, int& calc_mode, MatRecord& rec,
                 std::span<const std::int32_t> keys, const MatApply& apply_opt) {
  if (mode == kMatDefaults) {
    fill_defaults(type, calc_mode, rec);
    return 0;
  }
  if (mode == kMatPreset) {
    preset(type, calc_mode, rec);
    return 0;
  }
  if (type != kMatTypeAir && !(rec.mu_r > 0.0f)) {  // air always gets 1
    write_mess(kBadPermeability);
    return 1;
  }
  return apply(type, calc_mode, rec, keys, apply_opt);
}

int pm_apply(const PmInput& pm, std::span<const std::int32_t> keys, const MatApply& opt) {
  // Tested again because pm_apply can be called directly. A positive mu_r also matters for the
  // sign of nu_1, which carries a meaning below.
  if (!(pm.mu_r > 0.0f)) {
    write_mess(kBadPermeability);
    return 1;
  }
  const float nu = 1.0f / pm.mu_r;
  const float magnitude = std::sqrt(pm.d * pm.d + pm.e * pm.e);
  std::vector<std::int32_t> elements;
  for (std::int32_t k : keys) {
    int se = k;
    SeFields f;
    read_se(kByKey, se, f);
    // An unused key is skipped and the rest go on, unlike set_soft_iron, which stops there.
    if (se == 0) continue;
    // Stands before the first write, so the refusing superelement and its elements stay as they
    // were.
    if (f.cond_typ != 0) {
      int answer = 1;
      model::message_n_unless_script(kWindingsHere, 4, answer);
      model::show_message_gr(23, 1, -60, std::string(60, ' '));
      return kStatusWindingRegion;
    }
    if (opt.length_only != 0) {
      f.rlength = pm.length;
      f.col = pm.colour;
      rewr_se(se, f);
      model::draw_se_hatch(se);
      model::draw_ele_vectors(se);
      // Skips the element loop: magnetisation, reluctivities, curve key and conductivity are kept.
      continue;
    }
    f.mcv_typ = pm.curve_key;
    f.vel_sys = pm.vel_sys;
    f.velo_1 = pm.velo_1;
    f.velo_2 = pm.velo_2;
    f.conduc = pm.conductivity;
    // Clears the current density, which would otherwise remain from an earlier conductor material.
    f.curd_re = 0.0f;
    f.curd_im = 0.0f;
    f.col = pm.colour;
    f.rlength = pm.length;
    rewr_se(se, f);
    redraw_se_material(se, pm.colour);

    // The list is fetched anew for each superelement, and so is the mean, so a magnet made of
    // several superelements has one axis in each for kind 9.
    get_se_ele(kByKey, se, elements);
    float mean_x = 0.0f, mean_y = 0.0f;
    for (std::int32_t e : elements) {
      int type;
      float cx, cy;
      get_ele_centre(e, type, cx, cy);
      mean_x += cx;
      mean_y += cy;
    }
    // The plain average of the element centres, not weighted by area: centres at 0, 1 and 5 mm
    // give 2 mm. The test avoids a division by 0.
    if (!elements.empty()) {
      mean_x /= static_cast<float>(elements.size());
      mean_y /= static_cast<float>(elements.size());
    }

    for (std::int32_t e : elements) {
      int ek = e, type, sekey;
      float r1, r2, old_1, old_2;
      // type and sekey are read to be handed back unchanged to rewr_ele; old_1 and old_2 are the
      // magnetisation before this call.
      read_ele_sign(kByKey, ek, type, sekey, r1, r2, old_1, old_2);
      float nu_1 = nu, nu_2 = nu;
      float m1 = pm.d, m2 = pm.e;
      if (pm.kind == kMagPolarAniso || pm.kind == kMagPolarIso) {
        get_ele_radial_dir(ek, 2, m1, m2);
        // The minus sign marks polar magnets: a mu_r of 1.05 is stored as -0.952, so code using
        // this column as a reluctivity must take its size.
        nu_1 = -nu;
      }
      if (pm.kind == kMagParallelAniso || pm.kind == kMagPolarAniso) nu_2 = kMarkAniso;
      const float old = std::sqrt(old_1 * old_1 + old_2 * old_2);
      // Turns the old vector's length into the new magnitude: (0.6, 0.8) with 1.2 T becomes (0.72,
      // 0.96). An element with practically no magnetisation has no direction to keep and gets the
      // values from above, which also avoids dividing by 0.
      if (opt.keep_direction != 0 && old > kTinyMagnetisation) {
        m1 = old_1 * magnitude / old;
        m2 = old_2 * magnitude / old;
      } else if (opt.keep_direction == 0 && opt.factor != 1.0f) {
        m1 = old_1 * opt.factor;
        m2 = old_2 * opt.factor;
        model::draw_ele_fill_se(model::kByKey, ek);
      }
      // Must come last: for kinds 7 to 9 it replaces whatever the branches above chose, as well as
      // nu_2.
      position_magnetisation(ek, pm, opt, mean_x, mean_y, m1, m2, nu_2);
      rewr_ele(ek, type, sekey, nu_1, nu_2, m1, m2);
    }
    model::draw_ele_vectors(se);
  }
  grf::g_flush();
  return 0;
}

void calc_se_area_ni(std::span<const std::int32_t> keys, float& ni_re, float& ni_im, float& area,
                     float cd_re, float cd_im) {
  area = 0.0f;
  // An empty list gives area 0 but leaves ni_re and ni_im as the caller passed them.
  if (keys.empty()) return;
  area = calc_se_list_area(keys);
  ni_re = cd_re * area;
  ni_im = area * cd_im;
}

namespace {

// A record for one magnet: the defaults and the preset of a magnet.
MatRecord fresh_magnet(int& calc_mode) {
  // The order matters, since preset builds on the values loaded by the defaults. Both modes return
  // 0, so the result is not looked at.
  MatRecord rec;
  def_mat_data(kMatDefaults, kMatTypeMagnet, calc_mode, rec, {});
  def_mat_data(kMatPreset, kMatTypeMagnet, calc_mode, rec, {});
  calc_mode = kCalcLinear;
  return rec;
}

void fill_magnet(MatRecord& rec, int colour, float br, float mu_r, float angle, float length,
                 float conductivity, int kind) {
  rec.br = br;
  rec.mu_r = mu_r;
  rec.angle = angle;
  rec.length = length;
  rec.colour = colour;
  rec.mag_kind = kind;
  if (conductivity >= 0.0f) rec.conductivity = conductivity;
}

}  // namespace

void def_magnet_at(float x, float y, int colour, float br, float mu_r, float angle, float length,
                   float orientation) {
  if (record_sketch_only()) return;
  int calc_mode = kCalcLinear;
  MatRecord rec = fresh_magnet(calc_mode);
  int se = 0, status = 1;
  find_se_at_xy(x, y, se, status);
  if (se == 0) return;
  // Adding 4 maps the orientation to a magnetisation kind: 1 gives 5 (parallel) and 2 gives 6
  // (polar), with the sign ignored. The conductivity of -1 keeps the preset one.
  fill_magnet(rec, colour, br, mu_r, angle, length, -1.0f,
              static_cast<int>(std::fabs(orientation)) + 4);
  const std::int32_t keys[] = {se};
  def_mat_data(kMatApply, kMatTypeMagnet, calc_mode, rec, keys);
}

void lua_def_mat_pm(float x, float y, int colour, float br, float mu_r, float angle,
                    float conductivity, float length, float kind) {
  if (record_sketch_only()) return;
  int calc_mode = kCalcLinear;
  MatRecord rec = fresh_magnet(calc_mode);
  std::vector<std::int32_t> keys;
  // As an input, 0 allows the whole subregion to be taken, so this magnet may cover several
  // superelements where def_magnet_at sets one.
  int mode = kPickWinding, status = 0;
  get_se_at_pos(x, y, 0, mode, keys, status);
  if (status != 0 || keys.empty()) return;
  // Kind 1 gives 5, 2 gives 6 and 3 gives 7, the sin/cos magnet whose angle holds the pole pairs.
  fill_magnet(rec, colour, br, mu_r, angle, length, conductivity, static_cast<int>(kind) + 4);
  def_mat_data(kMatApply, kMatTypeMagnet, calc_mode, rec, keys);
}

int lua_def_mat_pm_brfunc(float x, float y, int colour, float br, float mu_r, float angle,
                          float conductivity, float length, std::string_view file_name,
                          std::string& message) {
  message.clear();
  if (record_sketch_only()) return 0;
  int calc_mode = kCalcLinear;
  MatRecord rec = fresh_magnet(calc_mode);
  int se = 0, status = 1;
  find_se_at_xy(x, y, se, status);
  if (se == 0) return 0;
  MagnetTables tables;
  // Read before anything is applied, so a file that fails leaves the superelement untouched.
  status = open_list_magn_file(file_name, tables, message);
  if (status != 0) return status;
  fill_magnet(rec, colour, br, mu_r, angle, length, conductivity, kMagFunctPolar);
  const std::int32_t keys[] = {se};
  MatApply opt;
  // opt only points to the tables, so they must live until def_mat_data returns.
  opt.tables = &tables;
  status = def_mat_data(kMatApply, kMatTypeMagnet, calc_mode, rec, keys, opt);
  // Gives the script a text for the two failures def_mat_data can report; on success the message
  // stays as the file reading left it.
  if (status == kStatusWindingRegion) message = std::string(kWindingsHere);
  if (status == 1) message = std::string(kBadPermeability);
  return status;
}

}  // namespace quelm::model
