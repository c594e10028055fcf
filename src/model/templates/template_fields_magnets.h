// The parameter fields of the magnet templates, each list in the order its script reader reads
// it (template_fields.h), and the dialog lines of a template that are no field's beside it. The
// remanence m.magn_rem has no starting value of its own: the dialog starts it from the model's
// magnet (the default set's `remanence_at`). Nor have the pole counts a reader takes as reals:
// the dialog starts them in ipar (the default set's `counts`), where the template counts them.
//
// The dialog lines: the label from column 1, the symbol from column 23 (21 in Magnet in Iron, 24
// in MAGNET_N and MAGNET_SHELL, 26 in Magnet Iron 4 and Magnet Iron 5), the unit in brackets
// closing at column 37, column 38 blank and the script variable from column 39 (40 in line 10 of
// Magnet Iron 2); Magnet_ebm1 has short labels without a variable. Texts are kept as the masks
// print them, odd spellings included.
#pragma once

#include "model/templates/param_text_catalogue.h"
#include "model/templates/template_fields.h"

namespace quelm::model::magnet_fields {

using K = FieldKind;
using P = FieldPlace;
using U = TplUnit;

// The pole counts of the checked readers (Magnet-Sector, Magnet Iron 4): reals rounded into
// ipar alone, then the angle, the shaft's conductivity (S/m) in par(16) and the curve files of
// the iron and the shaft.
#define QUELM_MAGNET_CHECKED_POLE_FIELDS(angle_start, shaft_start)                              \
  {"m.num_poles", K::Real, P::None, 0, false, 0, false, {}, {}, U::count, kNoStart,             \
   nullptr, 1},                                                                                 \
      {"m.npols_gen", K::Real, P::None, 0, false, 0, false, {}, {}, U::count, kNoStart,         \
       nullptr, 2},                                                                             \
      {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree, angle_start},     \
      {"m.cond_shaft", K::Real, P::Par, 16, false, 0, false, {}, {}, U::none, shaft_start},     \
      QUELM_IRON_CURVE_FIELD, {"m.mcvkey_mshaft", K::Text, P::Curve2}

// --- Magnet-Sector, Magnet Iron 4 ------------------------------------------------------------

// Magnet-Sector: surface magnets as ring sectors on a rotor or a stator bore (the width in per
// cent of the pole, or in mm when negative).
inline constexpr TemplateField kMagnetSector[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 33.5f,
     "Radius Magnet airgap side    RA  [mm] m.magn_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 20,
     "Radius iron yoke inside      RI  [mm] m.yoke_rad"},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 5,
     "Magnet height                HM  [mm] m.magn_height"},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 80,
     "Magnet width: > 0: [%]; < 0:[mm]      m.magn_width"},
    {"m.airgap", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {"m.nodedist", K::Real, P::Par, 6, false, 0, false, {}, {}, U::none, 1,
     "Rel. Node distance > 0.5 ..           m.nodedist"},
    {"m.condshaft_r", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 20,
     "Conduct. Shaft Radius:< yoke_rad [mm] m.condshaft_r"},
    {"m.magn_num", K::Real, P::Par, 8, false, 0, false, {}, {}, U::count, 1,
     "Number Magnet sections:   > = 1       m.magn_num"},
    {"m.magn_perm", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 28.5f,
     "Radius Iron RFE between magnets  [mm] m.magn_perm"},
    {"m.magn_l", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 100,
     "Magnet Length: < 150 % air gap length m.magn_l"},
    {"m.magn_ori", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1,
     "Magnet:par = +/-1;Pol = 2;halb = +/-3 m.magn_ori"},
    {"m.magn_type", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 2,
     "MagnType:Ac:1;Acp:2;Rc:3; Rcp:4;AAp:5 m.magn_type"},
    {"m.magn_shape", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 0,
     "Magnet surface radius <= RA    HA[mm] m.magn_shape"},
    {"m.br_height", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 0,
     "Iron bridge height: = 0: none  BH[mm] m.br_height"},
    {"m.br_width", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 0,
     "Iron bridge width : = 0: none  BW[mm] m.br_width"},
    QUELM_MAGNET_CHECKED_POLE_FIELDS(0, 0),
};

// Magnet Iron 4: a flat magnet buried across the pole axis, with rounded air pockets at its
// ends. Its dialog leaves the angle and the shaft's conductivity as they are.
inline constexpr TemplateField kMagnetIron4[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 580,
     "Radius                   RA      [mm] m.magn_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 510,
     "Radius  < RA             RI      [mm] m.yoke_rad"},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 18,
     "Magnet height            HM      [mm] m.magn_height"},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 140,
     "Magnet width             BM      [mm] m.magn_width"},
    {"m.magn_di_ra", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 9,
     "Magnet distance          DM      [mm] m.magn_di_ra"},
    {"m.gap_ma_iron", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2,
     "Gap magnet-iron > 0.1    DE_M    [mm] m.gap_ma_iron"},
    {"m.iron_bfe", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2,
     "Iron bottom width        BFE     [mm] m.iron_bfe"},
    {"m.air_space_h", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 17,
     "Air space height         H_air   [mm] m.air_space_h"},
    {"m.corner_r", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 6,
     "Corner radius            R1      [mm] m.corner_r"},
    {"m.air_sp_ori", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0,
     "Air space orient: 0 lin; 1 par RA     m.air_sp_ori"},
    {"m.magn_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 3,
     "Number of Magnets: 1 or 2             m.magn_num"},
    {"m.magn_ori", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Orientation:1:para;2:Polar;3:halbach  m.magn_ori"},
    {"m.iron_shape", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 0,
     "Airgap shape             HA      [mm] m.iron_shape"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. Node distance > 0.2              m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 3,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_MAGNET_CHECKED_POLE_FIELDS(kNoStart, kNoStart),
};

// --- Magnet-VAC, M-Sector-Lin, Magnet_BG -------------------------------------------------------

// Magnet-VAC: curved surface magnets on a rotor or a stator bore (the width in per cent of the
// pole, or in mm when negative).
inline constexpr TemplateField kMagnetVac[] = {
    {"m.rotor_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 100,
     "Radius                 RA        [mm] m.rotor_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 20,
     "Radius RI<RA:Rotor;RI>RA:Stator  [mm] m.yoke_rad"},
    {"m.magn_hm5", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 35,
     "Magnet height          HM5       [mm] m.magn_hm5"},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, -70,
     "Magnet width BM: >0:[%];<0:      [mm] m.magn_width"},
    {"m.magn_height", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 25,
     "Ma-height    HM (= 0 no gap)     [mm] m.magn_height"},
    {"m.magn_ra1", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 42,
     "Radius                 Ra1       [mm] m.magn_ra1"},
    {"m.magn_ra2", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 48,
     "Radius Ra2  (Ra2=0: Ra2=RA-HM5)  [mm] m.magn_ra2"},
    {"m.magn_rem", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, kNoStart,
     "Remanence              Br         [T] m.magn_rem"},
    {"m.magn_len", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 100,
     "Magnet Length                     [%] m.magn_len"},
    {"m.magn_ori", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 1,
     "Orientation:1:para;2:Polar;3:halbach  m.magn_ori"},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.shaft_rad", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 20,
     "Conducting Shaft Radius < RI     [mm] m.shaft_rad"},
    {"m.bridge_height", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 15,
     "Bridge height          BH        [mm] m.bridge_height"},
    {"m.bridge_width", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 7.5f,
     "Bridge width           BW        [mm] m.bridge_width"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 2,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
};

// M-Sector-Lin: the magnet row of a linear mover (the width in per cent of the pole, or in mm
// when negative).
inline constexpr TemplateField kMSectorLin[] = {
    {"m.l_corner_x0", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 10,
     "Left lower corner x0             [mm] m.l_corner_x0"},
    {"m.l_corner_y0", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10,
     "Left lower corner y0             [mm] m.l_corner_y0"},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 8,
     "Magnet height         HM         [mm] m.magn_height"},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 80,
     "Magnet width BM: >0:[%]; <0:     [mm] m.magn_width"},
    {"m.pole_width", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 40,
     "Pole width            TP         [mm] m.pole_width"},
    {"m.yoke_heigth", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 8,
     "Yoke height           HJ         [mm] m.yoke_heigth"},
    {"m.magn_len", K::Real, P::Par, 7, false, 0, false, {}, {}, U::none, 100,
     "Magnet length         LM          [%] m.magn_len"},
    {"m.magn_rem", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, kNoStart,
     "Remanence             Br          [T] m.magn_rem"},
    {"m.gap_ma_yoke", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3,
     "Gap magnet-yoke                  [mm] m.gap_ma_yoke"},
    {"m.magn_ori", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0,
     "Orient: parallel = 0; halbach = 1     m.magn_ori"},
    {"m.airgap_shape", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 0,
     "D-Airgap:=0:const;>0:D-Airgap/cos x   m.airgap_shape"},
    {"m.magn_type", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Surface Magnet: 1; Flux concentr: 2   m.magn_type"},
    {"m.cood_system", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1,
     "Coordinate System x/y (1) or r/z (2)  m.cood_system"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel.node-ch. dens. airgap (<4)        m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Airgap 2/3 height:>0; <0:no ndchn[mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
};

// Magnet_BG: V magnets in iron pockets with holes. m.magn_length, the magnets' length in per
// cent of the armature, is not a cell of the parameter record (its parameter line names it
// m.magn_len): the reader also makes it the magnet segment length, in metres.
inline constexpr TemplateField kMagnetBg[] = {
    {"m.iron_da", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 21.3f,
     "Outer diameter        DA         [mm] m.iron_da"},
    {"m.iron_di", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 7.95f,
     "Inner diameter        DI         [mm] m.iron_di"},
    {"m.iron_db", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 17.8f,
     "Bore diameter         DB         [mm] m.iron_db"},
    {"m.iron_ma_angle", K::Real, P::Par, 4, false, 0, false, {}, {}, U::degree, 135,
     "Pole angle            AP       [Grad] m.iron_ma_angle"},
    {"m.hole_diam", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.5f,
     "Hole diameter         DR         [mm] m.hole_diam"},
    {"m.hole_angle", K::Real, P::Par, 6, false, 0, false, {}, {}, U::degree, 18,
     "Hole angle            AH       [Grad] m.hole_angle"},
    {"m.hole_circle", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 13,
     "Hole circle diameter  DK         [mm] m.hole_circle"},
    {"m.magn_height", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 3.1f,
     "Magnet height         HM         [mm] m.magn_height"},
    {"m.magn_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 6.4f,
     "Magnet width          BM         [mm] m.magn_width"},
    {"m.magn_dbm", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 0,
     "Magnet diameter       DBM        [mm] m.magn_dbm"},
    {"m.magn_rad", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 12,
     "Magnet radius         RM         [mm] m.magn_rad"},
    {"m.magn_displ", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 0,
     "Magnet displacement   DYM        [mm] m.magn_displ"},
    {"m.magn_length", K::Real, P::Par, 13, false, 0, true, {}, "m.magn_len", U::none, 100,
     "Magnet length                     [%] m.magn_len"},
    {"m.magn_rmc", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 0.5f,
     "Magnet corner radius  RM_C       [mm] m.magn_rmc"},
    {"m.magn_ori_ang", K::Real, P::Par, 15, false, 0, false, {}, {}, U::degree, 0,
     "Magnet orient. angle  AM       [Grad] m.magn_ori_ang"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
};

// --- MAGNET, MAGNET_N: the magnet rows of stator and rotor -----------------------------------

// MAGNET: rectangular surface magnets on the rotor iron and on the stator bore, in diameters.
inline constexpr TemplateField kMagnet[] = {
    {"m.st_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 260,
     "Stator outer diameter Das        [mm] m.st_diam"},
    {"m.st_ma_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 15,
     "Stator magnet height  hms        [mm] m.st_ma_height"},
    {"m.st_ma_width", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 60,
     "Stator magnet width   bms        [mm] m.st_ma_width"},
    {"m.st_d4s", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 180,
     "Stator iron diameter  D4s        [mm] m.st_d4s"},
    {"m.st_drs", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 155,
     "Stator inner diameter Drs        [mm] m.st_drs"},
    {"m.st_ma_num", K::Real, P::Par, 6, false, 0, false, {}, {}, U::count, 0,
     "Number of magnets per stator pole     m.st_ma_num"},
    {"m.ro_ma_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 17,
     "Rotor magnet height   hmr        [mm] m.ro_ma_height"},
    {"m.ro_ma_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 50,
     "Rotor magnet width    bmr        [mm] m.ro_ma_width"},
    {"m.ro_bmr", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 110,
     "Rotor iron diameter   D4r        [mm] m.ro_bmr"},
    {"m.ro_drr", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 147,
     "Rotor airgap diameter Drr        [mm] m.ro_drr"},
    {"m.ro_dir", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 80,
     "Rotor inner diameter  Dir        [mm] m.ro_dir"},
    {"m.ro_ma_num", K::Real, P::Par, 12, false, 0, false, {}, {}, U::count, 1,
     "Number of magnets per rotor pole      m.ro_ma_num"},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1,
     "Rel.node-ch. dens. airgap (<4)        m.nodedist"},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 3,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_POLE_COUNT_FIELDS(6, 1, kNoStart),
};

// MAGNET's dialog line that is no field's: a filler.
inline constexpr CatalogueLine kMagnetExtraLines[] = {
    {15, "--"},
};

// MAGNET_N: rows of flat magnets on the rotor surface and the stator bore. par(6) is not one of
// its dimensions and stays 0.
inline constexpr TemplateField kMagnetN[] = {
    {"m.st_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 0,
     "Stator outer diameter  Das       [mm] m.st_diam"},
    {"m.st_ma_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 0,
     "Stator magnet height   hms       [mm] m.st_ma_height"},
    {"m.st_ma_width", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 0,
     "Stator magnet width    bms       [mm] m.st_ma_width"},
    {"m.st_dss", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0,
     "Stator airgap diameter Dss       [mm] m.st_dss"},
    {"m.st_ma_num", K::Real, P::Par, 5, false, 0, false, {}, {}, U::count, 0,
     "Number of magnets per stator pole     m.st_ma_num"},
    {"m.ro_ma_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2.5f,
     "Rotor magnet height    hmr       [mm] m.ro_ma_height"},
    {"m.ro_ma_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 4.6f,
     "Rotor magnet width     bmr       [mm] m.ro_ma_width"},
    {"m.ro_drr", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 25,
     "Rotor airgap diameter  Drr       [mm] m.ro_drr"},
    {"m.ro_dir", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 12,
     "Rotor inner diameter   Dir       [mm] m.ro_dir"},
    {"m.ro_ma_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 3,
     "Number of magnets per rotor pole      m.ro_ma_num"},
    {"m.shaft_diam", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 8,
     "Rotor shaft diameter   Dis       [mm] m.shaft_diam"},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(kNoStart),
    QUELM_IRON_CURVE_FIELD,
};

// MAGNET_N's dialog line that is no field's: a blank line at the place its reader leaves free.
inline constexpr CatalogueLine kMagnetNExtraLines[] = {
    {6, ""},
};

// --- MAGNET_SHELL: shell magnets of a stator ---------------------------------------------------

// MAGNET_SHELL: shell magnets inside a round housing, a stator (its counts are the slot
// counts' cells).
inline constexpr TemplateField kMagnetShell[] = {
    {"m.magn_r1", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 26.85f,
     "Radius                 R1        [mm] m.magn_r1"},
    {"m.magn_r2", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 35.1f,
     "Radius                 R2        [mm] m.magn_r2"},
    {"m.magn_r4", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 34,
     "Radius                 R4        [mm] m.magn_r4"},
    {"m.eccentr", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 1,
     "Eccentricity           E1        [mm] m.eccentr"},
    {"m.magn_r3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 2.5f,
     "Radius                 R3        [mm] m.magn_r3"},
    {"m.magn_len", K::Real, P::Par, 6, false, 0, false, {}, {}, U::none, 0,
     "Magnet Length                     [%] m.magn_len"},
    {"m.magn_b1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 60,
     "Width                  B1        [mm] m.magn_b1"},
    {"m.magn_h1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 24,
     "Height                 H1        [mm] m.magn_h1"},
    {"m.magn_h2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 7,
     "Height                 H2        [mm] m.magn_h2"},
    {"m.magn_rp", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 35.1f,
     "Yoke radius            Rp        [mm] m.magn_rp"},
    {"m.magn_a4", K::Real, P::Par, 11, false, 0, false, {}, {}, U::degree, 90,
     "Angle of R4            A4      [Grad] m.magn_a4"},
    {"m.magn_rem", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, kNoStart,
     "Remanence              Br         [T] m.magn_rem"},
    {"m.yoke_height", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 3,
     "Housing height         D         [mm] m.yoke_height"},
    {"m.magn_ori", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 0,
     "Orientation: par:1; Pol:2; cos:3      m.magn_ori"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_POLE_COUNT_FIELDS(2, 1, 0),
    QUELM_IRON_CURVE_FIELD,
};

// --- Magnet in Iron, Magnet Iron 2, 3, 5, V, Magnet+Reluct ----------------------------------

// Magnet in Iron: one flat magnet per pole in a pocket across the pole axis.
inline constexpr TemplateField kMagnetInIron[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 33.5f,
     "Radius              RA           [mm] m.magn_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 5,
     "Radius RI<RA:Rotor;>RA:Stator    [mm] m.yoke_rad"},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 4,
     "Magnet height       HM           [mm] m.magn_height"},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 39,
     "Magnet width        BM           [mm] m.magn_width"},
    {"m.gap_ma_iron", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 0,
     "Gap magnet-iron     DE_FEM > 0.1 [mm] m.gap_ma_iron"},
    {"m.air_triangle", K::Real, P::Par, 6, false, 0, false, {}, {}, U::none, 5,
     "Air triangle        BS > 0            m.air_triangle"},
    {"m.iron_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 0.8f,
     "Iron height         HS           [mm] m.iron_height"},
    {"m.magn_rem", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, kNoStart,
     "Remanence           Br            [T] m.magn_rem"},
    {"m.shaft_rad", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 5,
     "Conducting Shaft Radius < RI     [mm] m.shaft_rad"},
    {"m.magn_ori", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 1,
     "Orientation:1:para;2:Polar;3:halbach  m.magn_ori"},
    {"m.iron_shape", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 33.5f,
     "Airgap shape        HA           [mm] m.iron_shape"},
    {"m.bridge_height", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 0,
     "Bridge height       BH           [mm] m.bridge_height"},
    {"m.bridge_width", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 0,
     "Bridge width        BW           [mm] m.bridge_width"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
};

// Magnet Iron 2: the magnet off the pole axis between two side gaps.
inline constexpr TemplateField kMagnetIron2[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 30,
     "Radius                RA         [mm] m.magn_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 6,
     "Radius                RI < RA    [mm] m.yoke_rad"},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 4,
     "Magnet height         HM         [mm] m.magn_height"},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 25,
     "Magnet width          BM         [mm] m.magn_width"},
    {"m.gap_ma_iron", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1,
     "Gap magnet-iron DE_FEM > 0.1     [mm] m.gap_ma_iron"},
    {"m.air_triangle", K::Real, P::Par, 6, false, 0, false, {}, {}, U::none, 1,
     "Air triangle          BS > 0          m.air_triangle"},
    {"m.iron_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1,
     "Iron height           HS         [mm] m.iron_height"},
    {"m.gap_ma_rigth", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1,
     "Gap magnet right      BR         [mm] m.gap_ma_rigth"},
    {"m.gap_ma_left", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 2,
     "Gap magnet left       BL         [mm] m.gap_ma_left"},
    {"m.magn_rem", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, kNoStart,
     "Remanence             Br          [T]  m.magn_rem"},
    {"m.shaft_rad", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 6,
     "Conducting Shaft Radius < RI     [mm] m.shaft_rad"},
    {"m.magn_ori", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Orientation:1:para;2:Polar;3:halbach  m.magn_ori"},
    {"m.iron_shape", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 6,
     "Airgap shape          HA         [mm] m.iron_shape"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. Node distance > 0.2              m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
};

// Magnet Iron 3: one flat magnet, or a shallow V of two, in an air pocket under the pole.
inline constexpr TemplateField kMagnetIron3[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 30,
     "Radius                RA         [mm] m.magn_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 6,
     "Radius                RI < RA    [mm] m.yoke_rad"},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 4,
     "Magnet height         HM         [mm] m.magn_height"},
    {"m.iron_bfe", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 3,
     "Iron bottom width     BFE        [mm] m.iron_bfe"},
    {"m.gap_ma_iron", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1,
     "Gap magnet-iron DE_FEM > 0.1     [mm] m.gap_ma_iron"},
    {"m.air_triangle", K::Real, P::Par, 6, false, 0, false, {}, {}, U::none, 1,
     "Air triangle          BS > 0          m.air_triangle"},
    {"m.iron_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1,
     "Iron height           HS         [mm] m.iron_height"},
    {"m.gap_ma_rigth", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1,
     "Gap magnet right      BR         [mm] m.gap_ma_rigth"},
    {"m.gap_ma_left", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 1,
     "Gap magnet left       BL         [mm] m.gap_ma_left"},
    {"m.shaft_rad", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 6,
     "Conducting Shaft Radius < RI     [mm] m.shaft_rad"},
    {"m.magn_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 1,
     "Number of Magnets: 1 or 2             m.magn_num"},
    {"m.magn_ori", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Orientation:1:para;2:Polar;3:halbach  m.magn_ori"},
    {"m.iron_shape", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, -2.5f,
     "Airgap shape          HA         [mm] m.iron_shape"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. Node distance > 0.2              m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
};

// Magnet Iron 5: a magnet bar over a thin air layer, with air pockets at its ends and notches
// between the poles (the magnet width fourth, in the order of the template's parameters).
inline constexpr TemplateField kMagnetIron5[] = {
    {"m.magn_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 580,
     "Radius                   RA      [mm] m.magn_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 500,
     "Radius < RA              RI      [mm] m.yoke_rad"},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 25,
     "Magnet height            HM      [mm] m.magn_height"},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 120,
     "Magnet width             BM      [mm] m.magn_width"},
    {"m.magn_di_ra", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 19,
     "Magnet distance          DM      [mm] m.magn_di_ra"},
    {"m.gap_ma_iron", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 4,
     "Gap magnet-iron > 0.1    DE_M    [mm] m.gap_ma_iron"},
    {"m.iron_bfe", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 4,
     "Iron bottom width        BFE     [mm] m.iron_bfe"},
    {"m.air_space_h", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 17,
     "Air space height         H_air   [mm] m.air_space_h"},
    {"m.corner_r", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 4,
     "Corner radius            R1      [mm] m.corner_r"},
    {"m.air_sp_ori", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0,
     "Air space orient: 0 lin; 1 par RA     m.air_sp_ori"},
    {"m.magn_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 3,
     "Number of Magnets: 1 or 2             m.magn_num"},
    {"m.iron_shape", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 350,
     "Airgap shape             HA      [mm] m.iron_shape"},
    {"m.air_space_b", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 12,
     "Air pocket width:        B_air   [mm] m.air_space_b"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. Node distance > 0.2              m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 3,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
};

// Magnet Iron V: two magnet bars per pole in a V.
inline constexpr TemplateField kMagnetIronV[] = {
    {"m.rotor_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 33.5f,
     "Outer radius                     [mm] m.rotor_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10,
     "Rad. RI<RA:Rotor;RI>RA:Stator    [mm] m.yoke_rad"},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 3,
     "Magnet height         HM         [mm] m.magn_height"},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 21.5f,
     "Magnet width          BM         [mm] m.magn_width"},
    {"m.magn_angle", K::Real, P::Par, 5, false, 0, false, {}, {}, U::degree, 130,
     "Magnet angle          ALPHA    [Grad] m.magn_angle"},
    {"m.iron_hs", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 1,
     "Iron height           HS         [mm] m.iron_hs"},
    {"m.iron_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1,
     "Magnet-airgap dist.   BR         [mm] m.iron_height"},
    {"m.gap_ma_iron", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.2f,
     "Gap magnet-iron DE_FEM > 0.1     [mm] m.gap_ma_iron"},
    {"m.air_triangle", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 3,
     "Triangles: Air: BS>0; Iron: BS=0      m.air_triangle"},
    {"m.iron_shape", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 33.5f,
     "Airgap shape radius HA:<= RA     [mm] m.iron_shape"},
    {"m.magn_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 3,
     "Number of magnets     NM              m.magn_num"},
    {"m.magn_rem", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, kNoStart,
     "Remanence             Br          [T] m.magn_rem"},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1,
     "Rel. Node distance > 0.2              m.nodedist"},
    {"m.shaft_rad", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 33.5f,
     "Conducting Shaft Radius < RI     [mm] m.shaft_rad"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
};

// Magnet+Reluct: layers of flux barriers, each with a central magnet and two legs.
inline constexpr TemplateField kMagnetReluct[] = {
    {"m.rotor_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 100,
     "Radius                RA         [mm] m.rotor_rad"},
    {"m.inside_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 20,
     "Inner Radius; <0:holes uneven RI [mm] m.inside_rad"},
    {"m.magn_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 5,
     "Magnet height         HM         [mm] m.magn_height"},
    {"m.magn_width", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 40,
     "Inner Magnet width;< 0 #      BM [mm] m.magn_width"},
    {"m.magn_dm", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 25,
     "Magnet distance       DM         [mm] m.magn_dm"},
    {"m.magn_dm1", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 5,
     "Magnet distance 1     DM1        [mm] m.magn_dm1"},
    {"m.gap_ma_iron", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2,
     "Gap magnet-iron       DE_M       [mm] m.gap_ma_iron"},
    {"m.iron_height", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1.5f,
     "Iron height           H1         [mm] m.iron_height"},
    {"m.corner_rad", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 2,
     "Corner radius         R1         [mm] m.corner_rad"},
    {"m.circle_num", K::Real, P::Par, 10, false, 0, false, {}, {}, U::count, 16,
     "Number of circles     NC              m.circle_num"},
    {"m.slot_num", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 3,
     "Number of Slots per Pole NS < NC/2    m.slot_num"},
    {"m.magn_num", K::Real, P::Par, 12, false, 0, false, {}, {}, U::count, 3,
     "Number of magnets     NM              m.magn_num"},
    {"m.iron_shape", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 20,
     "Airgap shape radius HA:<= RA     [mm] m.iron_shape"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. Node distance > 0.2              m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
};

// Magnet_ebm1's dialog lines, short labels without a variable: its reader keeps its own list, so
// all its lines are extra lines.
inline constexpr CatalogueLine kMagnetEbm1Lines[] = {
    {1, "Stator Radius      RI"},
    {2, "Stator Yoke Height HJ"},
    {3, "Corner Radius      R1"},
    {4, "Corner Radius      R2"},
    {5, "Corner Radius      R3"},
    {6, "Corner Radius      R4"},
    {7, "Stator Tooth Width TW"},
    {8, "Stator Tooth Height H"},
    {9, "Stator Tooth Dip   H2"},
    {10, "Stator Tooth Dip   H3"},
    {11, "Slot   Width       SW"},
    {12, "Stator Radius      RA"},
    {13, "Stator Delta Rad.  DR1"},
    {14, "Stator Delta Rad.  DR2"},
    {15, "Stator Delta Rad.  DR3"},
    {16, "Stator Angle BETA2[deg]"},
    {17, "Stator Tooth Dipw. BK"},
    {18, "Rotor  Radius      RM"},
    {19, "Magnet height      HM"},
    {20, "Magnet Angle BM [deg]"},
    {21, "Magnet Length  LM [%]"},
    {22, "Magnet Rel. Permeabil."},
    {23, "Magnet Remanence BR[T]"},
    {24, "MP:par:1;pol:2;halba:3"},
    {25, "Rotor  Yoke Height HR"},
    {26, "Rotor Yoke Length L[%]"},
    {27, "External Radius    RU"},
    {28, "Rel. N-Density:0.2 - 2"},
    {29, "Number Turns per Coil"},
    {30, "Current Peak       [A]"},
};

}  // namespace quelm::model::magnet_fields
