// The parameter fields of the hole templates, each list in the order its script reader reads it
// (template_fields.h), and the dialog lines of a template that are no field's beside it.
#pragma once

#include "model/templates/param_text_catalogue.h"
#include "model/templates/template_fields.h"

namespace quelm::model::hole_fields {

using K = FieldKind;
using P = FieldPlace;
using U = TplUnit;

// The outline of a hole, shared by all three: its circle, its two radii, the distances of their
// centres, the radial distance and the nodes on it, each with the dialog's starting value.
#define QUELM_HOLE_OUTLINE_FIELDS(circle, rad1, rad2, b1, b2, r_dist, nodes)                      \
  {"m.hole_circle", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, circle,                   \
   "Radius 0;0 - R1-center           [mm] m.hole_circle"},                                        \
      {"m.hole_rad1", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, rad1,                   \
       "Radius                R1         [mm] m.hole_rad1"},                                      \
      {"m.hole_rad2", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, rad2,                   \
       "Radius                R2         [mm] m.hole_rad2"},                                      \
      {"m.hole_b1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, b1,                       \
       "Distance middlepoints B1         [mm] m.hole_b1"},                                        \
      {"m.hole_b2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, b2,                       \
       "Distance middlepoints B2         [mm] m.hole_b2"},                                        \
      {"m.hole_r_dist", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, r_dist,               \
       "Radial hole distance             [mm] m.hole_r_dist"},                                    \
      {"m.num_nodes", K::Real, P::Par, 7, false, 0, false, {}, {}, U::count, nodes,               \
       "Number of nodes on the hole           m.num_nodes"}

// HOLE_TEETH: holes in the teeth. The teeth the holes go into: the counts and the reference
// angle of the slotted part, as the count lines of the template dialog give them.
inline constexpr TemplateField kHoleTeeth[] = {
    QUELM_HOLE_OUTLINE_FIELDS(100, 8, 10, 2, 3, 25, 24),
    {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count, 24},
    {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count, 6},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
};

// The dialog line of HOLE_TEETH that is no field's: the node distance, which the reader does not
// read.
inline constexpr CatalogueLine kHoleTeethExtraLines[] = {
    {8, "Rel. Node distance  > 0.5             m.nodedist"},
};

// HOLE_GENERAL: a hole per section.
inline constexpr TemplateField kHoleGeneral[] = {
    QUELM_HOLE_OUTLINE_FIELDS(100, 5, 5.5f, 2, 2, 25, 20),
    {"m.conn_line", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, 1,
     "Generate connecting line (no = 0)     m.conn_line"},
    {"m.conn_linepos", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 0,
     "Connecting line:down = 0; up = 1      m.conn_linepos"},
    {"m.hole_first", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0,
     "First hole: full = 0; half = 1        m.hole_first"},
    {"m.hole_last", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 0,
     "Last hole:  full = 0; half = 1        m.hole_last"},
    {"m.tot_num_holes", K::Integer, P::Ipar, 1, false, 0.0f, true, {}, {}, U::count, 24},
    {"m.num_holes_gen", K::Integer, P::Ipar, 2, false, 0.0f, true, {}, {}, U::count, 6},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
};

// The dialog line of HOLE_GENERAL that is no field's: the node distance, which the reader does
// not read.
inline constexpr CatalogueLine kHoleGeneralExtraLines[] = {
    {12, "Rel. Node distance  > 0.5             m.nodedist"},
};

// HOLE_MULTI: several holes per section. It takes its section counts as HOLE_GENERAL does:
// without them its template would build nothing.
inline constexpr TemplateField kHoleMulti[] = {
    QUELM_HOLE_OUTLINE_FIELDS(200, 5, 5, 2, 2, 10, 10),
    {"m.conn_line", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, 1,
     "Generate connecting line (no = 0)     m.conn_line"},
    {"m.conn_linepos", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 0,
     "Connecting line:down = 0; up = 1      m.conn_linepos"},
    {"m.num_holes", K::Real, P::Par, 10, false, 0, false, {}, {}, U::count, 1,
     "Number of holes/section >= 1          m.num_holes"},
    {"m.hole_dist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 0,
     "Distance between holes           [mm] m.hole_dist"},
    {"m.hole_first", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 0,
     "First hole: full = 0; half = 1        m.hole_first"},
    {"m.hole_last", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 0,
     "Last hole:  full = 0; half = 1        m.hole_last"},
    {"m.tot_num_holes", K::Integer, P::Ipar, 1, false, 0.0f, true, {}, {}, U::count, 24},
    {"m.num_holes_gen", K::Integer, P::Ipar, 2, false, 0.0f, true, {}, {}, U::count, 6},
};

// The dialog line of HOLE_MULTI that is no field's: the node distance, which the reader does not
// read.
inline constexpr CatalogueLine kHoleMultiExtraLines[] = {
    {14, "Rel. Node distance  > 0.5             m.nodedist"},
};

}  // namespace quelm::model::hole_fields
