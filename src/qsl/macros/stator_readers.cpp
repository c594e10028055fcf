// The stator readers: STATOR_3 (and STA/ROT_3), STATOR_1, STATOR_KS1..3 and STATOR_BG of the
// general slot generator; STATOR_4, Stator_OFRUN (and Stator_S41) and STATOR_2 of the layered
// slot generator; STATOR_SR, the switched-reluctance stator.
#include <cmath>
#include <string_view>

#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/stator_s41_template.h"
#include "model/templates/template_fields_stators.h"
#include "model/templates/template_history.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"
#include "calc/solver/solver_control.h"
#include "qsl/macros/template_readers.h"
#include "ui/templates/cad_param_fetch.h"

namespace quelm::qsl {

namespace stator_readers {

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

ReaderRefusal stator_3_check(const ReadValues& v) {
  const float h = v.of("m.slot_height"), da = v.of("m.yoke_diam"), di = v.of("m.inside_diam");
  if (h <= 0.0f) return {" height slot  = 0 ", "m.slot_height"};
  if (h >= std::fabs(da - di) / 2.0f)
    return {" height slot greater ABS(RA - RI)/2 ", "m.slot_height"};
  if (v.of("m.wedge_width2") == 0.0f && v.of("m.wedge_width1") == 0.0f &&
      v.of("m.tooth_width") == 0.0f && v.of("m.slot_r1") == 0.0f)
    return "wedge_width1 = 0, wedge_width2 = 0, TWI = 0, slot_r1 = 0";
  if (di == 0.0f || da == 0.0f) return {"RA = 0, RI = 0", "m.yoke_diam", "m.inside_diam"};
  if (v.of("m.tot_num_sl") == 0.0f || v.of("m.num_sl_gen") == 0.0f)
    return {" tot_num_sl= 0,  num_sl_gen = 0", "m.tot_num_sl", "m.num_sl_gen"};
  return {};
}

void stator_3_lengths(const ReadValues& v, ReaderCall&) {
  set_rel_lengths(v.of("m.yoke_diam"), v.of("m.inside_diam"), v.of("m.rlength"));
}

constexpr TemplateReader kStator3Reader{
    .record = "STATOR_3", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron,
    .save_after_curve = true, .check = stator_3_check, .prepare = delta_angle,
    .before_template = stator_3_lengths};

// --- STATOR_1 --------------------------------------------------------------------------------

// A failed STATOR_1 is reported as a failure with its own text.
void stator_1_result(const ReadValues&, ReaderCall& c) {
  if (c.status != 0) c.fail("error in STATOR_1");
}

constexpr TemplateReader kStator1Reader{
    .record = "STATOR_1", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron,
    .before_template = record_history_now, .after_template = stator_1_result};

// --- STATOR_KS1, STATOR_KS2, STATOR_KS3, Stator_OFRUN ------------------------------------------

ReaderRefusal ks_check(const ReadValues& v) {
  const float h = v.of("m.slot_height"), da = v.of("m.yoke_diam"), di = v.of("m.inside_diam");
  if (h <= 0.0f) return {" height slot  = 0 ", "m.slot_height"};
  if (h >= std::fabs(da - di) / 2.0f)
    return {" height slot greater ABS(yoke_diam - inside_diam)/2 ", "m.slot_height"};
  if (di == 0.0f || da == 0.0f)
    return {"yoke_diam = 0, inside_diam = 0", "m.yoke_diam", "m.inside_diam"};
  if (v.of("m.tot_num_sl") == 0.0f || v.of("m.num_sl_gen") == 0.0f)
    return {" tot_num_sl= 0,  num_sl_gen = 0", "m.tot_num_sl", "m.num_sl_gen"};
  return {};
}

constexpr TemplateReader kStatorKs1Reader{
    .record = "STATOR_KS1", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron,
    .check = ks_check};
constexpr TemplateReader kStatorKs2Reader{
    .record = "STATOR_KS2", .slot = 1, .value_planes = 0, .curves = CurveLookup::Iron,
    .check = ks_check};
constexpr TemplateReader kStatorKs3Reader{
    .record = "STATOR_KS3", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron,
    .check = ks_check};

// The history name (in capitals) and the place (the stator table's Stator_S41 entry) are not the
// record's first name and place, so the reader gives them itself.
constexpr TemplateReader kStatorOfrunReader{
    .history_name = "STATOR_OFRUN", .group = 1, .entry = 5, .slot = 1,
    .reads = model::stator_fields::kStatorOfrun,
    .value_planes = 15, .curves = CurveLookup::Iron, .check = ks_check,
    .routine = model::nodechain_stator_s41};

// --- STATOR_BG -------------------------------------------------------------------------------

constexpr TemplateReader kStatorBgReader{
    .record = "STATOR_BG", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron,
    .before_template = record_history_now};

// --- STATOR_4 --------------------------------------------------------------------------------

void stator_4_prepare(const ReadValues& v, ReaderCall& c) {
  // The air-gap order is an FE control value of the script's: the defaults go in before it.
  ui::establish_fe_contr_data();
  state().calc.fe_contr->el_order_ag = v.of("m.el_order_ag");
  delta_angle(v, c);
}

// The zero-width check of the layered slot: STATOR_4 has no tooth width, so the widths it
// reads (the three wedge widths) and the slot radius are tested.
ReaderRefusal stator_4_check(const ReadValues& v) {
  const float h = v.of("m.slot_height"), da = v.of("m.yoke_diam"), di = v.of("m.inside_diam");
  if (h <= 0.0f) return {" height slot  = 0 ", "m.slot_height"};
  if (h >= std::fabs(da - di) / 2.0f)
    return {" height slot greater ABS(RA - RI)/2 ", "m.slot_height"};
  if (v.of("m.wedge_width2") == 0.0f && v.of("m.wedge_width1") == 0.0f &&
      v.of("m.wedge_width3") == 0.0f && v.of("m.slot_r1") == 0.0f)
    return "wedge_width1 = 0, wedge_width2 = 0, TWI = 0, slot_r1 = 0";
  if (da == 0.0f || di == 0.0f) return {"RA = 0, RI = 0", "m.yoke_diam", "m.inside_diam"};
  if (v.of("m.num_sl_gen") == 0.0f || v.of("m.tot_num_sl") == 0.0f)
    return {" tot_num_sl= 0,  num_sl_gen = 0", "m.tot_num_sl", "m.num_sl_gen"};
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
    .record = "STATOR_4", .slot = 1, .value_planes = 15, .curves = CurveLookup::IronAndWedge,
    .save_after_curve = true, .check = stator_4_check, .prepare = stator_4_prepare,
    .before_template = stator_3_lengths, .after_template = stator_4_coil_copy};

// --- STATOR_2 --------------------------------------------------------------------------------

constexpr TemplateReader kStator2Reader{
    .record = "STATOR_2", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron,
    .before_template = record_history_now};

// --- STATOR_SR -------------------------------------------------------------------------------

constexpr TemplateReader kStatorSrReader{
    .record = "STATOR_SR", .slot = 1, .value_planes = 8, .check = airgap_not_negative};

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
