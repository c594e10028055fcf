// The rotor slot readers: ROTOR_3, ROTOR_2 and ROTOR_4 (the wrapper templates), ROTOR_8,
// ROTOR_KS2 and ROTOR_KS3 (the rotor slots of the general slot generator). All work on history
// slot 2 and check nothing themselves; every one looks up the iron's curve file.
#include "model/templates/rotor_slot_templates.h"
#include "model/templates/wrapper_templates.h"
#include "qsl/macros/template_readers.h"

namespace quelm::qsl {

namespace rotor_slot_readers {

using K = ReadKind;
using P = Place;

#define COUNT_ROWS                                              \
  {"m.tot_num_sl", K::Integer, P::Ipar, 1},                     \
      {"m.num_sl_gen", K::Integer, P::Ipar, 2}, {"m.zeroangl", K::Real, P::Gpar, 3}
#define CURVE_ROW {"m.mcvkey_yoke", K::Text, P::Curve1}

constexpr VarRead kRotor3[] = {
    {"m.inside_diam", K::Real, P::Par, 1}, {"m.inside_diam2", K::Real, P::Par, 2},
    {"m.slot_height", K::Real, P::Par, 3}, {"m.slot_h1", K::Real, P::Par, 4},
    {"m.slot_h2", K::Real, P::Par, 5},     {"m.rotor_rad", K::Real, P::Par, 6},
    {"m.slot_r1", K::Real, P::Par, 7},     {"m.slot_r2", K::Real, P::Par, 8},
    {"m.slot_width", K::Real, P::Par, 9},  {"m.b1_width", K::Real, P::Par, 10},
    {"m.b2_width", K::Real, P::Par, 11},   {"m.nodedist", K::Real, P::Par, 12},
    {"m.middle_line", K::Real, P::Par, 13}, {"m.slot_only", K::Real, P::Par, 14},
    {"m.airgap", K::Real, P::Par, 15},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr VarRead kRotor2[] = {
    {"m.rotor_rad", K::Real, P::Par, 1},   {"m.inside_rad", K::Real, P::Par, 2},
    {"m.slot_t1", K::Real, P::Par, 3},     {"m.slot_t2", K::Real, P::Par, 4},
    {"m.slot_t3", K::Real, P::Par, 5},     {"m.slot_depth", K::Real, P::Par, 6},
    {"m.slot_width", K::Real, P::Par, 7},  {"m.corner_width", K::Real, P::Par, 8},
    {"m.nodedist", K::Real, P::Par, 9},    {"m.airgap", K::Real, P::Par, 10},
    {"m.num_layer", K::Real, P::Par, 11},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr VarRead kRotor4[] = {
    {"m.inside_diam", K::Real, P::Par, 1},  {"m.slot_height", K::Real, P::Par, 2},
    {"m.slot_h1", K::Real, P::Par, 3},      {"m.slot_h2", K::Real, P::Par, 4},
    {"m.slot_h3", K::Real, P::Par, 5},      {"m.slot_h4", K::Real, P::Par, 6},
    {"m.rotor_rad", K::Real, P::Par, 7},    {"m.slot_r1", K::Real, P::Par, 8},
    {"m.slot_width", K::Real, P::Par, 9},   {"m.wedge_width1", K::Real, P::Par, 10},
    {"m.wedge_width2", K::Real, P::Par, 11}, {"m.wedge_width3", K::Real, P::Par, 12},
    {"m.num_layer", K::Real, P::Par, 13},   {"m.nodedist", K::Real, P::Par, 14},
    {"m.airgap", K::Real, P::Par, 15},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr VarRead kRotor8[] = {
    {"m.rotor_diam", K::Real, P::Par, 1},  {"m.inside_diam", K::Real, P::Par, 2},
    {"m.slot_rz", K::Real, P::Par, 3},     {"m.slot_hz", K::Real, P::Par, 4},
    {"m.slot_width", K::Real, P::Par, 5},  {"m.tooth_width", K::Real, P::Par, 6},
    {"m.slot_r1", K::Real, P::Par, 7},     {"m.slot_r2", K::Real, P::Par, 8},
    {"m.middle_line", K::Real, P::Par, 9, false, 0.0f, true},
    {"m.nodedist", K::Real, P::Par, 12},   {"m.airgap", K::Real, P::Par, 14},
    COUNT_ROWS,
    CURVE_ROW,
};

// The ROTOR_8 template takes its air gap from par(15).
void rotor_8_airgap(const ReadValues& v, ReaderCall& c) { c.par[14] = v.of("m.airgap"); }

constexpr VarRead kRotorKs2[] = {
    {"m.rotor_diam", K::Real, P::Par, 1},    {"m.inside_diam", K::Real, P::Par, 2},
    {"m.slot_angle", K::Real, P::Par, 3},    {"m.slot_height", K::Real, P::Par, 4},
    {"m.slot_topwidth", K::Real, P::Par, 5}, {"m.slot_width", K::Real, P::Par, 6},
    {"m.slot_h1", K::Real, P::Par, 7},       {"m.slot_h2", K::Real, P::Par, 8},
    {"m.slot_r1", K::Real, P::Par, 9},       {"m.slot_r2", K::Real, P::Par, 10},
    {"m.middle_line", K::Real, P::Par, 11},  {"m.nodedist", K::Real, P::Par, 12},
    {"m.airgap", K::Real, P::Par, 13},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr VarRead kRotorKs3[] = {
    {"m.rotor_rad", K::Real, P::Par, 1},     {"m.inside_diam", K::Real, P::Par, 2},
    {"m.slot_angle", K::Real, P::Par, 3},    {"m.slot_height", K::Real, P::Par, 4},
    {"m.slot_topwidth", K::Real, P::Par, 5}, {"m.slot_width", K::Real, P::Par, 6},
    {"m.slot_h1", K::Real, P::Par, 7},       {"m.slot_r1", K::Real, P::Par, 8},
    {"m.slot_r2", K::Real, P::Par, 9},       {"m.middle_line", K::Real, P::Par, 10},
    {"m.nodedist", K::Real, P::Par, 11},     {"m.airgap", K::Real, P::Par, 12},
    COUNT_ROWS,
    CURVE_ROW,
};

constexpr TemplateReader kRotor3Reader{
    .history_name = "ROTOR_3", .group = 2, .entry = 3, .slot = 2, .reads = kRotor3,
    .curves = CurveLookup::Iron, .routine = model::nodechain_rotor_3};
constexpr TemplateReader kRotor2Reader{
    .history_name = "ROTOR_2", .group = 2, .entry = 2, .slot = 2, .reads = kRotor2,
    .curves = CurveLookup::Iron, .routine = model::nodechain_rotor_2};
constexpr TemplateReader kRotor4Reader{
    .history_name = "ROTOR_4", .group = 2, .entry = 4, .slot = 2, .reads = kRotor4,
    .curves = CurveLookup::Iron, .routine = model::nodechain_rotor_4};
constexpr TemplateReader kRotor8Reader{
    .history_name = "ROTOR_8", .group = 2, .entry = 7, .slot = 2, .reads = kRotor8,
    .curves = CurveLookup::Iron, .prepare = rotor_8_airgap, .routine = model::nodechain_rotor_8};
// ROTOR_KS2 and ROTOR_KS3 look up the curve file they read, like the other rotors: iron named
// by the script is not built linear without a word.
constexpr TemplateReader kRotorKs2Reader{
    .history_name = "ROTOR_KS2", .group = 2, .entry = 8, .slot = 2, .reads = kRotorKs2,
    .value_planes = 13, .curves = CurveLookup::Iron, .routine = model::nodechain_rotor_ks2};
constexpr TemplateReader kRotorKs3Reader{
    .history_name = "ROTOR_KS3", .group = 2, .entry = 9, .slot = 2, .reads = kRotorKs3,
    .value_planes = 12, .curves = CurveLookup::Iron, .routine = model::nodechain_rotor_ks3};

#undef COUNT_ROWS
#undef CURVE_ROW

}  // namespace rotor_slot_readers

void lua_rotor_3_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotor3Reader, call); }
void lua_rotor_2_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotor2Reader, call); }
void lua_rotor_4_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotor4Reader, call); }
void lua_rotor_8_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotor8Reader, call); }
void lua_rotor_ks2_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotorKs2Reader, call); }
void lua_rotor_ks3_input(ReaderCall& call) { run_template_reader(rotor_slot_readers::kRotorKs3Reader, call); }

}  // namespace quelm::qsl
