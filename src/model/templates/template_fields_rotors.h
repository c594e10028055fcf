// The parameter fields of the rotor templates, each list in the order its script reader reads
// it (template_fields.h).
#pragma once

#include <cstddef>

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

// --- The rotors of their own templates ----------------------------------------------------------

// ROTOR_1: the slotted rotor of a universal motor. Read in the order of the mask, placed in the
// order of the template.
inline constexpr TemplateField kRotor1[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 5.1f},
    {"m.inside_rad2", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 5.8f},
    {"m.tip_rh2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 15.6f},
    {"m.tip_rh1", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 13.6f},
    {"m.slot_rf2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 9.2f},
    {"m.slot_rf1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 8},
    {"m.rotor_rad", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 16.5f},
    {"m.slot_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 2.1f},
    {"m.tooth_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 2.5f},
    {"m.airgap", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1},
    QUELM_ROTOR_COUNT_FIELDS(12, 3, kNoStart),
};

// ROTOR_SR: the switched-reluctance rotor. The pole arc is a share of the pitch (its parameter
// line says per cent) but is bounded as a length, in millimetres; the linear machine's pole
// distance is the dialog's rule (from the coordinate system), no start of the set. No curve
// field: the iron keys stay as the previous template left them.
inline constexpr TemplateField kRotorSr[] = {
    {"m.shaftrad", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, 12},
    {"m.slotradius", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm, 28},
    {"m.rotradius", K::Real, P::Par, 3, false, 0, true, {}, {}, U::mm, 33.5f},
    {"m.airgap", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 1},
    {"m.rotpolarc", K::Real, P::Par, 5, false, 0, true, {}, {}, U::mm, 30},
    {"m.rotpolta", K::Real, P::Par, 6, false, 0, true, {}, {}, U::degree, 0},
    {"m.topradius", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm, 1},
    {"m.nodedist", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, 1},
    {"m.begin", K::Real, P::Par, 9, false, 0, true, {}, {}, U::none, 0},
    {"m.single_side", K::Real, P::Par, 10, false, 0, true, {}, {}, U::none, 0},
    {"m.linear", K::Real, P::Par, 11, false, 0, true, {}, {}, U::mm},
    QUELM_ROTOR_COUNT_FIELDS(6, 1, kNoStart),
};

// ROTOR_ASYN: the double-cage rotor.
inline constexpr TemplateField kRotorAsyn[] = {
    {"m.stator_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 420},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 200},
    {"m.airgap", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 1},
    {"m.slot_bs2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_hs2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_b32", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 12},
    {"m.slot_h32", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 12},
    {"m.slot_b42", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 7},
    {"m.slot_h42", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 12},
    {"m.slot_b52", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 30},
    {"m.slot_b62", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 20},
    {"m.slot_h52", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 15},
    {"m.slot_h62", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 40},
    {"m.slot_h72", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 15},
    {"m.nodedist", K::Real, P::Par, 15, false, 0, false, {}, {}, U::none, 1},
    QUELM_ROTOR_COUNT_FIELDS(18, 1, 0),
    QUELM_ROTOR_CURVE_FIELD,
};

// ROT_HSM: the salient-pole rotor with damper bars. The rotor diameter is read before the air
// gap and placed after it.
inline constexpr TemplateField kRotHsm[] = {
    {"m.inside_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 60},
    {"m.gap_pol_shaft", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 1},
    {"m.core_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 20},
    {"m.pole_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 16},
    {"m.pole_rad", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 42},
    {"m.core_width2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 40},
    {"m.core_width1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 40},
    {"m.pole_width_r", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 50},
    {"m.pole_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 52},
    {"m.slot_width", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_height", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 2},
    {"m.damper_diam", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 4},
    {"m.damper_div", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 7},
    {"m.rotor_diam", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 200},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 1},
    QUELM_ROTOR_COUNT_FIELDS(6, 1, 60),
    QUELM_ROTOR_CURVE_FIELD,
};

// ROTOR_5: the slotted ring with holes. The slot's width or angle (by m.slot_ori) is bounded as
// a width, in millimetres.
inline constexpr TemplateField kRotor5[] = {
    {"m.rotor_re", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 120},
    {"m.rotor_ae", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 112},
    {"m.rotor_ri", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 60},
    {"m.rotor_ro", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 50},
    {"m.hole_angle1", K::Real, P::Par, 5, false, 0, false, {}, {}, U::degree, 10},
    {"m.hole_circle", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 80},
    {"m.hole_rad1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 8},
    {"m.hole_angle2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::degree, 20},
    {"m.hole_circle2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 95},
    {"m.hole_rad2", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 6},
    {"m.num_layer", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 2},
    {"m.slot_ori", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.slot_b_ang", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 28},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    QUELM_ROTOR_COUNT_FIELDS(10, 1, kNoStart),
    QUELM_ROTOR_CURVE_FIELD,
};

// Magnets_EMB: the outline of a rotor with embedded magnets. Its parameter lines (and so the
// script export) name the counts the pole counts: m.num_poles and m.npols_gen, else
// m.tot_num_sl and m.num_sl_gen, into the integer cells of the slot counts.
inline constexpr TemplateField kMagnetsEmb[] = {
    {"m.yoke_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 10},
    {"m.rotor_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 300},
    {"m.iron_h1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 10},
    {"m.iron_h2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 10},
    {"m.iron_h3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 10},
    {"m.iron_h4", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 10},
    {"m.magn_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 20},
    {"m.magn_height", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 100},
    {"m.iron_shape", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 250},
    {"m.nodedist", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 1},
    {"m.num_poles", K::Integer, P::Ipar, 1, false, 0, false, "m.tot_num_sl", "m.tot_num_sl",
     U::count, 4},
    {"m.npols_gen", K::Integer, P::Ipar, 2, false, 0, false, "m.num_sl_gen", "m.num_sl_gen",
     U::count, 1},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
    QUELM_ROTOR_CURVE_FIELD,
};

// --- Rotor_FC, Rotor_FC2: pole pieces with magnets between the poles -------------------------

// The pole counts, read as reals into gpar(1..2) and rounded into ipar(1..2), where the template
// counts them (and its dialog starts them), and the reference angle.
#define QUELM_ROTOR_REAL_POLE_FIELDS                                                            \
  {"m.num_poles", K::Real, P::Gpar, 1, false, 0, false, {}, {}, U::count, kNoStart, 1},         \
      {"m.npols_gen", K::Real, P::Gpar, 2, false, 0, false, {}, {}, U::count, kNoStart, 2},     \
      {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree, 0}

inline constexpr TemplateField kRotorFc[] = {
    {"m.yoke_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 1080},
    {"m.yoke_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 30},
    {"m.rotor_rad", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 1297},
    {"m.iron_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 20},
    {"m.iron_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.5f},
    {"m.iron_h3", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 1.6f},
    {"m.iron_b", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 18},
    {"m.magn_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 22},
    {"m.magn_height", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 110},
    {"m.iron_bfe", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1},
    {"m.iron_shape", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 200},
    {"m.iron_hp", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 20},
    {"m.magn_num", K::Real, P::Par, 13, false, 0, false, {}, {}, U::count, 5},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 3},
    QUELM_ROTOR_REAL_POLE_FIELDS,
    QUELM_ROTOR_CURVE_FIELD,
};

inline constexpr TemplateField kRotorFc2[] = {
    {"m.yoke_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 35},
    {"m.yoke_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10},
    {"m.rotor_rad", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 100},
    {"m.iron_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 3},
    {"m.iron_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 4},
    {"m.iron_b", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 8},
    {"m.magn_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 10},
    {"m.magn_height", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 35},
    {"m.magn_num", K::Real, P::Par, 9, false, 0, false, {}, {}, U::count, 3},
    {"m.iron_bfe", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 2},
    {"m.iron_shape", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 50},
    {"m.iron_hp", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 5},
    {"m.iron_bfo", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 5},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_ROTOR_REAL_POLE_FIELDS,
    QUELM_ROTOR_CURVE_FIELD,
};

// --- The induction-machine rotors and the yoke ------------------------------------------------
// Their readers read a list in two parts with the count of slots to generate between them,
// which they read themselves (the symmetry `calc_symm` found gives it without a read): the
// field of that count stands between the two parts, at k...GeneratedAt.

// ROTOR_SR_ASYN: the induction-machine rotor slot. The dialog's default set takes the
// dimensions from the last script call (they have no starting values) and starts the counts at
// 0. The wedge's relative permeability and the iron-length ratio have no unit.
inline constexpr TemplateField kRotorSrAsyn[] = {
    {"m.outside_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm},
    {"m.slot_hs", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm},
    {"m.wedge_width1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm},
    {"m.wedge_height", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm},
    {"m.wedge_width2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm},
    {"m.slot_bns", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm},
    {"m.slot_hkr", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm},
    {"m.slot_ho", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm},
    {"m.slot_hcuo", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm},
    {"m.slot_hzw", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm},
    {"m.slot_hcuu", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm},
    {"m.lfedivliR", K::Real, P::Par, 16, false, 0, true, {}, {}, U::none},
    {"m.num_layer", K::Real, P::Ipar, 3, false, 0, false, {}, {}, U::count},
    {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count, 0},
    {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count, 0},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
    {"m.mcvNameYoke", K::Text, P::Curve1},
    {"m.mcvNameTeeth", K::Text, P::Curve2},
    {"m.muerKeil", K::Real, P::Par, 15, false, 0, true, {}, {}, U::none},
};
inline constexpr std::size_t kRotorSrAsynGeneratedAt = 17;

// ROTOR_KL_ASYN: the cage rotor. No parameter line names its fields; the slot's dimensions are
// lengths, the conductivities of its bars (m.AK_kappa...) have no unit of these.
inline constexpr TemplateField kRotorKlAsyn[] = {
    {"m.outside_diam", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm},
    {"m.AK_bs2", K::Real, P::Par, 3, false, 0, true, {}, {}, U::mm},
    {"m.AK_hs2", K::Real, P::Par, 4, false, 0, true, {}, {}, U::mm},
    {"m.AK_b12", K::Real, P::Par, 5, false, 0, true, {}, {}, U::mm},
    {"m.AK_h22", K::Real, P::Par, 6, false, 0, true, {}, {}, U::mm},
    {"m.AK_b22", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm},
    {"m.AK_b32", K::Real, P::Par, 8, false, 0, true, {}, {}, U::mm},
    {"m.AK_h32", K::Real, P::Par, 9, false, 0, true, {}, {}, U::mm},
    {"m.AK_b42", K::Real, P::Par, 10, false, 0, true, {}, {}, U::mm},
    {"m.AK_h42", K::Real, P::Par, 11, false, 0, true, {}, {}, U::mm},
    {"m.AK_bstr52", K::Real, P::Par, 12, false, 0, true, {}, {}, U::mm},
    {"m.AK_h52", K::Real, P::Par, 13, false, 0, true, {}, {}, U::mm},
    {"m.AK_b52", K::Real, P::Par, 14, false, 0, true, {}, {}, U::mm},
    {"m.AK_h62", K::Real, P::Par, 15, false, 0, true, {}, {}, U::mm},
    {"m.AK_b62", K::Real, P::Par, 16, false, 0, true, {}, {}, U::mm},
    {"m.AK_bstr62", K::Real, P::Par, 17, false, 0, true, {}, {}, U::mm},
    {"m.AK_h72", K::Real, P::Par, 18, false, 0, true, {}, {}, U::mm},
    {"m.nodedist", K::Real, P::Par, 19, false, 0, false, {}, {}, U::none},
    {"m.airgap", K::Real, P::Par, 20, false, 0, false, {}, {}, U::mm},
    {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count},
    {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
    {"m.AK_mcvRotor", K::Text, P::Curve1},
    {"m.muerKeil", K::Real, P::Par, 27, false, 0, true, {}, {}, U::none},
    {"m.lfedivliR", K::Real, P::Par, 28, false, 0, true, {}, {}, U::none},
    {"m.AK_kappa2", K::Real, P::Par, 21, false, 0, true, {}, {}, U::none},
    {"m.AK_kappa3", K::Real, P::Par, 22, false, 0, true, {}, {}, U::none},
    {"m.AK_kappa4", K::Real, P::Par, 23, false, 0, true, {}, {}, U::none},
    {"m.AK_kappa5", K::Real, P::Par, 24, false, 0, true, {}, {}, U::none},
    {"m.AK_kappa6", K::Real, P::Par, 25, false, 0, true, {}, {}, U::none},
    {"m.AK_kappa7", K::Real, P::Par, 26, false, 0, true, {}, {}, U::none},
};
inline constexpr std::size_t kRotorKlAsynGeneratedAt = 21;

// JOCH_WELLE: the yoke with its channels and the star shaft. Its channel type is a code; the shaft's relative
// permeability and the iron-length ratio have no unit.
inline constexpr TemplateField kJochWelle[] = {
    {"m.JW_typeV2", K::Integer, P::Ipar, 3, false, 0, true, {}, {}, U::none},
    {"m.JW_raJ2", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm},
    {"m.JW_riJ2", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm},
    {"m.JW_raVo2", K::Real, P::Par, 3, false, 0, true, {}, {}, U::mm},
    {"m.JW_raVu2", K::Real, P::Par, 4, false, 0, true, {}, {}, U::mm},
    {"m.JW_bVo2", K::Real, P::Par, 5, false, 0, true, {}, {}, U::mm},
    {"m.JW_bVi2", K::Real, P::Par, 6, false, 0, true, {}, {}, U::mm},
    {"m.JW_bVu2", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm},
    {"m.JW_hVo2", K::Real, P::Par, 8, false, 0, true, {}, {}, U::mm},
    {"m.JW_hVu2", K::Real, P::Par, 9, false, 0, true, {}, {}, U::mm},
    {"m.JW_bSWo2", K::Real, P::Par, 10, false, 0, true, {}, {}, U::mm},
    {"m.JW_bSWu2", K::Real, P::Par, 11, false, 0, true, {}, {}, U::mm},
    {"m.JW_hSW2", K::Real, P::Par, 12, false, 0, true, {}, {}, U::mm},
    {"m.JW_nodedistJW2", K::Real, P::Par, 13, false, 0, true, {}, {}, U::none},
    {"m.JW_tnSlotsJW2", K::Integer, P::Ipar, 1, false, 0, true, {}, {}, U::count},
    {"m.JW_nSlotsgJW2", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count},
    {"m.JW_zeroAngleJW2", K::Real, P::Gpar, 3, false, 0, true, {}, {}, U::degree},
    {"m.JW_mcvJoch2", K::Text, P::Curve1},
    {"m.JW_muerWelle2", K::Real, P::Par, 14, false, 0, true, {}, {}, U::none},
    {"m.lfedivliR", K::Real, P::Par, 15, false, 0, true, {}, {}, U::none},
};
inline constexpr std::size_t kJochWelleGeneratedAt = 15;

}  // namespace quelm::model::rotor_fields
