// The readers of the special stators: STATOR_7 and STAT/ROT_7 (unsymmetric slots), STATOR3_Linear
// (linear motor), STATOR_KW (concentrated coils), STATOR_5 (salient poles), STATOR_flswi (flux
// switching) and STATOR_6_MAGN (shell magnets in a stator housing, recorded on the rotor side).
#include <string_view>

#include "model/templates/template_fields_stators.h"
#include "model/templates/template_history.h"
#include "model/templates/unsym_slot_template.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl {

namespace special_stator_readers {

constexpr std::string_view kNoCounts = " tot_num_sl= 0,  num_sl_gen = 0";

ReaderRefusal counts_check(const ReadValues& v, std::string_view total, std::string_view gen) {
  if (v.of(gen) == 0.0f || v.of(total) == 0.0f) return {kNoCounts, total, gen};
  return {};
}

// STATOR_7, STAT/ROT_7 and STATOR3_Linear refuse a slot without height, then missing counts.
ReaderRefusal slot_height_check(const ReadValues& v) {
  if (v.of("m.slot_height") <= 0.0f) return {" height slot  = 0 ", "m.slot_height"};
  return counts_check(v, "m.tot_num_sl", "m.num_sl_gen");
}

// --- STATOR_7, STAT/ROT_7 --------------------------------------------------------------------

constexpr TemplateReader kStator7Reader{
    .record = "STATOR_7", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron,
    .check = slot_height_check};
// The history name is the template's own, not the name of the macro table, and the place is the
// record's second (in the rotor table), so the reader gives them itself.
constexpr TemplateReader kStatRot7Reader{
    .history_name = "STATOR/ROTOR_7", .group = 2, .entry = 6, .slot = 2,
    .reads = model::stator_fields::kStator7, .value_planes = 15, .curves = CurveLookup::Iron,
    .check = slot_height_check, .routine = model::nodechain_r7};

// --- STATOR3_Linear --------------------------------------------------------------------------

constexpr TemplateReader kStator3LinearReader{
    .record = "STATOR3_Linear", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron,
    .check = slot_height_check};

// --- STATOR_KW -------------------------------------------------------------------------------

constexpr TemplateReader kStatorKwReader{
    .record = "STATOR_KW", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron};

// --- STATOR_5 --------------------------------------------------------------------------------

ReaderRefusal stator_5_check(const ReadValues& v) {
  if (v.of("m.rexter") <= 0.0f) return {" Radius extern  = 0 ", "m.rexter"};
  return counts_check(v, "m.num_poles", "m.npols_gen");
}

void record_history_now(const ReadValues&, ReaderCall& c) {
  model::save_cad_param_history(c.group, c.entry, c.par, c.gpar, c.ipar);
}

constexpr TemplateReader kStator5Reader{
    .record = "STATOR_5", .slot = 1, .value_planes = 15, .curves = CurveLookup::Iron,
    .check = stator_5_check, .before_template = record_history_now};

// --- STATOR_flswi ----------------------------------------------------------------------------

// No curve file: the iron keys stay as an earlier template left them.
constexpr TemplateReader kStatorFlswiReader{
    .record = "STATOR_flswi", .slot = 1, .value_planes = 12, .clear_keys = false};

// --- STATOR_6_MAGN ---------------------------------------------------------------------------

constexpr TemplateReader kStator6MagnReader{
    .record = "STATOR_6_MAGN", .slot = 2, .value_planes = 15, .curves = CurveLookup::IronOnly};

}  // namespace special_stator_readers

void lua_stator_7_input(ReaderCall& call) {
  run_template_reader(special_stator_readers::kStator7Reader, call);
}
void lua_stat_rot_7_input(ReaderCall& call) {
  run_template_reader(special_stator_readers::kStatRot7Reader, call);
}
void lua_stator3_linear_input(ReaderCall& call) {
  run_template_reader(special_stator_readers::kStator3LinearReader, call);
}
void lua_stator_kw_input(ReaderCall& call) {
  run_template_reader(special_stator_readers::kStatorKwReader, call);
}
void lua_stator_5_input(ReaderCall& call) {
  run_template_reader(special_stator_readers::kStator5Reader, call);
}
void lua_stator_flswi_input(ReaderCall& call) {
  run_template_reader(special_stator_readers::kStatorFlswiReader, call);
}
void lua_stator_6_magn_input(ReaderCall& call) {
  run_template_reader(special_stator_readers::kStator6MagnReader, call);
}

}  // namespace quelm::qsl
