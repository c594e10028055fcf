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
#define QUELM_STATOR_COUNT_FIELDS(total_start, generated_start)                                \
  {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count, total_start},   \
      {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count,             \
       generated_start},                                                                      \
      {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree}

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
    QUELM_STATOR_COUNT_FIELDS(kNoStart, kNoStart),
    {"m.rlength", K::Real, P::None, 0, true, 100.0f, true, {}, {}, U::none},
    QUELM_STATOR_CURVE_FIELD,
};

}  // namespace quelm::model::stator_fields
