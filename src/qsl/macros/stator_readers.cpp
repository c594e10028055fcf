// The stator readers: STATOR_3 (and STA/ROT_3), STATOR_1, STATOR_KS1..3 and STATOR_BG of the
// general slot generator; STATOR_4, Stator_OFRUN (and Stator_S41) and STATOR_2 of the layered
// slot generator; STATOR_SR, the switched-reluctance stator.
#include <cmath>
#include <string_view>

#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/slot_generators.h"
#include "model/templates/stator_s41_template.h"
#include "model/templates/stator_slot_templates.h"
#include "model/templates/stator_sr_template.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/templates/wrapper_templates.h"
#include "model/windings/winding_tables.h"
#include "calc/solver/solver_control.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl {

namespace stator_readers {

using K = ReadKind;
using P = Place;

// The rows shared by most stator readers: counts, reference angle and the iron's curve file.
#define COUNT_ROWS                                              \
  {"m.tot_num_sl", K::Integer, P::Ipar, 1},                     \
      {"m.num_sl_gen", K::Integer, P::Ipar, 2}, {"m.zeroangl", K::Real, P::Gpar, 3}

#define CURVE_ROW {"m.mcvkey_yoke", K::Text, P::Curve1}

constexpr float kPi = 3.1415927f;

// Relative iron length of the part built: to the stator when the yoke diameter is the larger
// (an outer stator), else to the rotor.
void set_rel_lengths(float yoke_diam, float inside_diam, float rlength) {
  model::TemplateState& t = *state().model.templates;
  const float r = rlength / 100.0f;
  if (yoke_diam > inside_diam) {
    t.rel_length_stator = r;
    t.rel_length_rotor = 1.0f;
  } else {
    t.rel_length_stator = 1.0f;
    t.rel_length_rotor = r;
  }
}

void record_history_now(const ReadValues&, ReaderCall& c) {
  model::save_cad_param_history(c.group, c.entry, c.par, c.gpar, c.ipar);
}

// --- STATOR_3 --------------------------------------------------------------------------------


void delta_angle(const ReadValues& v, ReaderCall&) {
  model::TplGeomState& tpl = model::ndchn_state().tpl;
  tpl.airgap_angle_step =
      airgap_delta_angle(v.of("m.delta_angle_ndchn"), v.of("m.inside_diam"), v.of("m.airgap"));
  tpl.airgap_step_asked = tpl.airgap_angle_step != 0.0f;
}

std::string_view stator_3_check(const ReadValues& v) {
  const float h = v.of("m.slot_height"), da = v.of("m.yoke_diam"), di = v.of("m.inside_diam");
  if (h <= 0.0f) return " height slot  = 0 ";
  if (h >= std::fabs(da - di) / 2.0f) return " height slot greater ABS(RA - RI)/2 ";
  if (v.of("m.wedge_width2") == 0.0f && v.of("m.wedge_width1") == 0.0f &&
      v.of("m.tooth_width") == 0.0f && v.of("m.slot_r1") == 0.0f)
    return "wedge_width1 = 0, wedge_width2 = 0, TWI = 0, slot_r1 = 0";
  if (di == 0.0f || da == 0.0f) return "RA = 0, RI = 0";
  if (v.of("m.tot_num_sl") == 0.0f || v.of("m.num_sl_gen") == 0.0f)
    return " tot_num_sl= 0,  num_sl_gen = 0";
  return {};
}

void stator_3_lengths(const ReadValues& v, ReaderCall&) {
  set_rel_lengths(v.of("m.yoke_diam"), v.of("m.inside_diam"), v.of("m.rlength"));
}

constexpr TemplateReader kStator3Reader{
    .record = "STATOR_3", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron, .save_after_curve = true,
    .check = stator_3_check, .prepare = delta_angle, .before_template = stator_3_lengths};

// --- STATOR_1 --------------------------------------------------------------------------------

constexpr VarRead kStator1[] = {
    {"m.inside_rad", K::Real, P::Par, 1}, {"m.tip_rh2", K::Real, P::Par, 2},
    {"m.tip_rh1", K::Real, P::Par, 3},    {"m.slot_rf2", K::Real, P::Par, 4},
    {"m.slot_rf1", K::Real, P::Par, 5},   {"m.yoke_rad2", K::Real, P::Par, 6},
    {"m.yoke_rad", K::Real, P::Par, 7},   {"m.slot_width", K::Real, P::Par, 8},
    {"m.tooth_width", K::Real, P::Par, 9}, {"m.airgap", K::Real, P::Par, 10},
    COUNT_ROWS,
    CURVE_ROW,
};

// A failed STATOR_1 is reported as a failure with its own text.
void stator_1_result(const ReadValues&, ReaderCall& c) {
  if (c.status != 0) c.fail("error in STATOR_1");
}

constexpr TemplateReader kStator1Reader{
    .history_name = "STATOR_1", .group = 1, .entry = 1, .slot = 1, .reads = kStator1,
    .value_planes = 15, .curves = CurveLookup::Iron, .before_template = record_history_now,
    .routine = model::nodechain_stator_1, .after_template = stator_1_result};

// --- STATOR_KS1, STATOR_KS2, STATOR_KS3, Stator_OFRUN ------------------------------------------

std::string_view ks_check(const ReadValues& v) {
  const float h = v.of("m.slot_height"), da = v.of("m.yoke_diam"), di = v.of("m.inside_diam");
  if (h <= 0.0f) return " height slot  = 0 ";
  if (h >= std::fabs(da - di) / 2.0f) return " height slot greater ABS(yoke_diam - inside_diam)/2 ";
  if (di == 0.0f || da == 0.0f) return "yoke_diam = 0, inside_diam = 0";
  if (v.of("m.tot_num_sl") == 0.0f || v.of("m.num_sl_gen") == 0.0f)
    return " tot_num_sl= 0,  num_sl_gen = 0";
  return {};
}

constexpr VarRead kStatorKs1[] = {
    {"m.yoke_diam", K::Real, P::Par, 1},     {"m.inside_diam", K::Real, P::Par, 2},
    {"m.slot_angle", K::Real, P::Par, 3},    {"m.slot_height", K::Real, P::Par, 4},
    {"m.slot_topwidth", K::Real, P::Par, 5}, {"m.slot_bk", K::Real, P::Par, 6},
    {"m.slot_width", K::Real, P::Par, 7},    {"m.slot_h1", K::Real, P::Par, 8},
    {"m.slot_h2", K::Real, P::Par, 9},       {"m.slot_r1", K::Real, P::Par, 10},
    {"m.slot_r2", K::Real, P::Par, 11},      {"m.nodedist", K::Real, P::Par, 12},
    {"m.tooth_width", K::Real, P::Par, 13},  {"m.middle_line", K::Real, P::Par, 14},
    {"m.airgap", K::Real, P::Par, 15},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr VarRead kStatorKs2[] = {
    {"m.yoke_diam", K::Real, P::Par, 1},     {"m.inside_diam", K::Real, P::Par, 2},
    {"m.slot_angle", K::Real, P::Par, 3},    {"m.slot_height", K::Real, P::Par, 4},
    {"m.slot_topwidth", K::Real, P::Par, 5}, {"m.slot_width", K::Real, P::Par, 6},
    {"m.slot_h1", K::Real, P::Par, 7},       {"m.slot_h2", K::Real, P::Par, 8},
    {"m.slot_r1", K::Real, P::Par, 9},       {"m.slot_r2", K::Real, P::Par, 10},
    {"m.middle_line", K::Real, P::Par, 11},  {"m.slot_top_sh", K::Real, P::Par, 12},
    {"m.nodedist", K::Real, P::Par, 13},     {"m.airgap", K::Real, P::Par, 14},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr VarRead kStatorKs3[] = {
    {"m.yoke_diam", K::Real, P::Par, 1},     {"m.inside_diam", K::Real, P::Par, 2},
    {"m.slot_angle", K::Real, P::Par, 3},    {"m.slot_height", K::Real, P::Par, 4},
    {"m.slot_topwidth", K::Real, P::Par, 5}, {"m.slot_width", K::Real, P::Par, 6},
    {"m.slot_h1", K::Real, P::Par, 7},       {"m.slot_r1", K::Real, P::Par, 8},
    {"m.slot_r2", K::Real, P::Par, 9},       {"m.middle_line", K::Real, P::Par, 10},
    {"m.slot_top_sh", K::Real, P::Par, 11},  {"m.nodedist", K::Real, P::Par, 12},
    {"m.airgap", K::Real, P::Par, 13},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kStatorKs1Reader{
    .history_name = "STATOR_KS1", .group = 1, .entry = 8, .slot = 1, .reads = kStatorKs1,
    .value_planes = 15, .curves = CurveLookup::Iron, .check = ks_check,
    .routine = model::nodechain_stator_ks1};
constexpr TemplateReader kStatorKs2Reader{
    .history_name = "STATOR_KS2", .group = 1, .entry = 9, .slot = 1, .reads = kStatorKs2,
    .value_planes = 0, .curves = CurveLookup::Iron, .check = ks_check,
    .routine = model::nodechain_stator_ks2};
constexpr TemplateReader kStatorKs3Reader{
    .history_name = "STATOR_KS3", .group = 1, .entry = 10, .slot = 1, .reads = kStatorKs3,
    .value_planes = 15, .curves = CurveLookup::Iron, .check = ks_check,
    .routine = model::nodechain_stator_ks3};

constexpr VarRead kStatorOfrun[] = {
    {"m.yoke_diam", K::Real, P::Par, 1},   {"m.inside_diam", K::Real, P::Par, 2},
    {"m.slot_height", K::Real, P::Par, 3}, {"m.slot_h1", K::Real, P::Par, 4},
    {"m.slot_h2", K::Real, P::Par, 5},     {"m.slot_r2", K::Real, P::Par, 6},
    {"m.slot_dk", K::Real, P::Par, 7},     {"m.wedge_b1", K::Real, P::Par, 8},
    {"m.slot_bs", K::Real, P::Par, 9},     {"m.slot_bn", K::Real, P::Par, 10},
    {"m.num_layer", K::Real, P::Par, 11},  {"m.nodedist", K::Real, P::Par, 12},
    {"m.airgap", K::Real, P::Par, 13},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kStatorOfrunReader{
    .history_name = "STATOR_OFRUN", .group = 1, .entry = 5, .slot = 1, .reads = kStatorOfrun,
    .value_planes = 15, .curves = CurveLookup::Iron, .check = ks_check,
    .routine = model::nodechain_stator_s41};

// --- STATOR_BG -------------------------------------------------------------------------------

constexpr VarRead kStatorBg[] = {
    {"m.yoke_diam", K::Real, P::Par, 1},     {"m.inside_diam", K::Real, P::Par, 2},
    {"m.yoke_diam_ins", K::Real, P::Par, 3}, {"m.slot_h1", K::Real, P::Par, 4},
    {"m.slot_h3", K::Real, P::Par, 5},       {"m.slot_width", K::Real, P::Par, 6},
    {"m.slot_r1", K::Real, P::Par, 7},       {"m.slot_r2", K::Real, P::Par, 8},
    {"m.tooth_width", K::Real, P::Par, 9},   {"m.middle_line", K::Real, P::Par, 10},
    {"m.nodedist", K::Real, P::Par, 11},     {"m.airgap", K::Real, P::Par, 12},
    {"m.tip_rad", K::Real, P::Par, 13},
    {"m.slottooth", K::Real, P::Par, 14, true, 0.0f, true},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kStatorBgReader{
    .history_name = "STATOR_BG", .group = 1, .entry = 16, .slot = 1, .reads = kStatorBg,
    .value_planes = 15, .curves = CurveLookup::Iron, .before_template = record_history_now,
    .routine = model::nodechain_stator_bg};

// --- STATOR_4 --------------------------------------------------------------------------------

constexpr VarRead kStator4[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, true},
    {"m.slot_height", K::Real, P::Par, 2},
    {"m.slot_h1", K::Real, P::Par, 3},
    {"m.slot_h2", K::Real, P::Par, 4},
    {"m.slot_h3", K::Real, P::Par, 5},
    {"m.slot_h4", K::Real, P::Par, 6},
    {"m.inside_diam", K::Real, P::Par, 7, false, 0, true},
    {"m.slot_r1", K::Real, P::Par, 8},
    {"m.slot_width", K::Real, P::Par, 9},
    {"m.wedge_width1", K::Real, P::Par, 10},
    {"m.wedge_width2", K::Real, P::Par, 11},
    {"m.wedge_width3", K::Real, P::Par, 12},
    {"m.num_layer", K::Real, P::Par, 13},
    {"m.nodedist", K::Real, P::Par, 14},
    {"m.airgap", K::Real, P::Par, 15},
    {"m.delta_angle_ndchn", K::Real, P::None, 0, true, 0.0f, true},
    COUNT_ROWS,
    {"m.el_order_ag", K::Real, P::None, 0, false, 0.0f, true},
    {"m.rlength", K::Real, P::None, 0, true, 100.0f, true},
    CURVE_ROW,
    {"m.mcvkey_wedge", K::Text, P::Curve2, 0, true},
};

void stator_4_prepare(const ReadValues& v, ReaderCall& c) {
  state().calc.fe_contr->el_order_ag = v.of("m.el_order_ag");
  delta_angle(v, c);
}

// The zero-width check of the layered slot: STATOR_4 has no tooth width, so the widths it
// reads (the three wedge widths) and the slot radius are tested.
std::string_view stator_4_check(const ReadValues& v) {
  const float h = v.of("m.slot_height"), da = v.of("m.yoke_diam"), di = v.of("m.inside_diam");
  if (h <= 0.0f) return " height slot  = 0 ";
  if (h >= std::fabs(da - di) / 2.0f) return " height slot greater ABS(RA - RI)/2 ";
  if (v.of("m.wedge_width2") == 0.0f && v.of("m.wedge_width1") == 0.0f &&
      v.of("m.wedge_width3") == 0.0f && v.of("m.slot_r1") == 0.0f)
    return "wedge_width1 = 0, wedge_width2 = 0, TWI = 0, slot_r1 = 0";
  if (da == 0.0f || di == 0.0f) return "RA = 0, RI = 0";
  if (v.of("m.num_sl_gen") == 0.0f || v.of("m.tot_num_sl") == 0.0f)
    return " tot_num_sl= 0,  num_sl_gen = 0";
  return {};
}

// The coil reference points of coil side 1, whatever the template's status.
void stator_4_coil_copy(const ReadValues&, ReaderCall&) {
  const model::CoilRefPoints& ref = model::windings().coil_ref_points;
  model::TemplateState& t = *state().model.templates;
  t.coil_ref_copy_x = ref.x;
  t.coil_ref_copy_y = ref.y;
}

constexpr TemplateReader kStator4Reader{
    .history_name = "STATOR_4", .group = 1, .entry = 4, .slot = 1, .reads = kStator4,
    .value_planes = 15, .curves = CurveLookup::IronAndWedge, .save_after_curve = true,
    .check = stator_4_check, .prepare = stator_4_prepare, .before_template = stator_3_lengths,
    .routine = model::nodechain_s4, .after_template = stator_4_coil_copy};

// --- STATOR_2 --------------------------------------------------------------------------------

constexpr VarRead kStator2[] = {
    {"m.inside_rad", K::Real, P::Par, 1},   {"m.yoke_rad", K::Real, P::Par, 2},
    {"m.slot_t1", K::Real, P::Par, 3},      {"m.slot_t2", K::Real, P::Par, 4},
    {"m.slot_t3", K::Real, P::Par, 5},      {"m.slot_depth", K::Real, P::Par, 6},
    {"m.slot_width", K::Real, P::Par, 7},   {"m.corner_width", K::Real, P::Par, 8},
    {"m.nodedist", K::Real, P::Par, 9},     {"m.airgap", K::Real, P::Par, 10},
    {"m.num_layer", K::Real, P::Par, 11},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kStator2Reader{
    .history_name = "STATOR_2", .group = 1, .entry = 2, .slot = 1, .reads = kStator2,
    .value_planes = 15, .curves = CurveLookup::Iron, .before_template = record_history_now,
    .routine = model::nodechain_stator_2};

// --- STATOR_SR -------------------------------------------------------------------------------

constexpr VarRead kStatorSr[] = {
    {"m.inside_rad", K::Real, P::Par, 1}, {"m.slot_bottom_r", K::Real, P::Par, 2},
    {"m.yoke_rad", K::Real, P::Par, 3},   {"m.tooth_bes", K::Real, P::Par, 4},
    {"m.slot_tps", K::Real, P::Par, 5},   {"m.tip_rad", K::Real, P::Par, 6},
    {"m.airgap", K::Real, P::Par, 7},     {"m.nodedist", K::Real, P::Par, 8},
    {"m.tot_num_sl", K::Integer, P::Ipar, 1}, {"m.num_sl_gen", K::Integer, P::Ipar, 2},
};

constexpr TemplateReader kStatorSrReader{
    .history_name = "STATOR_SR", .group = 1, .entry = 13, .slot = 1, .reads = kStatorSr,
    .value_planes = 8, .check = airgap_not_negative, .routine = model::nodechain_stator_sr};

#undef COUNT_ROWS
#undef CURVE_ROW

}  // namespace stator_readers

float airgap_delta_angle(float d, float inside_diam, float airgap) {
  if (d == 0.0f) return 0.0f;
  float t = d;
  const float h = airgap / 3.0f;
  // The steps end when the chord of the angle on the bore reaches a third of the air gap; they
  // never pass the cap 2d, and a bore that is not positive (refused later) is not stepped.
  if (inside_diam > 0.0f && std::isfinite(inside_diam) && std::isfinite(h)) {
    for (int k = 0; k < 36000 && inside_diam * t * stator_readers::kPi / 180.0f < h; ++k) {
      t += 0.1f;
      if (d > 0.0f && t > 2.0f * d) break;
    }
  }
  if (t > 2.0f * d) t = 2.0f * d;
  return t * stator_readers::kPi / 180.0f;
}

void lua_stator_3_input(ReaderCall& call) { run_template_reader(stator_readers::kStator3Reader, call); }
void lua_stator_1_input(ReaderCall& call) { run_template_reader(stator_readers::kStator1Reader, call); }
void lua_stator_ks1_input(ReaderCall& call) { run_template_reader(stator_readers::kStatorKs1Reader, call); }
void lua_stator_ks2_input(ReaderCall& call) { run_template_reader(stator_readers::kStatorKs2Reader, call); }
void lua_stator_ks3_input(ReaderCall& call) { run_template_reader(stator_readers::kStatorKs3Reader, call); }
void lua_stator_bg_input(ReaderCall& call) { run_template_reader(stator_readers::kStatorBgReader, call); }
void lua_stator_4_input(ReaderCall& call) { run_template_reader(stator_readers::kStator4Reader, call); }
void lua_stator_ofrun_input(ReaderCall& call) { run_template_reader(stator_readers::kStatorOfrunReader, call); }
void lua_stator_2_input(ReaderCall& call) { run_template_reader(stator_readers::kStator2Reader, call); }
void lua_stator_sr_input(ReaderCall& call) { run_template_reader(stator_readers::kStatorSrReader, call); }

}  // namespace quelm::qsl
