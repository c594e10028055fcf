// The parameter fields of the stator templates, each list in the order its script reader reads
// it (template_fields.h), and the dialog lines of a template that are no field's beside it.
//
// The dialog lines: the label from column 1, the symbol from column 23 (24 in STATOR_flswi, 28 in
// STATOR_7, 30 in Linmot 4), the unit in brackets closing at column 37, column 38 blank and the
// script variable from column 39. STATOR_SR keeps a label field of 32 characters (symbol from
// column 22, unit from column 26, "=" in column 32) and leaves line 9 blank before its hints.
// Texts are kept as the masks print them, odd spellings included.
#pragma once

#include <cstddef>

#include "model/templates/param_text_catalogue.h"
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
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, 130,
     "Outer diameter yoke   DAS        [mm] m.yoke_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm, 70,
     "Inner diameter        DIS        [mm] m.inside_diam"},
    {"m.slot_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 20,
     "Total slot height     HSL        [mm] m.slot_height"},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 2,
     "Slot opening height   H1S        [mm] m.slot_h1"},
    {"m.slot_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 4,
     "Slot head height      H2S        [mm] m.slot_h2"},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 3,
     "Slot width SWI;< 0 groove in Slot[mm] m.slot_width"},
    {"m.slot_r1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 0,
     "Upper Radius          R1S        [mm] m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0,
     "Lower Radius          R2S        [mm] m.slot_r2"},
    {"m.wedge_width1", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 0,
     "Distance middlepoints B1S        [mm] m.wedge_width1"},
    {"m.wedge_width2", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 0,
     "Distance middlepoints B2S        [mm] m.wedge_width2"},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1,
     "Rel.nod-dist > 0 begin tooth;< 0 slot m.nodedist"},
    {"m.middle_line", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 0,
     "Layers: 0;vert:1;horiz:2;vert+horiz:3 m.middle_line"},
    {"m.tooth_width", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 9,
     "Tooth width TW (replaces B1; B2) [mm] m.tooth_width"},
    {"m.slot_top_sh", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 0,
     "Top of slot: corner=2; line=1; arc=0  m.slot_top_sh"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Airgap 2/3 height:>0; <0:no ndchn[mm] m.airgap"},
    {"m.delta_angle_ndchn", K::Real, P::None, 0, true, 0.0f, true, {}, {}, U::degree},
    QUELM_STATOR_COUNT_FIELDS(kNoStart, kNoStart, kNoStart),
    {"m.rlength", K::Real, P::None, 0, true, 100.0f, true, {}, {}, U::none},
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_1: the general slot generator in radii.
inline constexpr TemplateField kStator1[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 10,
     "Inner radius          RI         [mm] m.inside_rad"},
    {"m.tip_rh2", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10.5f,
     "Head radius 2         RH2        [mm] m.tip_rh2"},
    {"m.tip_rh1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 11,
     "Head radius 1         RH1        [mm] m.tip_rh1"},
    {"m.slot_rf2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 14,
     "Foot radius 2         RF2        [mm] m.slot_rf2"},
    {"m.slot_rf1", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 14.5f,
     "Foot radius 1         RF1        [mm] m.slot_rf1"},
    {"m.yoke_rad2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 20,
     "Yoke radius 2         RA2        [mm] m.yoke_rad2"},
    {"m.yoke_rad", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 20,
     "Yoke radius 1         RA1        [mm] m.yoke_rad"},
    {"m.slot_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1,
     "Slot width            SW         [mm] m.slot_width"},
    {"m.tooth_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3,
     "Tooth width           TW         [mm] m.tooth_width"},
    {"m.airgap", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_STATOR_COUNT_FIELDS(10, 3, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_KS1: the slot in its own terms, with a tooth width.
inline constexpr TemplateField kStatorKs1[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 140,
     "Outer diameter        DO         [mm] m.yoke_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 60,
     "Inner diameter        DI         [mm] m.inside_diam"},
    {"m.slot_angle", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 30,
     "Angle                 ALPHA    [degr] m.slot_angle"},
    {"m.slot_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 25,
     "Total slot height     H          [mm] m.slot_height"},
    {"m.slot_topwidth", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 20,
     "Slot top width        B          [mm] m.slot_topwidth"},
    {"m.slot_bk", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 20.5f,
     "Slot width top        BK         [mm] m.slot_bk"},
    {"m.slot_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2.4f,
     "Slot width            SW         [mm] m.slot_width"},
    {"m.slot_h1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1.1f,
     "Distance              H1         [mm] m.slot_h1"},
    {"m.slot_h2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 4,
     "Distance              H2         [mm] m.slot_h2"},
    {"m.slot_r1", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 2,
     "Radius                R1         [mm] m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 2,
     "Radius                R2         [mm] m.slot_r2"},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.tooth_width", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 0,
     "Tooth width           B1 [facult][mm] m.tooth_width"},
    {"m.middle_line", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 2,
     "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_STATOR_COUNT_FIELDS(12, 1, 0),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_KS2: the slot in its own terms, with two distances.
inline constexpr TemplateField kStatorKs2[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 100,
     "Outer diameter        DO         [mm] m.yoke_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 50,
     "Inner diameter        DI         [mm] m.inside_diam"},
    {"m.slot_angle", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 60,
     "Angle                 ALPHA    [degr] m.slot_angle"},
    {"m.slot_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 15,
     "Total slot height     H          [mm] m.slot_height"},
    {"m.slot_topwidth", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 13,
     "Slot top width        B          [mm] m.slot_topwidth"},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2,
     "Slot width            SW         [mm] m.slot_width"},
    {"m.slot_h1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2,
     "Distance              H1         [mm] m.slot_h1"},
    {"m.slot_h2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 3,
     "Distance              H2         [mm] m.slot_h2"},
    {"m.slot_r1", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3,
     "Radius                R1         [mm] m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 3,
     "Radius                R2         [mm] m.slot_r2"},
    {"m.middle_line", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 0,
     "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {"m.slot_top_sh", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Typ of top of slot: line = 1; arc = 0 m.slot_top_sh"},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 1,
     "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
    QUELM_STATOR_COUNT_FIELDS(12, 1, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_KS3: the slot in its own terms, with one distance.
inline constexpr TemplateField kStatorKs3[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 100,
     "Outer diameter        DO         [mm] m.yoke_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 40,
     "Inner diameter        DI         [mm] m.inside_diam"},
    {"m.slot_angle", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 40,
     "Angle                 ALPHA    [degr] m.slot_angle"},
    {"m.slot_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 20,
     "Total slot height     H          [mm] m.slot_height"},
    {"m.slot_topwidth", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 15,
     "Slot top width        B          [mm] m.slot_topwidth"},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2,
     "Slot width            SW         [mm] m.slot_width"},
    {"m.slot_h1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1,
     "Distance              H1         [mm] m.slot_h1"},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 4,
     "Radius                R1         [mm] m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 4,
     "Radius                R2         [mm] m.slot_r2"},
    {"m.middle_line", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0,
     "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {"m.slot_top_sh", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1,
     "Typ of top of slot: line = 1; arc = 0 m.slot_top_sh"},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_STATOR_COUNT_FIELDS(9, 1, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// Stator_OFRUN (and Stator_S41): the open slot with a wedge.
inline constexpr TemplateField kStatorOfrun[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 200,
     "Outer diameter        DO         [mm] m.yoke_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 100,
     "Air-gap diameter      DI         [mm] m.inside_diam"},
    {"m.slot_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 30,
     "Winding height        H          [mm] m.slot_height"},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 2,
     "Slot height           H1         [mm] m.slot_h1"},
    {"m.slot_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 4,
     "Slot height           H2         [mm] m.slot_h2"},
    {"m.slot_r2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2,
     "Radius                R2         [mm] m.slot_r2"},
    {"m.slot_dk", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 12,
     "Slot diameter         DK         [mm] m.slot_dk"},
    {"m.wedge_b1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 2,
     "Wedge width           B1         [mm] m.wedge_b1"},
    {"m.slot_bs", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 9,
     "Slot width            BS         [mm] m.slot_bs"},
    {"m.slot_bn", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 9,
     "Slot width            BN         [mm] m.slot_bn"},
    {"m.num_layer", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 2,
     "Number of winding layers              m.num_layer"},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 1,
     "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
    QUELM_STATOR_COUNT_FIELDS(12, 1, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_BG: the slot with a yoke of its own diameter.
inline constexpr TemplateField kStatorBg[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 40,
     "Outer diameter        DA         [mm] m.yoke_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 22,
     "Inner diameter        DI         [mm] m.inside_diam"},
    {"m.yoke_diam_ins", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 34.4f,
     "Yoke inner diameter   DJ         [mm] m.yoke_diam_ins"},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0.5f,
     "Slot opening height   H1         [mm] m.slot_h1"},
    {"m.slot_h3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 4,
     "Slot head height      H3         [mm] m.slot_h3"},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 3.95f,
     "Slot width SW; SW<0groove in slot[mm] m.slot_width"},
    {"m.slot_r1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 0.8f,
     "Radius                R1         [mm] m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.7f,
     "Radius                R2         [mm] m.slot_r2"},
    {"m.tooth_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3.2f,
     "Tooth width           TW         [mm] m.tooth_width"},
    {"m.middle_line", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 1,
     "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 1,
     "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
    {"m.tip_rad", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 0,
     "Radius tooth RZ:>0 outside;<0:ins[mm] m.tip_rad"},
    {"m.slottooth", K::Real, P::Par, 14, true, 0.0f, true, {}, {}, U::mm, 0,
     "Slot tooth            TT         [mm] m.slottooth"},
    QUELM_STATOR_COUNT_FIELDS(6, 1, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_4 (and STA/ROT_4): the layered slot with wedges. The counts start from the machine's
// (the dialog's default set takes them from there).
inline constexpr TemplateField kStator4[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, 130,
     "Outer diameter yoke   DO         [mm] m.yoke_diam"},
    {"m.slot_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 20,
     "Total slot height     H          [mm] m.slot_height"},
    {"m.slot_h1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 0.8f,
     "Slot opening height   H1         [mm] m.slot_h1"},
    {"m.slot_h2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 1.2f,
     "Slot head height      H2         [mm] m.slot_h2"},
    {"m.slot_h3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.4f,
     "Wedge height          H3         [mm] m.slot_h3"},
    {"m.slot_h4", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2,
     "Upper layer height    H4         [mm] m.slot_h4"},
    {"m.inside_diam", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm, 70,
     "Inner diameter        DI         [mm] m.inside_diam"},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.9f,
     "Slot radius           R1         [mm] m.slot_r1"},
    {"m.slot_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 8,
     "Slot width            SW         [mm] m.slot_width"},
    {"m.wedge_width1", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 9.4f,
     "Wedge width           B1         [mm] m.wedge_width1"},
    {"m.wedge_width2", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 7.2f,
     "Wedge width           B2         [mm] m.wedge_width2"},
    {"m.wedge_width3", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 7.2f,
     "Wedge width           B3         [mm] m.wedge_width3"},
    {"m.num_layer", K::Real, P::Par, 13, false, 0, false, {}, {}, U::count, 2,
     ">0:No Wdg.Layers horiz <0:vertical    m.num_layer"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel.nod-dist > 0 begin tooth;< 0 slot m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Airgap 2/3 height:>0; <0:no ndchn[mm] m.airgap"},
    {"m.delta_angle_ndchn", K::Real, P::None, 0, true, 0.0f, true, {}, {}, U::degree},
    QUELM_STATOR_COUNT_FIELDS(kNoStart, kNoStart, 0),
    {"m.el_order_ag", K::Real, P::None, 0, false, 0.0f, true, {}, {}, U::none},
    {"m.rlength", K::Real, P::None, 0, true, 100.0f, true, {}, {}, U::none},
    QUELM_STATOR_CURVE_FIELD,
    {"m.mcvkey_wedge", K::Text, P::Curve2, 0, true},
};

// STATOR_2: the two-layer slot generator in radii.
inline constexpr TemplateField kStator2[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 10,
     "Inner radius          RI         [mm] m.inside_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 20,
     "Outer radius          RA         [mm] m.yoke_rad"},
    {"m.slot_t1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 1,
     "Slot opening height   T1         [mm] m.slot_t1"},
    {"m.slot_t2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0.5f,
     "Slot head height      T2         [mm] m.slot_t2"},
    {"m.slot_t3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 0.5f,
     "Wedge height          T3         [mm] m.slot_t3"},
    {"m.slot_depth", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 6,
     "Slot depth            HS         [mm] m.slot_depth"},
    {"m.slot_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 3.5f,
     "Slot width            SW         [mm] m.slot_width"},
    {"m.corner_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 4.5f,
     "Corner width          KW         [mm] m.corner_width"},
    {"m.nodedist", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1,
     "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
    {"m.num_layer", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 0,
     "Number of winding layers              m.num_layer"},
    QUELM_STATOR_COUNT_FIELDS(10, 2, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_SR: the switched-reluctance stator, without reference angle or curve file. The pole
// arc is bounded in the unit of the other dimensions.
inline constexpr TemplateField kStatorSr[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 8,
     "Inner radius stator  RI  [mm]  =      m.inside_rad"},
    {"m.slot_bottom_r", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10,
     "Slot bottom radius   R2  [mm]  =      m.slot_bottom_r"},
    {"m.yoke_rad", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 12,
     "Stator outer radius  R3  [mm]  =      m.yoke_rad"},
    // Its dialog line gives the pole arc in [Deg], the field in mm: both kept as they are.
    {"m.tooth_bes", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 25,
     "Stator pol arc       BeS [Deg] =      m.tooth_bes"},
    {"m.slot_tps", K::Real, P::Par, 5, false, 0, false, {}, {}, U::degree, 22.5f,
     "Stator pol taper     TpS [Deg] =      m.slot_tps"},
    {"m.tip_rad", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 0,
     "Top radius           Fr  [mm]  =      m.tip_rad"},
    {"m.airgap", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1,
     "Air gap              Gap [mm]  =      m.airgap"},
    {"m.nodedist", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, 1,
     "Rel. Node distance  > 0.5             m.nodedist"},
    {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count, 6},
    {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count, 1},
};

// STATOR_SR's dialog lines that are no field's: its hint on the air gap's mesh and fillers.
inline constexpr CatalogueLine kStatorSrExtraLines[] = {
    {10, "Optimal Airgap-mesh for force:"},
    {11, "Input Air gap value in Stator-SR"},
    {12, "or Rotor_SR"},
    {13, "--"},
    {14, "--"},
    {15, "--"},
};

// STATOR_7 (and STAT/ROT_7): the unsymmetric slot. The starting values are STATOR_7's (the
// dialog of STAT/ROT_7 starts from values of its own).
inline constexpr TemplateField kStator7[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 450,
     "Diameter yoke side         D     [mm] m.yoke_diam"},
    {"m.gap_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 250,
     "Air-gap diameter           DR    [mm] m.gap_diam"},
    {"m.slot_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 80,
     "Total slot height          H     [mm] m.slot_height"},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 9,
     "Slot height                H1    [mm] m.slot_h1"},
    {"m.slot_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 16,
     "Slot height                H2    [mm] m.slot_h2"},
    {"m.slot_h3", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 30,
     "Slot height                H3    [mm] m.slot_h3"},
    {"m.slot_h4", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 7,
     "Slot height                H4    [mm] m.slot_h4"},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 12,
     "Radius                     R1    [mm] m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 7,
     "Radius                     R2    [mm] m.slot_r2"},
    {"m.slot_width", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 4,
     "Slot width                 SW    [mm] m.slot_width"},
    {"m.tooth_width", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 30,
     "Tooth width                B1    [mm] m.tooth_width"},
    {"m.tooth_width2", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 18,
     "Tooth width                B2    [mm] m.tooth_width2"},
    {"m.tip_width", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 25,
     "Tooth head width           B3    [mm] m.tip_width"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 3,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_STATOR_COUNT_FIELDS(8, 1, 0),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR3_Linear: the slotted strip of a linear motor.
inline constexpr TemplateField kStator3Linear[] = {
    {"m.l_corner_x0", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 10,
     "Left lower Corner     XO (ZO)    [mm] m.l_corner_x0"},
    {"m.l_corner_y0", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10,
     "Left lower corner     YO (Ro)    [mm] m.l_corner_y0"},
    {"m.slot_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 20,
     "Total slot height     H          [mm] m.slot_height"},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 2,
     "Slot opening height   H1         [mm] m.slot_h1"},
    {"m.slot_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 2,
     "Distance radius 1     H2         [mm] m.slot_h2"},
    {"m.tip_slot", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 3,
     "Slot o-width SW <0 groove in slot[mm] m.tip_slot"},
    {"m.yoke_height", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 8,
     "Yoke height           HJ         [mm] m.yoke_height"},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 4,
     "Radius                R1         [mm] m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 5,
     "Radius                R2         [mm] m.slot_r2"},
    {"m.width_bz", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 25,
     "Stator width(slot+tooth width) BZ[mm] m.width_bz"},
    {"m.tooth_width", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 10,
     "Tooth width           TW         [mm] m.tooth_width"},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.cood_system", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1,
     "Coordinate System x/y (1) or r/z (2)  m.cood_system"},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {"m.middle_line", K::Real, P::Par, 15, false, 0, false, {}, {}, U::none, 1,
     "Centerline: no: 0; vertical: 1        m.middle_line"},
    QUELM_STATOR_COUNT_FIELDS(1, 1, 0),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_KW: concentrated coils.
inline constexpr TemplateField kStatorKw[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 1300,
     "Inner radius          RI         [mm] m.inside_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 1500,
     "Outer radius          RA         [mm] m.yoke_rad"},
    {"m.slot_t1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 2,
     "Slot opening height   T1         [mm] m.slot_t1"},
    {"m.slot_t2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 4,
     "Slot head height      T2         [mm] m.slot_t2"},
    {"m.slot_t3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 2,
     "Wedge height          T3         [mm] m.slot_t3"},
    {"m.slot_depth", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 147,
     "Slot depth            HS         [mm] m.slot_depth"},
    {"m.slot_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 41.5f,
     "Slot width            SW         [mm] m.slot_width"},
    {"m.corner_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 45.5f,
     "Corner width          KW         [mm] m.corner_width"},
    {"m.tooth_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 43.5f,
     "Tooth width           TW         [mm] m.tooth_width"},
    {"m.tip_width", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 43.5f,
     "Tooth tip width       TB         [mm] m.tip_width"},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 3,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {"m.wedge_air_sh", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1,
     "Slot closing // air gap = 1 else 0    m.wedge_air_sh"},
    QUELM_STATOR_COUNT_FIELDS(48, 1, kNoStart),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_5: the salient poles. The fourteen dimensions go to the template alone; the pole
// counts land in the cells of the slot counts.
inline constexpr TemplateField kStator5[] = {
    {"m.rexter", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, 110,
     "External radius       RE         [mm] m.rexter"},
    {"m.router", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm, 100,
     "Outer radius          RA         [mm] m.router"},
    {"m.rback", K::Real, P::Par, 3, false, 0, true, {}, {}, U::mm, 90,
     "Back radius           RP         [mm] m.rback"},
    {"m.rinner", K::Real, P::Par, 4, false, 0, true, {}, {}, U::mm, 50,
     "Inner radius          RI         [mm] m.rinner"},
    {"m.eccentr1", K::Real, P::Par, 5, false, 0, true, {}, {}, U::mm, 20,
     "Eccentricity          E1         [mm] m.eccentr1"},
    {"m.rpol1", K::Real, P::Par, 6, false, 0, true, {}, {}, U::mm, 70,
     "Pole radius           R1         [mm] m.rpol1"},
    {"m.rpolend", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm, 7,
     "Pole end radius       R0         [mm] m.rpolend"},
    {"m.widthpol", K::Real, P::Par, 8, false, 0, true, {}, {}, U::mm, 120,
     "Pole width            B1         [mm] m.widthpol"},
    {"m.width", K::Real, P::Par, 9, false, 0, true, {}, {}, U::mm, 60,
     "Width                 B2         [mm] m.width"},
    {"m.angle", K::Real, P::Par, 10, false, 0, true, {}, {}, U::degree, 45,
     "Angle Windings        A3       [Grad] m.angle"},
    {"m.eccentr2", K::Real, P::Par, 11, false, 0, true, {}, {}, U::mm, 20,
     "Eccentricity          E2         [mm] m.eccentr2"},
    {"m.rpol2", K::Real, P::Par, 12, false, 0, true, {}, {}, U::mm, 55,
     "Pole radius           R2         [mm] m.rpol2"},
    {"m.nodedist", K::Real, P::Par, 13, false, 0, true, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 14, false, 0, true, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {"m.num_poles", K::Integer, P::Ipar, 1, false, 0, false, "m.tot_num_sl", {}, U::count, 2},
    {"m.npols_gen", K::Integer, P::Ipar, 2, false, 0, false, "m.num_sl_gen", {}, U::count, 2},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_flswi: the flux-switching stator, without a curve file.
inline constexpr TemplateField kStatorFlswi[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, 70,
     "Inner radius RI<RA stator        [mm] m.inside_rad"},
    {"m.yoke_rad", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm, 130,
     "Outer radius RA<RI rotor         [mm] m.yoke_rad"},
    {"m.magn_width", K::Real, P::Par, 3, false, 0, true, {}, {}, U::mm, 6,
     "Magnet width           BM        [mm] m.magn_width"},
    {"m.magn_num", K::Real, P::Par, 4, false, 0, true, {}, {}, U::count, 1,
     "Number of magnets      NS             m.magn_num"},
    {"m.tooth_width", K::Real, P::Par, 5, false, 0, true, {}, {}, U::mm, 4,
     "Tooth width            TW        [mm] m.tooth_width"},
    {"m.wdg_width", K::Real, P::Par, 6, false, 0, true, {}, {}, U::mm, 3,
     "Winding width          BW        [mm] m.wdg_width"},
    {"m.wdg_height", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm, 45,
     "Winding height         HW        [mm] m.wdg_height"},
    {"m.windg_loc", K::Real, P::Par, 8, false, 0, true, {}, {}, U::none, 0,
     "Winding shape: 1: parallel; 0: Vshape m.windg_loc"},
    {"m.nodedist", K::Real, P::Par, 9, false, 0, true, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 10, false, 0, true, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {"m.single_side", K::Real, P::Par, 11, false, 0, true, {}, {}, U::none, 0,
     "Single: SI = 0; Two side: SI > 0      m.single_side"},
    {"m.linear", K::Real, P::Par, 12, false, 0, true, {}, {}, U::mm, 0,
     "Linear machine: pol distance > 0 [mm] m.linear"},
    QUELM_STATOR_COUNT_FIELDS(12, 1, kNoStart),
};

// STATOR_flswi's dialog lines that are no field's: hints on the two-sided and linear machines.
inline constexpr CatalogueLine kStatorFlswiExtraLines[] = {
    {13, "SI > 0: HW >= (RA-RI): or HW < (RA-RI)/2"},
    {14, "Linear machine: y-RI = RI; M-height = RA - RI"},
    {15, "Linear machine: y-RA = RA"},
};

// STATOR_6_MAGN: shell magnets in a stator housing.
inline constexpr TemplateField kStator6Magn[] = {
    {"m.magn_r1", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 18,
     "Radius                R1         [mm] m.magn_r1"},
    {"m.eccentr", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 0,
     "Eccentricity          E1         [mm] m.eccentr"},
    {"m.magn_a2", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 45,
     "Angle of R2           A2       [Grad] m.magn_a2"},
    {"m.magn_r2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 23,
     "Radius                R2         [mm] m.magn_r2"},
    {"m.magn_r3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 6,
     "Radius                R3         [mm] m.magn_r3"},
    {"m.magn_a3", K::Real, P::Par, 6, false, 0, false, {}, {}, U::degree, 15,
     "Angle  Pole-end       A3       [Grad] m.magn_a3"},
    {"m.magn_b1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 60,
     "Width                 B1         [mm] m.magn_b1"},
    {"m.magn_h1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 27,
     "Height                H1         [mm] m.magn_h1"},
    {"m.magn_h2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 16,
     "Height                H2         [mm] m.magn_h2"},
    {"m.yoke_rp", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 35,
     "Yoke radius           Rp         [mm] m.yoke_rp"},
    {"m.magn_a4", K::Real, P::Par, 11, false, 0, false, {}, {}, U::degree, 45,
     "Angle of R4           A4       [Grad] m.magn_a4"},
    {"m.magn_r4", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 20,
     "Radius                R4         [mm] m.magn_r4"},
    {"m.yoke_height", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 3,
     "Housing height        D          [mm] m.yoke_height"},
    {"m.yoke_b2", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 67,
     "Yoke width            B2         [mm] m.yoke_b2"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Air gap               Gap        [mm] m.airgap"},
    QUELM_STATOR_POLE_COUNT_FIELDS(2, 1, 0),
    QUELM_STATOR_CURVE_FIELD,
};

// STATOR_ASYN: the induction-machine stator. Its reader reads the fields before the slots to
// generate (the first kStatorAsynCountsAt), takes those from the symmetry found or reads them
// itself, then reads the rest.
inline constexpr TemplateField kStatorAsyn[] = {
    {"m.yoke_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 370,
     "Aussendurchmesser Stdr.   DA1    [mm] m.yoke_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 220,
     "Bohrungsdurchmesser       DI1    [mm] m.inside_diam"},
    {"m.slot_hs", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 3,
     "Hoehe des Streusteges     HS1    [mm] m.slot_hs"},
    {"m.wedge_width1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 3.2f,
     "Breite des Streusteges    BS1    [mm] m.wedge_width1"},
    {"m.wedge_height", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 5,
     "Hoehe des Keilbereiches   HK1    [mm] m.wedge_height"},
    {"m.wedge_width2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 15,
     "Breite der Nut oben       BN1    [mm] m.wedge_width2"},
    {"m.slot_bns", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 24,
     "Breite der Nut unten      BN1S   [mm] m.slot_bns"},
    {"m.slot_hkr", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 5.5f,
     "Hoehe untere Rundung      HKR1   [mm] m.slot_hkr"},
    {"m.slot_ho", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 5,
     "Hoehe Streuraum (Bohrung) HO1    [mm] m.slot_ho"},
    {"m.slot_hcuo", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 20,
     "Hoehe Wicklungsoberlage   HCUO1  [mm] m.slot_hcuo"},
    {"m.slot_hzw", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 4,
     "Hoehe Zwischenlage        HZW1   [mm] m.slot_hzw"},
    {"m.slot_hcuu", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 20,
     "Hoehe Wicklungsunterlage  HCUU1  [mm] m.slot_hcuu"},
    {"m.num_layer", K::Real, P::Par, 13, false, 0, false, {}, {}, U::count, 2,
     "Number of winding layers              m.num_layer"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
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
// Ties the handwritten index to the table at compile time: if an entry is inserted, removed or
// moved so that another name lands on index 17, the build stops here instead of the reader
// splitting the list at the wrong field. Adding one dimension after m.airgap, for example, would
// put m.lfedivliS at 17 and fail the check until the constant becomes 18. An index past the end of
// the table also fails to compile, as a constant expression may not read outside an array. Only
// this one position is checked; swapping two earlier entries passes unnoticed, although it changes
// the reading order.
static_assert(kStatorAsyn[kStatorAsynCountsAt].name == "m.num_sl_gen");

// Linmot 4: the linear motor's stator with its magnets, laid from the dialog alone (no script
// reader reads it), so the fields are its parameter lines. The counts are the dialog's fixed
// ones, no field's. The magnet width is a share in per cent when positive, a width in mm when
// negative: it has no one unit.
inline constexpr TemplateField kLinmot4[] = {
    {"m.arm_length", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 100,
     "Armature length LA: r/z: =1      [mm] m.arm_length"},
    {"m.slot_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 6,
     "Total slot height            H   [mm] m.slot_height"},
    {"m.slot_width", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 2,
     "Slot width                   SW  [mm] m.slot_width"},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0.8f,
     "Slot opening height          H1  [mm] m.slot_h1"},
    {"m.yoke_height", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 10,
     "Yoke height                  HJ  [mm] m.yoke_height"},
    {"m.tooth_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 1.95f,
     "Tooth width                  TW  [mm] m.tooth_width"},
    {"m.t_width_end", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2,
     "End tooth width              TWE [mm] m.t_width_end"},
    {"m.length_end", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 6,
     "End length                   LE  [mm] m.length_end"},
    {"m.height_end", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 2,
     "End height                   HE  [mm] m.height_end"},
    {"m.inside_diam", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 20,
     "Stator inner diameter        DA  [mm] m.inside_diam"},
    {"m.magn_height", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 3,
     "Magnet height                HM  [mm] m.magn_height"},
    {"m.magn_p_width", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 10,
     "Magnet pole width:           TP  [mm] m.magn_p_width"},
    {"m.magn_width", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 90,
     "Magnet width: > 0: [%]; < 0: BM  [mm] m.magn_width"},
    {"m.magn_y_height", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 3,
     "Magnet yoke height           HJM [mm] m.magn_y_height"},
    {"m.magn_i_diam", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 4,
     "Magnet yoke inner diameter   DI  [mm] m.magn_i_diam"},
    {"m.magn_fill", K::Real, P::Par, 16, false, 0, false, {}, {}, U::none, 0,
     "Magnet Fill factor r/z           [%]  m.magn_fill"},
    {"m.nodedist", K::Real, P::Par, 17, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.middle_line", K::Real, P::Par, 18, false, 0, false, {}, {}, U::none, 1,
     "Centerline: no: 0; vertical: 1        m.middle_line"},
};

}  // namespace quelm::model::stator_fields
