// The parameter fields of the stator templates, each list in the order its script reader reads
// it (template_fields.h).
#pragma once

#include <cstddef>

#include "model/templates/template_fields.h"

namespace quelm::model::stator_fields {

using K = FieldKind;
using P = FieldPlace;
using U = TplUnit;

// The slot counts and reference angle shared by most stators: slots on the circle, slots built
// and the angle the first slot starts at.
#define QUELM_STATOR_COUNT_FIELDS(total_start, generated_start, angle_start)                    \
  {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count, total_start},   \
      {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count,             \
       generated_start},                                                                      \
      {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree, angle_start}

// The counts of a template whose parameter lines (and so the script export) name them the pole
// counts: m.num_poles and m.npols_gen, else m.tot_num_sl and m.num_sl_gen, into the INTEGER cells
// of the slot counts.
#define QUELM_STATOR_POLE_COUNT_FIELDS(total_start, generated_start, angle_start)              \
  {"m.num_poles", K::Integer, P::Ipar, 1, false, 0, false, "m.tot_num_sl", "m.tot_num_sl",    \
   U::count, total_start},                                                                    \
      {"m.npols_gen", K::Integer, P::Ipar, 2, false, 0, false, "m.num_sl_gen", "m.num_sl_gen",  \
       U::count, generated_start},                                                            \
      {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree, angle_start}

// The iron's magnetisation-curve file.
#define QUELM_STATOR_CURVE_FIELD {"m.mcvkey_yoke", K::Text, P::Curve1}

// STATOR_3 (and STA/ROT_3): the general slot generator. The counts start from the machine's
// (the dialog's default set takes them from there).
inline constexpr TemplateField kStator3[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, 130},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm, 70},
    {"m.slot_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 20},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 3},
    {"m.slot_r1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 0},
    {"m.slot_r2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0},
    {"m.wedge_width1", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 0},
    {"m.wedge_width2", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 0},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1},
    {"m.middle_line", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 0},
    {"m.tooth_width", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 9},
    {"m.slot_top_sh", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 0},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    {"m.delta_angle_ndchn", K::Real, P::None, 0, true, 0.0f, true, {}, {}, U::degree},
    QUELM_STATOR_COUNT_FIELDS(kNoStart, kNoStart, kNoStart),
    {"m.rlength", K::Real, P::None, 0, true, 100.0f, true, {}, {}, U::none},
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_1: the general slot generator in radii.
inline constexpr TemplateField kStator1[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 10},
    {"m.tip_rh2", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10.5f},
    {"m.tip_rh1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 11},
    {"m.slot_rf2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 14},
    {"m.slot_rf1", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 14.5f},
    {"m.yoke_rad2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 20},
    {"m.yoke_rad", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 20},
    {"m.slot_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1},
    {"m.tooth_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3},
    {"m.airgap", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1},
    QUELM_STATOR_COUNT_FIELDS(10, 3, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_KS1: the slot in its own terms, with a tooth width.
inline constexpr TemplateField kStatorKs1[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 140},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 60},
    {"m.slot_angle", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 30},
    {"m.slot_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 25},
    {"m.slot_topwidth", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 20},
    {"m.slot_bk", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 20.5f},
    {"m.slot_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2.4f},
    {"m.slot_h1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1.1f},
    {"m.slot_h2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_r1", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_r2", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 2},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.tooth_width", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 0},
    {"m.middle_line", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 2},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_STATOR_COUNT_FIELDS(12, 1, 0),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_KS2: the slot in its own terms, with two distances.
inline constexpr TemplateField kStatorKs2[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 100},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 50},
    {"m.slot_angle", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 60},
    {"m.slot_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 15},
    {"m.slot_topwidth", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 13},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_h1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_h2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 3},
    {"m.slot_r1", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3},
    {"m.slot_r2", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 3},
    {"m.middle_line", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 0},
    {"m.slot_top_sh", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 1},
    QUELM_STATOR_COUNT_FIELDS(12, 1, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_KS3: the slot in its own terms, with one distance.
inline constexpr TemplateField kStatorKs3[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 100},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 40},
    {"m.slot_angle", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 40},
    {"m.slot_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 20},
    {"m.slot_topwidth", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 15},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_h1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_r2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 4},
    {"m.middle_line", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0},
    {"m.slot_top_sh", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 1},
    QUELM_STATOR_COUNT_FIELDS(9, 1, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// Stator_OFRUN (and Stator_S41): the open slot with a wedge.
inline constexpr TemplateField kStatorOfrun[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 200},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 100},
    {"m.slot_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 30},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_r2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_dk", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 12},
    {"m.wedge_b1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_bs", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 9},
    {"m.slot_bn", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 9},
    {"m.num_layer", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 2},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 1},
    QUELM_STATOR_COUNT_FIELDS(12, 1, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_BG: the slot with a yoke of its own diameter.
inline constexpr TemplateField kStatorBg[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 40},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 22},
    {"m.yoke_diam_ins", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 34.4f},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.slot_h3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 3.95f},
    {"m.slot_r1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 0.8f},
    {"m.slot_r2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.7f},
    {"m.tooth_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3.2f},
    {"m.middle_line", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 1},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 1},
    {"m.tip_rad", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 0},
    {"m.slottooth", K::Real, P::Par, 14, true, 0.0f, true, {}, {}, U::mm, 0},
    QUELM_STATOR_COUNT_FIELDS(6, 1, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_4 (and STA/ROT_4): the layered slot with wedges. The counts start from the machine's
// (the dialog's default set takes them from there).
inline constexpr TemplateField kStator4[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, 130},
    {"m.slot_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 20},
    {"m.slot_h1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 0.8f},
    {"m.slot_h2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 1.2f},
    {"m.slot_h3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.4f},
    {"m.slot_h4", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2},
    {"m.inside_diam", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm, 70},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.9f},
    {"m.slot_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 8},
    {"m.wedge_width1", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 9.4f},
    {"m.wedge_width2", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 7.2f},
    {"m.wedge_width3", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 7.2f},
    {"m.num_layer", K::Real, P::Par, 13, false, 0, false, {}, {}, U::count, 2},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    {"m.delta_angle_ndchn", K::Real, P::None, 0, true, 0.0f, true, {}, {}, U::degree},
    QUELM_STATOR_COUNT_FIELDS(kNoStart, kNoStart, 0),
    {"m.el_order_ag", K::Real, P::None, 0, false, 0.0f, true, {}, {}, U::none},
    {"m.rlength", K::Real, P::None, 0, true, 100.0f, true, {}, {}, U::none},
    QUELM_STATOR_CURVE_FIELD,
    {"m.mcvkey_wedge", K::Text, P::Curve2, 0, true},
};

// STATOR_2: the two-layer slot generator in radii.
inline constexpr TemplateField kStator2[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 10},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 20},
    {"m.slot_t1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 1},
    {"m.slot_t2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.slot_t3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.slot_depth", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 6},
    {"m.slot_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 3.5f},
    {"m.corner_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 4.5f},
    {"m.nodedist", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1},
    {"m.num_layer", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 0},
    QUELM_STATOR_COUNT_FIELDS(10, 2, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_SR: the switched-reluctance stator, without reference angle or curve file. The pole
// arc is bounded in the unit of the other dimensions.
inline constexpr TemplateField kStatorSr[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 8},
    {"m.slot_bottom_r", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10},
    {"m.yoke_rad", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 12},
    {"m.tooth_bes", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 25},
    {"m.slot_tps", K::Real, P::Par, 5, false, 0, false, {}, {}, U::degree, 22.5f},
    {"m.tip_rad", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 0},
    {"m.airgap", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1},
    {"m.nodedist", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, 1},
    {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count, 6},
    {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count, 1},
};

// STATOR_7 (and STAT/ROT_7): the unsymmetric slot. The starting values are STATOR_7's (the
// dialog of STAT/ROT_7 starts from values of its own).
inline constexpr TemplateField kStator7[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 450},
    {"m.gap_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 250},
    {"m.slot_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 80},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 9},
    {"m.slot_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 16},
    {"m.slot_h3", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 30},
    {"m.slot_h4", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 7},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 12},
    {"m.slot_r2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 7},
    {"m.slot_width", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 4},
    {"m.tooth_width", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 30},
    {"m.tooth_width2", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 18},
    {"m.tip_width", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 25},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 3},
    QUELM_STATOR_COUNT_FIELDS(8, 1, 0),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR3_Linear: the slotted strip of a linear motor.
inline constexpr TemplateField kStator3Linear[] = {
    {"m.l_corner_x0", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 10},
    {"m.l_corner_y0", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10},
    {"m.slot_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 20},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 2},
    {"m.tip_slot", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 3},
    {"m.yoke_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 8},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_r2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 5},
    {"m.width_bz", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 25},
    {"m.tooth_width", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 10},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.cood_system", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 1},
    {"m.middle_line", K::Real, P::Par, 15, false, 0, false, {}, {}, U::none, 1},
    QUELM_STATOR_COUNT_FIELDS(1, 1, 0),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_KW: concentrated coils.
inline constexpr TemplateField kStatorKw[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 1300},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 1500},
    {"m.slot_t1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_t2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_t3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_depth", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 147},
    {"m.slot_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 41.5f},
    {"m.corner_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 45.5f},
    {"m.tooth_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 43.5f},
    {"m.tip_width", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 43.5f},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 3},
    {"m.wedge_air_sh", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1},
    QUELM_STATOR_COUNT_FIELDS(48, 1, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_5: the salient poles. The fourteen dimensions go to the template alone; the pole
// counts land in the cells of the slot counts.
inline constexpr TemplateField kStator5[] = {
    {"m.rexter", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, 110},
    {"m.router", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm, 100},
    {"m.rback", K::Real, P::Par, 3, false, 0, true, {}, {}, U::mm, 90},
    {"m.rinner", K::Real, P::Par, 4, false, 0, true, {}, {}, U::mm, 50},
    {"m.eccentr1", K::Real, P::Par, 5, false, 0, true, {}, {}, U::mm, 20},
    {"m.rpol1", K::Real, P::Par, 6, false, 0, true, {}, {}, U::mm, 70},
    {"m.rpolend", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm, 7},
    {"m.widthpol", K::Real, P::Par, 8, false, 0, true, {}, {}, U::mm, 120},
    {"m.width", K::Real, P::Par, 9, false, 0, true, {}, {}, U::mm, 60},
    {"m.angle", K::Real, P::Par, 10, false, 0, true, {}, {}, U::degree, 45},
    {"m.eccentr2", K::Real, P::Par, 11, false, 0, true, {}, {}, U::mm, 20},
    {"m.rpol2", K::Real, P::Par, 12, false, 0, true, {}, {}, U::mm, 55},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, true, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 14, false, 0, true, {}, {}, U::mm, 1},
    {"m.num_poles", K::Integer, P::Ipar, 1, false, 0, false, "m.tot_num_sl", {}, U::count, 2},
    {"m.npols_gen", K::Integer, P::Ipar, 2, false, 0, false, "m.num_sl_gen", {}, U::count, 2},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_flswi: the flux-switching stator, without a curve file.
inline constexpr TemplateField kStatorFlswi[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, 70},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm, 130},
    {"m.magn_width", K::Real, P::Par, 3, false, 0, true, {}, {}, U::mm, 6},
    {"m.magn_num", K::Real, P::Par, 4, false, 0, true, {}, {}, U::count, 1},
    {"m.tooth_width", K::Real, P::Par, 5, false, 0, true, {}, {}, U::mm, 4},
    {"m.wdg_width", K::Real, P::Par, 6, false, 0, true, {}, {}, U::mm, 3},
    {"m.wdg_height", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm, 45},
    {"m.windg_loc", K::Real, P::Par, 8, false, 0, true, {}, {}, U::none, 0},
    {"m.nodedist", K::Real, P::Par, 9, false, 0, true, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 10, false, 0, true, {}, {}, U::mm, 1},
    {"m.single_side", K::Real, P::Par, 11, false, 0, true, {}, {}, U::none, 0},
    {"m.linear", K::Real, P::Par, 12, false, 0, true, {}, {}, U::mm, 0},
    QUELM_STATOR_COUNT_FIELDS(12, 1, kNoStart),
};

// STATOR_6_MAGN: shell magnets in a stator housing.
inline constexpr TemplateField kStator6Magn[] = {
    {"m.magn_r1", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 18},
    {"m.eccentr", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 0},
    {"m.magn_a2", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 45},
    {"m.magn_r2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 23},
    {"m.magn_r3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 6},
    {"m.magn_a3", K::Real, P::Par, 6, false, 0, false, {}, {}, U::degree, 15},
    {"m.magn_b1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 60},
    {"m.magn_h1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 27},
    {"m.magn_h2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 16},
    {"m.yoke_rp", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 35},
    {"m.magn_a4", K::Real, P::Par, 11, false, 0, false, {}, {}, U::degree, 45},
    {"m.magn_r4", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 20},
    {"m.yoke_height", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 3},
    {"m.yoke_b2", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 67},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_STATOR_POLE_COUNT_FIELDS(2, 1, 0),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_ASYN: the induction-machine stator. Its reader reads the fields before the slots to
// generate (the first kStatorAsynCountsAt), takes those from the symmetry found or reads them
// itself, then reads the rest.
inline constexpr TemplateField kStatorAsyn[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 370},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 220},
    {"m.slot_hs", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 3},
    {"m.wedge_width1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 3.2f},
    {"m.wedge_height", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 5},
    {"m.wedge_width2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 15},
    {"m.slot_bns", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 24},
    {"m.slot_hkr", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 5.5f},
    {"m.slot_ho", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 5},
    {"m.slot_hcuo", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 20},
    {"m.slot_hzw", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 4},
    {"m.slot_hcuu", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 20},
    {"m.num_layer", K::Real, P::Par, 13, false, 0, false, {}, {}, U::count, 2},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count, 24},
    {"m.lfedivliS", K::Real, P::Par, 16, false, 0, true, {}, {}, U::none},
    // Taken from the symmetry found, else read by the reader itself.
    {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count, 1},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree, 0},
    {"m.mcvNameYoke", K::Text, P::Curve1},
    {"m.mcvNameTeeth", K::Text, P::Curve2},
    {"m.muerCase", K::Real, P::None, 0, false, 0, true, {}, {}, U::none},
    {"m.muerKeil", K::Real, P::None, 0, false, 0, true, {}, {}, U::none},
};
inline constexpr std::size_t kStatorAsynCountsAt = 17;  // m.num_sl_gen
static_assert(kStatorAsyn[kStatorAsynCountsAt].name == "m.num_sl_gen");

// Linmot 4: the linear motor's stator with its magnets, laid from the dialog alone (no script
// reader reads it), so the fields are its parameter lines. The counts are the dialog's fixed
// ones, no field's. The magnet width is a share in per cent when positive, a width in mm when
// negative: it has no one unit.
inline constexpr TemplateField kLinmot4[] = {
    {"m.arm_length", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 100},
    {"m.slot_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 6},
    {"m.slot_width", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 2},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0.8f},
    {"m.yoke_height", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 10},
    {"m.tooth_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 1.95f},
    {"m.t_width_end", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2},
    {"m.length_end", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 6},
    {"m.height_end", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 2},
    {"m.inside_diam", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 20},
    {"m.magn_height", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 3},
    {"m.magn_p_width", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 10},
    {"m.magn_width", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 90},
    {"m.magn_y_height", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 3},
    {"m.magn_i_diam", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 4},
    {"m.magn_fill", K::Real, P::Par, 16, false, 0, false, {}, {}, U::none, 0},
    {"m.nodedist", K::Real, P::Par, 17, false, 0, false, {}, {}, U::none, 1},
    {"m.middle_line", K::Real, P::Par, 18, false, 0, false, {}, {}, U::none, 1},
};

}  // namespace quelm::model::stator_fields
