// The parameter fields of the rotor templates, each list in the order its script reader reads
// it (template_fields.h).
#pragma once

#include "model/templates/template_fields.h"

namespace quelm::model::rotor_fields {

using K = FieldKind;
using P = FieldPlace;
using U = TplUnit;

// The slot counts and reference angle of most rotors: slots on the circle, slots built and the
// angle the first slot starts at.
#define QUELM_ROTOR_COUNT_FIELDS(total_start, generated_start, angle_start)                   \
  {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count, total_start},   \
      {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count,             \
       generated_start},                                                                      \
      {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree, angle_start}

// The iron's magnetisation-curve file.
#define QUELM_ROTOR_CURVE_FIELD {"m.mcvkey_yoke", K::Text, P::Curve1}

// --- The rotor slots of the wrapper templates and the slot generator ---------------------------

// ROTOR_3: diameters for the general slot generator (m.rotor_rad is the rotor's diameter).
inline constexpr TemplateField kRotor3[] = {
    {"m.inside_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 11},
    {"m.inside_diam2", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 12},
    {"m.slot_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 5},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0.4f},
    {"m.slot_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.7f},
    {"m.rotor_rad", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 26},
    {"m.slot_r1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1},
    {"m.slot_r2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.8f},
    {"m.slot_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.b1_width", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1},
    {"m.b2_width", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 0.6f},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.middle_line", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1},
    {"m.slot_only", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 0.25f},
    QUELM_ROTOR_COUNT_FIELDS(18, 1, kNoStart),
    QUELM_ROTOR_CURVE_FIELD,
};

// ROTOR_2: the two-layer slot generator in radii.
inline constexpr TemplateField kRotor2[] = {
    {"m.rotor_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 20},
    {"m.inside_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_t1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 1},
    {"m.slot_t2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.slot_t3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.slot_depth", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 8},
    {"m.slot_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2},
    {"m.corner_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 3},
    {"m.nodedist", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1},
    {"m.num_layer", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 1},
    QUELM_ROTOR_COUNT_FIELDS(6, 1, kNoStart),
    QUELM_ROTOR_CURVE_FIELD,
};

// ROTOR_4: the two-layer slot generator as a rotor (m.rotor_rad is the rotor's diameter).
inline constexpr TemplateField kRotor4[] = {
    {"m.inside_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 12},
    {"m.slot_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 5},
    {"m.slot_h1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.slot_h2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 1},
    {"m.slot_h3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.3f},
    {"m.slot_h4", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2},
    {"m.rotor_rad", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 26},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.slot_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3},
    {"m.wedge_width1", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 4},
    {"m.wedge_width2", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 3},
    {"m.wedge_width3", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 1.5f},
    {"m.num_layer", K::Real, P::Par, 13, false, 0, false, {}, {}, U::count, 1},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_ROTOR_COUNT_FIELDS(12, 1, kNoStart),
    QUELM_ROTOR_CURVE_FIELD,
};

// ROTOR_8: rotor slots in their own terms. The template takes the air gap from par(15), where
// the reader copies m.airgap and the dialog's default set starts it (not from par(14)).
inline constexpr TemplateField kRotor8[] = {
    {"m.rotor_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 24},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_rz", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 5.8f},
    {"m.slot_hz", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 10.7f},
    {"m.slot_width", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.8f},
    {"m.tooth_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 1.95f},
    {"m.slot_r1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.slot_r2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.middle_line", K::Real, P::Par, 9, false, 0.0f, true, {}, {}, U::none, 1},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm},
    QUELM_ROTOR_COUNT_FIELDS(8, 1, kNoStart),
    QUELM_ROTOR_CURVE_FIELD,
};

// ROTOR_KS2: the rotor slot of the general slot generator, by the rotor's diameter.
inline constexpr TemplateField kRotorKs2[] = {
    {"m.rotor_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 84},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 32},
    {"m.slot_angle", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 17.3f},
    {"m.slot_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 19.5f},
    {"m.slot_topwidth", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 11},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2.3f},
    {"m.slot_h1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1},
    {"m.slot_h2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 3.5f},
    {"m.slot_r1", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3},
    {"m.slot_r2", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 3},
    {"m.middle_line", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 0},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 1},
    QUELM_ROTOR_COUNT_FIELDS(12, 1, kNoStart),
    QUELM_ROTOR_CURVE_FIELD,
};

// ROTOR_KS3: the same slot with one distance fewer, by the rotor's outer size m.rotor_rad.
inline constexpr TemplateField kRotorKs3[] = {
    {"m.rotor_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 54},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 22},
    {"m.slot_angle", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 40},
    {"m.slot_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 12},
    {"m.slot_topwidth", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 10},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_h1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 0.8f},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1.5f},
    {"m.slot_r2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3},
    {"m.middle_line", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 1},
    QUELM_ROTOR_COUNT_FIELDS(9, 1, kNoStart),
    QUELM_ROTOR_CURVE_FIELD,
};

}  // namespace quelm::model::rotor_fields
