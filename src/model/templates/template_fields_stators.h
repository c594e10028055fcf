// The parameter fields of the stator templates, each list in the order its script reader reads
// it (template_fields.h).
#pragma once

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

}  // namespace quelm::model::stator_fields
