// The rotor template readers: ROTOR_1 (universal motor), ROTOR_SR (switched reluctance),
// Rotor_FC and Rotor_FC2 (pole pieces with magnets between them), ROTOR_ASYN (double cage),
// ROT_HSM (salient poles with damper bars), ROTOR_5 (slotted ring with holes) and Magnets_EMB
// (the outline of a rotor with embedded magnets). All record in the rotor's history slot 2 and
// check nothing themselves: the templates do.
#include "model/templates/magnets/magnets_emb_template.h"
#include "model/templates/rotor_1_template.h"
#include "model/templates/rotor_5_template.h"
#include "model/templates/rotor_asyn_template.h"
#include "model/templates/rotor_fc2_template.h"
#include "model/templates/rotor_fc_template.h"
#include "model/templates/rotor_hsm_template.h"
#include "model/templates/rotor_sr_template.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl {

namespace rotor_readers {

using K = ReadKind;
using P = Place;

#define COUNT_ROWS                                              \
  {"m.tot_num_sl", K::Integer, P::Ipar, 1},                     \
      {"m.num_sl_gen", K::Integer, P::Ipar, 2}, {"m.zeroangl", K::Real, P::Gpar, 3}
#define POLE_ROWS                                                                    \
  {"m.num_poles", K::Real, P::Gpar, 1}, {"m.npols_gen", K::Real, P::Gpar, 2},        \
      {"m.zeroangl", K::Real, P::Gpar, 3}
// The counts of a template whose parameter lines (and so the script export) name them the pole
// counts: m.num_poles and m.npols_gen, else m.tot_num_sl and m.num_sl_gen, into the INTEGER cells
// of the slot counts.
#define POLE_NAMED_COUNT_ROWS                                                              \
  {"m.num_poles", K::Integer, P::Ipar, 1, false, 0, false, "m.tot_num_sl", "m.tot_num_sl"},  \
      {"m.npols_gen", K::Integer, P::Ipar, 2, false, 0, false, "m.num_sl_gen", "m.num_sl_gen"},  \
      {"m.zeroangl", K::Real, P::Gpar, 3}
#define CURVE_ROW {"m.mcvkey_yoke", K::Text, P::Curve1}

// --- ROTOR_1 ---------------------------------------------------------------------------------

// Read in the order of the mask, placed in the order of the template.
constexpr VarRead kRotor1[] = {
    {"m.inside_rad", K::Real, P::Par, 1}, {"m.inside_rad2", K::Real, P::Par, 2},
    {"m.tip_rh2", K::Real, P::Par, 6},    {"m.tip_rh1", K::Real, P::Par, 5},
    {"m.slot_rf2", K::Real, P::Par, 4},   {"m.slot_rf1", K::Real, P::Par, 3},
    {"m.rotor_rad", K::Real, P::Par, 7},  {"m.slot_width", K::Real, P::Par, 8},
    {"m.tooth_width", K::Real, P::Par, 9}, {"m.airgap", K::Real, P::Par, 10},
    {"m.nodedist", K::Real, P::Par, 11},
    COUNT_ROWS,
};

constexpr TemplateReader kRotor1Reader{
    .history_name = "ROTOR_1", .group = 2, .entry = 1, .slot = 2, .reads = kRotor1,
    .value_planes = 10, .routine = model::nodechain_rotor_1};

// --- ROTOR_SR --------------------------------------------------------------------------------

constexpr VarRead kRotorSr[] = {
    {"m.shaftrad", K::Real, P::Par, 1, false, 0, true},
    {"m.slotradius", K::Real, P::Par, 2, false, 0, true},
    {"m.rotradius", K::Real, P::Par, 3, false, 0, true},
    {"m.airgap", K::Real, P::Par, 4},
    {"m.rotpolarc", K::Real, P::Par, 5, false, 0, true},
    {"m.rotpolta", K::Real, P::Par, 6, false, 0, true},
    {"m.topradius", K::Real, P::Par, 7, false, 0, true},
    {"m.nodedist", K::Real, P::Par, 8},
    {"m.begin", K::Real, P::Par, 9, false, 0, true},
    {"m.single_side", K::Real, P::Par, 10, false, 0, true},
    {"m.linear", K::Real, P::Par, 11, false, 0, true},
    COUNT_ROWS,
};

// No curve variable: the iron keys stay as the previous template left them.
constexpr TemplateReader kRotorSrReader{
    .history_name = "ROTOR_SR", .group = 2, .entry = 11, .slot = 2, .reads = kRotorSr,
    .value_planes = 8, .clear_keys = false, .check = airgap_not_negative,
    .routine = model::nodechain_rsr};

// --- Rotor_FC, Rotor_FC2 ---------------------------------------------------------------------

constexpr VarRead kRotorFc[] = {
    {"m.yoke_rad", K::Real, P::Par, 1},     {"m.yoke_height", K::Real, P::Par, 2},
    {"m.rotor_rad", K::Real, P::Par, 3},    {"m.iron_h1", K::Real, P::Par, 4},
    {"m.iron_h2", K::Real, P::Par, 5},      {"m.iron_h3", K::Real, P::Par, 6},
    {"m.iron_b", K::Real, P::Par, 7},       {"m.magn_width", K::Real, P::Par, 8},
    {"m.magn_height", K::Real, P::Par, 9},  {"m.iron_bfe", K::Real, P::Par, 10},
    {"m.iron_shape", K::Real, P::Par, 11},  {"m.iron_hp", K::Real, P::Par, 12},
    {"m.magn_num", K::Real, P::Par, 13},    {"m.nodedist", K::Real, P::Par, 14},
    {"m.airgap", K::Real, P::Par, 15},
    POLE_ROWS,
    CURVE_ROW,
};

constexpr VarRead kRotorFc2[] = {
    {"m.yoke_rad", K::Real, P::Par, 1},     {"m.yoke_height", K::Real, P::Par, 2},
    {"m.rotor_rad", K::Real, P::Par, 3},    {"m.iron_h1", K::Real, P::Par, 4},
    {"m.iron_h2", K::Real, P::Par, 5},      {"m.iron_b", K::Real, P::Par, 6},
    {"m.magn_width", K::Real, P::Par, 7},   {"m.magn_height", K::Real, P::Par, 8},
    {"m.magn_num", K::Real, P::Par, 9},     {"m.iron_bfe", K::Real, P::Par, 10},
    {"m.iron_shape", K::Real, P::Par, 11},  {"m.iron_hp", K::Real, P::Par, 12},
    {"m.iron_bfo", K::Real, P::Par, 13},    {"m.nodedist", K::Real, P::Par, 14},
    {"m.airgap", K::Real, P::Par, 15},
    POLE_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kRotorFcReader{
    .history_name = "Rotor_FC", .group = 3, .entry = 12, .slot = 2, .reads = kRotorFc,
    .value_planes = 15, .curves = CurveLookup::IronOnly, .prepare = pole_counts_from_gpar,
    .routine = model::nodechain_rotor_fc};
constexpr TemplateReader kRotorFc2Reader{
    .history_name = "Rotor_FC2", .group = 3, .entry = 19, .slot = 2, .reads = kRotorFc2,
    .value_planes = 15, .curves = CurveLookup::IronOnly, .prepare = pole_counts_from_gpar,
    .routine = model::nodechain_rotor_fc2};

// --- ROTOR_ASYN, ROT_HSM ---------------------------------------------------------------------

constexpr VarRead kRotorAsyn[] = {
    {"m.stator_diam", K::Real, P::Par, 1}, {"m.inside_diam", K::Real, P::Par, 2},
    {"m.airgap", K::Real, P::Par, 3},      {"m.slot_bs2", K::Real, P::Par, 4},
    {"m.slot_hs2", K::Real, P::Par, 5},    {"m.slot_b32", K::Real, P::Par, 6},
    {"m.slot_h32", K::Real, P::Par, 7},    {"m.slot_b42", K::Real, P::Par, 8},
    {"m.slot_h42", K::Real, P::Par, 9},    {"m.slot_b52", K::Real, P::Par, 10},
    {"m.slot_b62", K::Real, P::Par, 11},   {"m.slot_h52", K::Real, P::Par, 12},
    {"m.slot_h62", K::Real, P::Par, 13},   {"m.slot_h72", K::Real, P::Par, 14},
    {"m.nodedist", K::Real, P::Par, 15},
    COUNT_ROWS,
    CURVE_ROW,
};

// The rotor diameter is read before the air gap and passed after it.
constexpr VarRead kRotHsm[] = {
    {"m.inside_diam", K::Real, P::Par, 1},   {"m.gap_pol_shaft", K::Real, P::Par, 2},
    {"m.core_height", K::Real, P::Par, 3},   {"m.pole_height", K::Real, P::Par, 4},
    {"m.pole_rad", K::Real, P::Par, 5},      {"m.core_width2", K::Real, P::Par, 6},
    {"m.core_width1", K::Real, P::Par, 7},   {"m.pole_width_r", K::Real, P::Par, 8},
    {"m.pole_width", K::Real, P::Par, 9},    {"m.slot_width", K::Real, P::Par, 10},
    {"m.slot_height", K::Real, P::Par, 11},  {"m.damper_diam", K::Real, P::Par, 12},
    {"m.damper_div", K::Real, P::Par, 13},   {"m.rotor_diam", K::Real, P::Par, 15},
    {"m.airgap", K::Real, P::Par, 14},
    COUNT_ROWS,
    CURVE_ROW,
};

// The double-cage template takes the iron curve key of the control words, which the frame's
// lookup leaves there.
constexpr TemplateReader kRotorAsynReader{
    .history_name = "ROTOR_ASYN", .group = 2, .entry = 14, .slot = 2, .reads = kRotorAsyn,
    .value_planes = 15, .curves = CurveLookup::Iron, .routine = model::nodechain_rotor_asyn};
constexpr TemplateReader kRotHsmReader{
    .history_name = "ROT_HSM", .group = 2, .entry = 10, .slot = 2, .reads = kRotHsm,
    .value_planes = 15, .curves = CurveLookup::Iron, .routine = model::nodechain_hsm};

// --- ROTOR_5 ---------------------------------------------------------------------------------

constexpr VarRead kRotor5[] = {
    {"m.rotor_re", K::Real, P::Par, 1},     {"m.rotor_ae", K::Real, P::Par, 2},
    {"m.rotor_ri", K::Real, P::Par, 3},     {"m.rotor_ro", K::Real, P::Par, 4},
    {"m.hole_angle1", K::Real, P::Par, 5},  {"m.hole_circle", K::Real, P::Par, 6},
    {"m.hole_rad1", K::Real, P::Par, 7},    {"m.hole_angle2", K::Real, P::Par, 8},
    {"m.hole_circle2", K::Real, P::Par, 9}, {"m.hole_rad2", K::Real, P::Par, 10},
    {"m.num_layer", K::Real, P::Par, 11},   {"m.slot_ori", K::Real, P::Par, 12},
    {"m.slot_b_ang", K::Real, P::Par, 13},  {"m.nodedist", K::Real, P::Par, 14},
    COUNT_ROWS,
    CURVE_ROW,
};

// The reader records no value plane: the back end's record step writes them.
constexpr TemplateReader kRotor5Reader{
    .history_name = "ROTOR_5", .group = 2, .entry = 5, .slot = 2, .reads = kRotor5,
    .value_planes = 0, .curves = CurveLookup::Iron, .routine = model::nodechain_rotor_5};

// --- Magnets_EMB -----------------------------------------------------------------------------

constexpr VarRead kMagnetsEmb[] = {
    {"m.yoke_rad", K::Real, P::Par, 1},    {"m.rotor_rad", K::Real, P::Par, 2},
    {"m.iron_h1", K::Real, P::Par, 3},     {"m.iron_h2", K::Real, P::Par, 4},
    {"m.iron_h3", K::Real, P::Par, 5},     {"m.iron_h4", K::Real, P::Par, 6},
    {"m.magn_width", K::Real, P::Par, 7},  {"m.magn_height", K::Real, P::Par, 8},
    {"m.iron_shape", K::Real, P::Par, 9},  {"m.nodedist", K::Real, P::Par, 10},
    {"m.airgap", K::Real, P::Par, 11},
    POLE_NAMED_COUNT_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kMagnetsEmbReader{
    .history_name = "Magnets_EMB", .group = 3, .entry = 7, .slot = 2, .slot_after_curves = true,
    .reads = kMagnetsEmb, .value_planes = 15, .curves = CurveLookup::IronOnly,
    .routine = model::nodechain_magnets_emb};

#undef COUNT_ROWS
#undef POLE_ROWS
#undef CURVE_ROW
#undef POLE_NAMED_COUNT_ROWS

}  // namespace rotor_readers

void lua_rotor_1_input(ReaderCall& call) { run_template_reader(rotor_readers::kRotor1Reader, call); }
void lua_rotor_sr_input(ReaderCall& call) { run_template_reader(rotor_readers::kRotorSrReader, call); }
void lua_rotor_fc_input(ReaderCall& call) { run_template_reader(rotor_readers::kRotorFcReader, call); }
void lua_rotor_fc2_input(ReaderCall& call) {
  run_template_reader(rotor_readers::kRotorFc2Reader, call);
}
void lua_rotor_asyn_input(ReaderCall& call) {
  run_template_reader(rotor_readers::kRotorAsynReader, call);
}
void lua_rot_hsm_input(ReaderCall& call) { run_template_reader(rotor_readers::kRotHsmReader, call); }
void lua_rotor_5_input(ReaderCall& call) { run_template_reader(rotor_readers::kRotor5Reader, call); }
void lua_magnets_emb_input(ReaderCall& call) {
  run_template_reader(rotor_readers::kMagnetsEmbReader, call);
}

}  // namespace quelm::qsl
