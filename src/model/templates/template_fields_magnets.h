// The parameter fields of the magnet templates, each list in the order its script reader reads
// it (template_fields.h). The remanence m.magn_rem has no starting value of its own: the dialog
// starts it from the model's magnet (the default set's `remanence_at`). Nor have the pole counts
// a reader takes as reals: the dialog starts them in ipar (the default set's `counts`), where
// the template counts them.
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

// --- Magnet-Sector, Magnet Iron 4 ------------------------------------------------------------

// Magnet-Sector: surface magnets as ring sectors on a rotor or a stator bore (the width in per
// cent of the pole, or in mm when negative).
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

// Magnet Iron 4: a flat magnet buried across the pole axis, with rounded air pockets at its
// ends. Its dialog leaves the angle and the shaft's conductivity as they are.
inline constexpr TemplateField kMagnetIron4[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 580},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 510},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 18},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 140},
    {"m.magn_di_ra", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 9},
    {"m.gap_ma_iron", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2},
    {"m.iron_bfe", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2},
    {"m.air_space_h", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 17},
    {"m.corner_r", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 6},
    {"m.air_sp_ori", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0},
    {"m.magn_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 3},
    {"m.magn_ori", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.iron_shape", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 0},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 3},
    QUELM_MAGNET_CHECKED_POLE_FIELDS(kNoStart, kNoStart),
};

// --- Magnet-VAC, M-Sector-Lin, Magnet_BG -------------------------------------------------------

// Magnet-VAC: curved surface magnets on a rotor or a stator bore (the width in per cent of the
// pole, or in mm when negative).
inline constexpr TemplateField kMagnetVac[] = {
    {"m.rotor_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 100},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 20},
    {"m.magn_hm5", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 35},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, -70},
    {"m.magn_height", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 25},
    {"m.magn_ra1", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 42},
    {"m.magn_ra2", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 48},
    {"m.magn_rem", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, kNoStart},
    {"m.magn_len", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 100},
    {"m.magn_ori", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 1},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1},
    {"m.shaft_rad", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 20},
    {"m.bridge_height", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 15},
    {"m.bridge_width", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 7.5f},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 2},
    QUELM_MAGNET_POLE_FIELDS(0),
    QUELM_STATOR_CURVE_FIELD,
};

// M-Sector-Lin: the magnet row of a linear mover (the width in per cent of the pole, or in mm
// when negative).
inline constexpr TemplateField kMSectorLin[] = {
    {"m.l_corner_x0", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 10},
    {"m.l_corner_y0", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 8},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 80},
    {"m.pole_width", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 40},
    {"m.yoke_heigth", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 8},
    {"m.magn_len", K::Real, P::Par, 7, false, 0, false, {}, {}, U::none, 100},
    {"m.magn_rem", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, kNoStart},
    {"m.gap_ma_yoke", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3},
    {"m.magn_ori", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0},
    {"m.airgap_shape", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 0},
    {"m.magn_type", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.cood_system", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_MAGNET_POLE_FIELDS(0),
    QUELM_STATOR_CURVE_FIELD,
};

// Magnet_BG: V magnets in iron pockets with holes. m.magn_length is the program-wide magnet
// length, not a cell of the parameter record (its parameter line names it m.magn_len).
inline constexpr TemplateField kMagnetBg[] = {
    {"m.iron_da", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 21.3f},
    {"m.iron_di", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 7.95f},
    {"m.iron_db", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 17.8f},
    {"m.iron_ma_angle", K::Real, P::Par, 4, false, 0, false, {}, {}, U::degree, 135},
    {"m.hole_diam", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.5f},
    {"m.hole_angle", K::Real, P::Par, 6, false, 0, false, {}, {}, U::degree, 18},
    {"m.hole_circle", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 13},
    {"m.magn_height", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 3.1f},
    {"m.magn_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 6.4f},
    {"m.magn_dbm", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 0},
    {"m.magn_rad", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 12},
    {"m.magn_displ", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 0},
    {"m.magn_length", K::Real, P::Par, 13, false, 0, true, {}, "m.magn_len", U::none, 100},
    {"m.magn_rmc", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 0.5f},
    {"m.magn_ori_ang", K::Real, P::Par, 15, false, 0, false, {}, {}, U::degree, 0},
    QUELM_MAGNET_POLE_FIELDS(0),
    QUELM_STATOR_CURVE_FIELD,
};

// --- MAGNET, MAGNET_N: the magnet rows of stator and rotor -----------------------------------

// MAGNET: rectangular surface magnets on the rotor iron and on the stator bore, in diameters.
inline constexpr TemplateField kMagnet[] = {
    {"m.st_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 260},
    {"m.st_ma_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 15},
    {"m.st_ma_width", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 60},
    {"m.st_d4s", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 180},
    {"m.st_drs", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 155},
    {"m.st_ma_num", K::Real, P::Par, 6, false, 0, false, {}, {}, U::count, 0},
    {"m.ro_ma_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 17},
    {"m.ro_ma_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 50},
    {"m.ro_bmr", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 110},
    {"m.ro_drr", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 147},
    {"m.ro_dir", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 80},
    {"m.ro_ma_num", K::Real, P::Par, 12, false, 0, false, {}, {}, U::count, 1},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 3},
    QUELM_MAGNET_COUNT_FIELDS(6, 1, kNoStart),
};

// MAGNET_N: rows of flat magnets on the rotor surface and the stator bore. par(6) is not one of
// its dimensions and stays 0.
inline constexpr TemplateField kMagnetN[] = {
    {"m.st_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 0},
    {"m.st_ma_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 0},
    {"m.st_ma_width", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 0},
    {"m.st_dss", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0},
    {"m.st_ma_num", K::Real, P::Par, 5, false, 0, false, {}, {}, U::count, 0},
    {"m.ro_ma_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2.5f},
    {"m.ro_ma_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 4.6f},
    {"m.ro_drr", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 25},
    {"m.ro_dir", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 12},
    {"m.ro_ma_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 3},
    {"m.shaft_diam", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 8},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 1},
    QUELM_MAGNET_POLE_FIELDS(kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// --- MAGNET_SHELL: shell magnets of a stator ---------------------------------------------------

// MAGNET_SHELL: shell magnets inside a round housing, a stator (its counts are the slot
// counts' cells).
inline constexpr TemplateField kMagnetShell[] = {
    {"m.magn_r1", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 26.85f},
    {"m.magn_r2", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 35.1f},
    {"m.magn_r4", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 34},
    {"m.eccentr", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 1},
    {"m.magn_r3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 2.5f},
    {"m.magn_len", K::Real, P::Par, 6, false, 0, false, {}, {}, U::none, 0},
    {"m.magn_b1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 60},
    {"m.magn_h1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 24},
    {"m.magn_h2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 7},
    {"m.magn_rp", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 35.1f},
    {"m.magn_a4", K::Real, P::Par, 11, false, 0, false, {}, {}, U::degree, 90},
    {"m.magn_rem", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, kNoStart},
    {"m.yoke_height", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 3},
    {"m.magn_ori", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 0},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_MAGNET_COUNT_FIELDS(2, 1, 0),
    QUELM_STATOR_CURVE_FIELD,
};

// --- Magnet in Iron, Magnet Iron 2, 3, 5, V, Magnet+Reluct ----------------------------------

// Magnet in Iron: one flat magnet per pole in a pocket across the pole axis.
inline constexpr TemplateField kMagnetInIron[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 33.5f},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 5},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 4},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 39},
    {"m.gap_ma_iron", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 0},
    {"m.air_triangle", K::Real, P::Par, 6, false, 0, false, {}, {}, U::none, 5},
    {"m.iron_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 0.8f},
    {"m.magn_rem", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, kNoStart},
    {"m.shaft_rad", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 5},
    {"m.magn_ori", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 1},
    {"m.iron_shape", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 33.5f},
    {"m.bridge_height", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 0},
    {"m.bridge_width", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 0},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_MAGNET_POLE_FIELDS(0),
    QUELM_STATOR_CURVE_FIELD,
};

// Magnet Iron 2: the magnet off the pole axis between two side gaps.
inline constexpr TemplateField kMagnetIron2[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 30},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 6},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 4},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 25},
    {"m.gap_ma_iron", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1},
    {"m.air_triangle", K::Real, P::Par, 6, false, 0, false, {}, {}, U::none, 1},
    {"m.iron_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1},
    {"m.gap_ma_rigth", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1},
    {"m.gap_ma_left", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 2},
    {"m.magn_rem", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, kNoStart},
    {"m.shaft_rad", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 6},
    {"m.magn_ori", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.iron_shape", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 6},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_MAGNET_POLE_FIELDS(0),
    QUELM_STATOR_CURVE_FIELD,
};

// Magnet Iron 3: one flat magnet, or a shallow V of two, in an air pocket under the pole.
inline constexpr TemplateField kMagnetIron3[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 30},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 6},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 4},
    {"m.iron_bfe", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 3},
    {"m.gap_ma_iron", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1},
    {"m.air_triangle", K::Real, P::Par, 6, false, 0, false, {}, {}, U::none, 1},
    {"m.iron_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1},
    {"m.gap_ma_rigth", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1},
    {"m.gap_ma_left", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 1},
    {"m.shaft_rad", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 6},
    {"m.magn_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 1},
    {"m.magn_ori", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1},
    {"m.iron_shape", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, -2.5f},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_MAGNET_POLE_FIELDS(0),
    QUELM_STATOR_CURVE_FIELD,
};

// Magnet Iron 5: a magnet bar over a thin air layer, with air pockets at its ends and notches
// between the poles (the magnet width fourth, in the order of the template's parameters).
inline constexpr TemplateField kMagnetIron5[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 580},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 500},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 25},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 120},
    {"m.magn_di_ra", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 19},
    {"m.gap_ma_iron", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 4},
    {"m.iron_bfe", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 4},
    {"m.air_space_h", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 17},
    {"m.corner_r", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 4},
    {"m.air_sp_ori", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0},
    {"m.magn_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 3},
    {"m.iron_shape", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 350},
    {"m.air_space_b", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 12},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 3},
    QUELM_MAGNET_POLE_FIELDS(0),
    QUELM_STATOR_CURVE_FIELD,
};

// Magnet Iron V: two magnet bars per pole in a V.
inline constexpr TemplateField kMagnetIronV[] = {
    {"m.rotor_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 33.5f},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 3},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 21.5f},
    {"m.magn_angle", K::Real, P::Par, 5, false, 0, false, {}, {}, U::degree, 130},
    {"m.iron_hs", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 1},
    {"m.iron_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1},
    {"m.gap_ma_iron", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.2f},
    {"m.air_triangle", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 3},
    {"m.iron_shape", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 33.5f},
    {"m.magn_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 3},
    {"m.magn_rem", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, kNoStart},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1},
    {"m.shaft_rad", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 33.5f},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_MAGNET_POLE_FIELDS(0),
    QUELM_STATOR_CURVE_FIELD,
};

// Magnet+Reluct: layers of flux barriers, each with a central magnet and two legs.
inline constexpr TemplateField kMagnetReluct[] = {
    {"m.rotor_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 100},
    {"m.inside_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 20},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 5},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 40},
    {"m.magn_dm", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 25},
    {"m.magn_dm1", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 5},
    {"m.gap_ma_iron", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2},
    {"m.iron_height", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1.5f},
    {"m.corner_rad", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 2},
    {"m.circle_num", K::Real, P::Par, 10, false, 0, false, {}, {}, U::count, 16},
    {"m.slot_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 3},
    {"m.magn_num", K::Real, P::Par, 12, false, 0, false, {}, {}, U::count, 3},
    {"m.iron_shape", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 20},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1},
    QUELM_MAGNET_POLE_FIELDS(0),
    QUELM_STATOR_CURVE_FIELD,
};

}  // namespace quelm::model::magnet_fields
