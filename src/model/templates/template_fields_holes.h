// The parameter fields of the hole templates, each list in the order its script reader reads it
// (template_fields.h).
#pragma once

#include "model/templates/template_fields.h"

namespace quelm::model::hole_fields {

using K = FieldKind;
using P = FieldPlace;
using U = TplUnit;

// The outline of a hole, shared by all three: its circle, its two radii, the distances of their
// centres, the radial distance and the nodes on it, each with the dialog's starting value.
#define QUELM_HOLE_OUTLINE_FIELDS(circle, rad1, rad2, b1, b2, r_dist, nodes)                   \
  {"m.hole_circle", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, circle},              \
      {"m.hole_rad1", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, rad1},              \
      {"m.hole_rad2", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, rad2},              \
      {"m.hole_b1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, b1},                  \
      {"m.hole_b2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, b2},                  \
      {"m.hole_r_dist", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, r_dist},          \
      {"m.num_nodes", K::Real, P::Par, 7, false, 0, false, {}, {}, U::count, nodes}

// HOLE_TEETH: holes in the teeth. The teeth the holes go into: the counts and the reference
// angle of the slotted part, as the count lines of the template dialog give them.
inline constexpr TemplateField kHoleTeeth[] = {
    QUELM_HOLE_OUTLINE_FIELDS(100, 8, 10, 2, 3, 25, 24),
    {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count, 24},
    {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count, 6},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
};

// HOLE_GENERAL: a hole per section.
inline constexpr TemplateField kHoleGeneral[] = {
    QUELM_HOLE_OUTLINE_FIELDS(100, 5, 5.5f, 2, 2, 25, 20),
    {"m.conn_line", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, 1},
    {"m.conn_linepos", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 0},
    {"m.hole_first", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0},
    {"m.hole_last", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 0},
    {"m.tot_num_holes", K::Integer, P::Ipar, 1, false, 0.0f, true, {}, {}, U::count, 24},
    {"m.num_holes_gen", K::Integer, P::Ipar, 2, false, 0.0f, true, {}, {}, U::count, 6},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
};

// HOLE_MULTI: several holes per section. It takes its section counts as HOLE_GENERAL does:
// without them its template would build nothing.
inline constexpr TemplateField kHoleMulti[] = {
    QUELM_HOLE_OUTLINE_FIELDS(200, 5, 5, 2, 2, 10, 10),
    {"m.conn_line", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, 1},
    {"m.conn_linepos", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 0},
    {"m.num_holes", K::Real, P::Par, 10, false, 0, false, {}, {}, U::count, 1},
    {"m.hole_dist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 0},
    {"m.hole_first", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 0},
    {"m.hole_last", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 0},
    {"m.tot_num_holes", K::Integer, P::Ipar, 1, false, 0.0f, true, {}, {}, U::count, 24},
    {"m.num_holes_gen", K::Integer, P::Ipar, 2, false, 0.0f, true, {}, {}, U::count, 6},
};

}  // namespace quelm::model::hole_fields
