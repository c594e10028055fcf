// The readers of the special stators: STATOR_7 and STAT/ROT_7 (unsymmetric slots), STATOR3_Linear
// (linear motor), STATOR_KW (concentrated coils), STATOR_5 (salient poles), STATOR_flswi (flux
// switching) and STATOR_6_MAGN (shell magnets in a stator housing, recorded on the rotor side).
#include <string_view>

#include "model/templates/stator_6_magn_template.h"
#include "model/templates/stator_flux_swi_template.h"
#include "model/templates/stator_kw_template.h"
#include "model/templates/stator_linear_template.h"
#include "model/templates/stator_s5_template.h"
#include "model/templates/template_history.h"
#include "model/templates/unsym_slot_template.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl {

namespace special_stator_readers {

using K = ReadKind;
using P = Place;

#define COUNT_ROWS                                              \
  {"m.tot_num_sl", K::Integer, P::Ipar, 1},                     \
      {"m.num_sl_gen", K::Integer, P::Ipar, 2}, {"m.zeroangl", K::Real, P::Gpar, 3}
// The counts of a template whose parameter lines (and so the script export) name them the pole
// counts: m.num_poles and m.npols_gen, else m.tot_num_sl and m.num_sl_gen, into the INTEGER cells
// of the slot counts.
#define POLE_NAMED_COUNT_ROWS                                                              \
  {"m.num_poles", K::Integer, P::Ipar, 1, false, 0, false, "m.tot_num_sl", "m.tot_num_sl"},  \
      {"m.npols_gen", K::Integer, P::Ipar, 2, false, 0, false, "m.num_sl_gen", "m.num_sl_gen"},  \
      {"m.zeroangl", K::Real, P::Gpar, 3}
#define CURVE_ROW {"m.mcvkey_yoke", K::Text, P::Curve1}

constexpr std::string_view kNoCounts = " tot_num_sl= 0,  num_sl_gen = 0";

std::string_view counts_check(const ReadValues& v, std::string_view total, std::string_view gen) {
  if (v.of(gen) == 0.0f || v.of(total) == 0.0f) return kNoCounts;
  return {};
}

// STATOR_7, STAT/ROT_7 and STATOR3_Linear refuse a slot without height, then missing counts.
std::string_view slot_height_check(const ReadValues& v) {
  if (v.of("m.slot_height") <= 0.0f) return " height slot  = 0 ";
  return counts_check(v, "m.tot_num_sl", "m.num_sl_gen");
}

// --- STATOR_7, STAT/ROT_7 --------------------------------------------------------------------

constexpr VarRead kStator7[] = {
    {"m.yoke_diam", K::Real, P::Par, 1},    {"m.gap_diam", K::Real, P::Par, 2},
    {"m.slot_height", K::Real, P::Par, 3},  {"m.slot_h1", K::Real, P::Par, 4},
    {"m.slot_h2", K::Real, P::Par, 5},      {"m.slot_h3", K::Real, P::Par, 6},
    {"m.slot_h4", K::Real, P::Par, 7},      {"m.slot_r1", K::Real, P::Par, 8},
    {"m.slot_r2", K::Real, P::Par, 9},      {"m.slot_width", K::Real, P::Par, 10},
    {"m.tooth_width", K::Real, P::Par, 11}, {"m.tooth_width2", K::Real, P::Par, 12},
    {"m.tip_width", K::Real, P::Par, 13},   {"m.nodedist", K::Real, P::Par, 14},
    {"m.airgap", K::Real, P::Par, 15},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kStator7Reader{
    .history_name = "STATOR_7", .group = 1, .entry = 7, .slot = 1, .reads = kStator7,
    .value_planes = 15, .curves = CurveLookup::Iron, .check = slot_height_check,
    .routine = model::nodechain_r7};
// The history name is the template's own, not the name of the macro table.
constexpr TemplateReader kStatRot7Reader{
    .history_name = "STATOR/ROTOR_7", .group = 2, .entry = 6, .slot = 2, .reads = kStator7,
    .value_planes = 15, .curves = CurveLookup::Iron, .check = slot_height_check,
    .routine = model::nodechain_r7};

// --- STATOR3_Linear --------------------------------------------------------------------------

constexpr VarRead kStator3Linear[] = {
    {"m.l_corner_x0", K::Real, P::Par, 1}, {"m.l_corner_y0", K::Real, P::Par, 2},
    {"m.slot_height", K::Real, P::Par, 3}, {"m.slot_h1", K::Real, P::Par, 4},
    {"m.slot_h2", K::Real, P::Par, 5},     {"m.tip_slot", K::Real, P::Par, 6},
    {"m.yoke_height", K::Real, P::Par, 7}, {"m.slot_r1", K::Real, P::Par, 8},
    {"m.slot_r2", K::Real, P::Par, 9},     {"m.width_bz", K::Real, P::Par, 10},
    {"m.tooth_width", K::Real, P::Par, 11}, {"m.nodedist", K::Real, P::Par, 12},
    {"m.cood_system", K::Real, P::Par, 13}, {"m.airgap", K::Real, P::Par, 14},
    {"m.middle_line", K::Real, P::Par, 15},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kStator3LinearReader{
    .history_name = "STATOR3_Linear", .group = 1, .entry = 12, .slot = 1,
    .reads = kStator3Linear, .value_planes = 15, .curves = CurveLookup::Iron,
    .check = slot_height_check, .routine = model::nodechain_slinear};

// --- STATOR_KW -------------------------------------------------------------------------------

constexpr VarRead kStatorKw[] = {
    {"m.inside_rad", K::Real, P::Par, 1},   {"m.yoke_rad", K::Real, P::Par, 2},
    {"m.slot_t1", K::Real, P::Par, 3},      {"m.slot_t2", K::Real, P::Par, 4},
    {"m.slot_t3", K::Real, P::Par, 5},      {"m.slot_depth", K::Real, P::Par, 6},
    {"m.slot_width", K::Real, P::Par, 7},   {"m.corner_width", K::Real, P::Par, 8},
    {"m.tooth_width", K::Real, P::Par, 9},  {"m.tip_width", K::Real, P::Par, 10},
    {"m.nodedist", K::Real, P::Par, 11},    {"m.airgap", K::Real, P::Par, 12},
    {"m.wedge_air_sh", K::Real, P::Par, 13},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kStatorKwReader{
    .history_name = "STATOR_KW", .group = 1, .entry = 11, .slot = 1, .reads = kStatorKw,
    .value_planes = 15, .curves = CurveLookup::Iron, .routine = model::nodechain_stator_kw};

// --- STATOR_5 --------------------------------------------------------------------------------

// The fourteen dimensions go to the template alone; the pole counts land in the cells of the
// slot counts.
constexpr VarRead kStator5[] = {
    {"m.rexter", K::Real, P::Par, 1, false, 0, true},
    {"m.router", K::Real, P::Par, 2, false, 0, true},
    {"m.rback", K::Real, P::Par, 3, false, 0, true},
    {"m.rinner", K::Real, P::Par, 4, false, 0, true},
    {"m.eccentr1", K::Real, P::Par, 5, false, 0, true},
    {"m.rpol1", K::Real, P::Par, 6, false, 0, true},
    {"m.rpolend", K::Real, P::Par, 7, false, 0, true},
    {"m.widthpol", K::Real, P::Par, 8, false, 0, true},
    {"m.width", K::Real, P::Par, 9, false, 0, true},
    {"m.angle", K::Real, P::Par, 10, false, 0, true},
    {"m.eccentr2", K::Real, P::Par, 11, false, 0, true},
    {"m.rpol2", K::Real, P::Par, 12, false, 0, true},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, true},
    {"m.airgap", K::Real, P::Par, 14, false, 0, true},
    {"m.num_poles", K::Integer, P::Ipar, 1, false, 0, false, "m.tot_num_sl"},
    {"m.npols_gen", K::Integer, P::Ipar, 2, false, 0, false, "m.num_sl_gen"},
    {"m.zeroangl", K::Real, P::Gpar, 3},
    CURVE_ROW,
};

std::string_view stator_5_check(const ReadValues& v) {
  if (v.of("m.rexter") <= 0.0f) return " Radius extern  = 0 ";
  return counts_check(v, "m.num_poles", "m.npols_gen");
}

void record_history_now(const ReadValues&, ReaderCall& c) {
  model::save_cad_param_history(c.group, c.entry, c.par, c.gpar, c.ipar);
}

constexpr TemplateReader kStator5Reader{
    .history_name = "STATOR_5", .group = 1, .entry = 6, .slot = 1, .reads = kStator5,
    .value_planes = 15, .curves = CurveLookup::Iron, .check = stator_5_check,
    .before_template = record_history_now, .routine = model::nodechain_s5};

// --- STATOR_flswi ----------------------------------------------------------------------------

constexpr VarRead kStatorFlswi[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, true},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, true},
    {"m.magn_width", K::Real, P::Par, 3, false, 0, true},
    {"m.magn_num", K::Real, P::Par, 4, false, 0, true},
    {"m.tooth_width", K::Real, P::Par, 5, false, 0, true},
    {"m.wdg_width", K::Real, P::Par, 6, false, 0, true},
    {"m.wdg_height", K::Real, P::Par, 7, false, 0, true},
    {"m.windg_loc", K::Real, P::Par, 8, false, 0, true},
    {"m.nodedist", K::Real, P::Par, 9, false, 0, true},
    {"m.airgap", K::Real, P::Par, 10, false, 0, true},
    {"m.single_side", K::Real, P::Par, 11, false, 0, true},
    {"m.linear", K::Real, P::Par, 12, false, 0, true},
    COUNT_ROWS,
};

// No curve file: the iron keys stay as an earlier template left them.
constexpr TemplateReader kStatorFlswiReader{
    .history_name = "STATOR_flswi", .group = 1, .entry = 15, .slot = 1, .reads = kStatorFlswi,
    .value_planes = 12, .clear_keys = false, .routine = model::nodechain_flux_swi};

// --- STATOR_6_MAGN ---------------------------------------------------------------------------

constexpr VarRead kStator6Magn[] = {
    {"m.magn_r1", K::Real, P::Par, 1},      {"m.eccentr", K::Real, P::Par, 2},
    {"m.magn_a2", K::Real, P::Par, 3},      {"m.magn_r2", K::Real, P::Par, 4},
    {"m.magn_r3", K::Real, P::Par, 5},      {"m.magn_a3", K::Real, P::Par, 6},
    {"m.magn_b1", K::Real, P::Par, 7},      {"m.magn_h1", K::Real, P::Par, 8},
    {"m.magn_h2", K::Real, P::Par, 9},      {"m.yoke_rp", K::Real, P::Par, 10},
    {"m.magn_a4", K::Real, P::Par, 11},     {"m.magn_r4", K::Real, P::Par, 12},
    {"m.yoke_height", K::Real, P::Par, 13}, {"m.yoke_b2", K::Real, P::Par, 14},
    {"m.airgap", K::Real, P::Par, 15},
    POLE_NAMED_COUNT_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kStator6MagnReader{
    .history_name = "STATOR_6_MAGN", .group = 3, .entry = 4, .slot = 2, .reads = kStator6Magn,
    .value_planes = 15, .curves = CurveLookup::IronOnly,
    .routine = model::nodechain_stator_6_magn};

#undef COUNT_ROWS
#undef CURVE_ROW
#undef POLE_NAMED_COUNT_ROWS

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
