// The rotor template readers: ROTOR_1 (universal motor), ROTOR_SR (switched reluctance),
// Rotor_FC and Rotor_FC2 (pole pieces with magnets between them), ROTOR_ASYN (double cage),
// ROT_HSM (salient poles with damper bars), ROTOR_5 (slotted ring with holes) and Magnets_EMB
// (the outline of a rotor with embedded magnets). All record in the rotor's history slot 2 and
// check nothing themselves: the templates do. Their names, places, variables and routines are
// their records' (template_records.h), but for Rotor_FC and Rotor_FC2 (below).
#include "model/templates/rotor_fc2_template.h"
#include "model/templates/rotor_fc_template.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl {

namespace rotor_readers {

using K = ReadKind;
using P = Place;

#define POLE_ROWS                                                                    \
  {"m.num_poles", K::Real, P::Gpar, 1}, {"m.npols_gen", K::Real, P::Gpar, 2},        \
      {"m.zeroangl", K::Real, P::Gpar, 3}
#define CURVE_ROW {"m.mcvkey_yoke", K::Text, P::Curve1}

// --- ROTOR_1 ---------------------------------------------------------------------------------

constexpr TemplateReader kRotor1Reader{.record = "ROTOR_1", .slot = 2, .value_planes = 10};

// --- ROTOR_SR --------------------------------------------------------------------------------

// No curve variable: the iron keys stay as the previous template left them.
constexpr TemplateReader kRotorSrReader{.record = "ROTOR_SR", .slot = 2, .value_planes = 8,
                                        .clear_keys = false, .check = airgap_not_negative};

// --- Rotor_FC, Rotor_FC2 ---------------------------------------------------------------------

// These keep their own lists: they read the pole counts as reals into gpar(1..2) and round them
// into ipar(1..2), where the templates' bounds and the dialog keep them, so that a field's one
// place would not be the bounds' place.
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

// The double-cage template takes the iron curve key of the control words, which the frame's
// lookup leaves there.
constexpr TemplateReader kRotorAsynReader{
    .record = "ROTOR_ASYN", .slot = 2, .value_planes = 15, .curves = CurveLookup::Iron};
constexpr TemplateReader kRotHsmReader{
    .record = "ROT_HSM", .slot = 2, .value_planes = 15, .curves = CurveLookup::Iron};

// --- ROTOR_5 ---------------------------------------------------------------------------------

// The reader records no value plane: the back end's record step writes them.
constexpr TemplateReader kRotor5Reader{
    .record = "ROTOR_5", .slot = 2, .value_planes = 0, .curves = CurveLookup::Iron};

// --- Magnets_EMB -----------------------------------------------------------------------------

constexpr TemplateReader kMagnetsEmbReader{
    .record = "Magnets_EMB", .slot = 2, .slot_after_curves = true, .value_planes = 15,
    .curves = CurveLookup::IronOnly};

#undef POLE_ROWS
#undef CURVE_ROW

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
