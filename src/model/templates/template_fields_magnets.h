// The parameter fields of the magnet templates, each list in the order its script reader reads
// it (template_fields.h). The remanence m.magn_rem has no starting value of its own: the dialog
// starts it from the model's magnet (the default set's `remanence_at`). Nor have the pole
// counts: the dialog starts them in ipar (the default set's `counts`), where the template counts
// them.
#pragma once

#include "model/templates/template_fields.h"
#include "model/templates/template_fields_stators.h"

namespace quelm::model::magnet_fields {

using K = FieldKind;
using P = FieldPlace;
using U = TplUnit;

// The pole counts read as reals into gpar(1..2), rounded into ipar(1..2) by the reader, and the
// angle the first pole starts at.
#define QUELM_MAGNET_POLE_FIELDS(angle_start)                                                   \
  {"m.num_poles", K::Real, P::Gpar, 1, false, 0, false, {}, {}, U::count, kNoStart, 1},        \
      {"m.npols_gen", K::Real, P::Gpar, 2, false, 0, false, {}, {}, U::count, kNoStart, 2},    \
      {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree, angle_start}

// The counts of MAGNET and MAGNET_SHELL, which their parameter lines (and so the script export)
// name the pole counts: m.num_poles and m.npols_gen, else m.tot_num_sl and m.num_sl_gen, into
// the INTEGER cells of the slot counts.
#define QUELM_MAGNET_COUNT_FIELDS(total_start, generated_start, angle_start)                  \
  {"m.num_poles", K::Integer, P::Ipar, 1, false, 0, false, "m.tot_num_sl", "m.tot_num_sl",    \
   U::count, total_start},                                                                    \
      {"m.npols_gen", K::Integer, P::Ipar, 2, false, 0, false, "m.num_sl_gen", "m.num_sl_gen", \
       U::count, generated_start},                                                            \
      {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree, angle_start}

// The pole counts of the checked readers (Magnet-Sector, Magnet Iron 4): reals rounded into
// ipar alone, then the angle, the shaft's conductivity (S/m) in par(16) and the curve files of
// the iron and the shaft.
#define QUELM_MAGNET_CHECKED_POLE_FIELDS(angle_start, shaft_start)                              \
  {"m.num_poles", K::Real, P::None, 0, false, 0, false, {}, {}, U::count, kNoStart, 1},        \
      {"m.npols_gen", K::Real, P::None, 0, false, 0, false, {}, {}, U::count, kNoStart, 2},    \
      {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree, angle_start},     \
      {"m.cond_shaft", K::Real, P::Par, 16, false, 0, false, {}, {}, U::none, shaft_start},     \
      QUELM_STATOR_CURVE_FIELD, {"m.mcvkey_mshaft", K::Text, P::Curve2}

// --- Magnet-Sector ------------------------------------------------------------

// Magnet-Sector: surface magnets as ring sectors (the width in per cent of the pole, or in mm
// when negative).
inline constexpr TemplateField kMagnetSector[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 33.5f},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 20},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 5},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 80},
    {"m.airgap", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1},
    {"m.nodedist", K::Real, P::Par, 6, false, 0, false, {}, {}, U::none, 1},
    {"m.condshaft_r", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 20},
    {"m.magn_num", K::Real, P::Par, 8, false, 0, false, {}, {}, U::count, 1},
    {"m.magn_perm", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 28.5f},
    {"m.magn_l", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 100},
    {"m.magn_ori", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1},
    {"m.magn_type", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 2},
    {"m.magn_shape", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 0},
    {"m.br_height", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 0},
    {"m.br_width", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 0},
    QUELM_MAGNET_CHECKED_POLE_FIELDS(0, 0),
};

}  // namespace quelm::model::magnet_fields
