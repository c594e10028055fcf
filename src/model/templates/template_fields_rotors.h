// The parameter fields of the rotor templates, each list in the order its script reader reads
// it (template_fields.h), and the dialog lines of a template that are no field's beside it.
//
// The dialog lines: the label from column 1, the symbol from column 23 (17 in ROTOR_KS2 and
// ROTOR_KS3, 20 in ROTOR_SR, 24 in Magnets_EMB and ROTOR_8, 28 in Rotor_FC2 and ROTOR_7), the
// unit in brackets closing at column 37 (at 35 in ROTOR_3; in ROTOR_SR it begins at column 26),
// column 38 blank and the script variable from column 39. ROTOR_SR_ASYN and JOCH_WELLE use the
// German layout: symbol from column 27, "[mm]" in columns 33 to 36, the variable from column 39
// (one column further left where the label is one character short); line 13 of JOCH_WELLE runs
// to column 54, one past a mask line. ROTOR_1 keeps the older layout with the variable from
// column 33; the RZV rotors have value-entry lines ending in "=" and no variable. Texts are kept
// as the masks print them, odd spellings and missing letters included.
#pragma once

#include <cstddef>

#include "model/templates/param_text_catalogue.h"
#include "model/templates/template_fields.h"

namespace quelm::model::rotor_fields {

using K = FieldKind;
using P = FieldPlace;
using U = TplUnit;

// --- The rotor slots of the wrapper templates and the slot generator ---------------------------

// ROTOR_3: diameters for the general slot generator (m.rotor_rad is the rotor's diameter).
inline constexpr TemplateField kRotor3[] = {
    {"m.inside_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 11,
     "Inner diameter        DI1      [mm]   m.inside_diam"},
    {"m.inside_diam2", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 12,
     "Inner diameter 2      DI2      [mm]   m.inside_diam2"},
    {"m.slot_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 5,
     "Total slot height     H        [mm]   m.slot_height"},
    {"m.slot_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0.4f,
     "Slot opening height   H1       [mm]   m.slot_h1"},
    {"m.slot_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.7f,
     "Slot head height      H2       [mm]   m.slot_h2"},
    {"m.rotor_rad", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 26,
     "Rotor diameter        DR       [mm]   m.rotor_rad"},
    {"m.slot_r1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1,
     "Upper radius          R1       [mm]   m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.8f,
     "Lower radius          R2       [mm]   m.slot_r2"},
    {"m.slot_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 0.5f,
     "Slot width            SW       [mm]   m.slot_width"},
    {"m.b1_width", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1,
     "Distance middlepoints B1       [mm]   m.b1_width"},
    {"m.b2_width", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 0.6f,
     "Distance middlepoints B2       [mm]   m.b2_width"},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.middle_line", K::Real, P::Par, 13, false, 0, false, {}, {}, U::none, 1,
     "Slot center line: Yes=1.0; No=0.0     m.middle_line"},
    {"m.slot_only", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Generate Slot only: 0; all: 1.0       m.slot_only"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 0.25f,
     "Mesh height (2/3 airgap)       [mm]   m.airgap"},
    QUELM_SLOT_COUNT_FIELDS(18, 1, kNoStart),
    QUELM_IRON_CURVE_FIELD,
};

// ROTOR_2: the two-layer slot generator in radii.
inline constexpr TemplateField kRotor2[] = {
    {"m.rotor_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 20,
     "Outer radius rotor    RA         [mm] m.rotor_rad"},
    {"m.inside_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 2,
     "Inner radius          RI         [mm] m.inside_rad"},
    {"m.slot_t1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 1,
     "Slot opening height   T1         [mm] m.slot_t1"},
    {"m.slot_t2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 0.5f,
     "Slot head height      T2         [mm] m.slot_t2"},
    {"m.slot_t3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 0.5f,
     "Wedge height          T3         [mm] m.slot_t3"},
    {"m.slot_depth", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 8,
     "Slot depth            HS         [mm] m.slot_depth"},
    {"m.slot_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 2,
     "Slot width            SW         [mm] m.slot_width"},
    {"m.corner_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 3,
     "Corner width          KW         [mm] m.corner_width"},
    {"m.nodedist", K::Real, P::Par, 9, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1,
     "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
    {"m.num_layer", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 1,
     "Number of winding layers              m.num_layer"},
    QUELM_SLOT_COUNT_FIELDS(6, 1, kNoStart),
    QUELM_IRON_CURVE_FIELD,
};

// ROTOR_4: the two-layer slot generator as a rotor (m.rotor_rad is the rotor's diameter).
inline constexpr TemplateField kRotor4[] = {
    {"m.inside_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 12,
     "Inner diameter        DI         [mm] m.inside_diam"},
    {"m.slot_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 5,
     "Total slot height     H          [mm] m.slot_height"},
    {"m.slot_h1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 0.5f,
     "Slot opening height   H1         [mm] m.slot_h1"},
    {"m.slot_h2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 1,
     "Slot head height      H2         [mm] m.slot_h2"},
    {"m.slot_h3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.3f,
     "Wedge height          H3         [mm] m.slot_h3"},
    {"m.slot_h4", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2,
     "Upper layer height    H4         [mm] m.slot_h4"},
    {"m.rotor_rad", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 26,
     "Rotor diameter        DR         [mm] m.rotor_rad"},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.5f,
     "Slot radius           R1         [mm] m.slot_r1"},
    {"m.slot_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3,
     "Slot width            BS         [mm] m.slot_width"},
    {"m.wedge_width1", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 4,
     "Wedge width           B1         [mm] m.wedge_width1"},
    {"m.wedge_width2", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 3,
     "Wedge width           B2         [mm] m.wedge_width2"},
    {"m.wedge_width3", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 1.5f,
     "Wedge width           B3         [mm] m.wedge_width3"},
    {"m.num_layer", K::Real, P::Par, 13, false, 0, false, {}, {}, U::count, 1,
     "Number of winding layers              m.num_layer"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)         [mm] m.airgap"},
    QUELM_SLOT_COUNT_FIELDS(12, 1, kNoStart),
    QUELM_IRON_CURVE_FIELD,
};

// ROTOR_8: rotor slots in their own terms. The template takes the air gap from par(15), where
// the dialog labels and starts it; the reader puts it into par(14) as well.
inline constexpr TemplateField kRotor8[] = {
    {"m.rotor_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 24,
     "Rotor diameter         DRA       [mm] m.rotor_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 4,
     "Shaft diameter         DS        [mm] m.inside_diam"},
    {"m.slot_rz", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 5.8f,
     "Dist. 0;0-Tooth Ground RZ        [mm] m.slot_rz"},
    {"m.slot_hz", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 10.7f,
     "Dist. 0;0-Tooth Head   HZ        [mm] m.slot_hz"},
    {"m.slot_width", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.8f,
     "Slot width             SW        [mm] m.slot_width"},
    {"m.tooth_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 1.95f,
     "Tooth width            BZ        [mm] m.tooth_width"},
    {"m.slot_r1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 0.5f,
     "Radius top             R1        [mm] m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 0.5f,
     "Radius ground          R2        [mm] m.slot_r2"},
    {"m.middle_line", K::Real, P::Par, 9, false, 0.0f, true, {}, {}, U::none, 1,
     "Layers: 0;vert:1;horiz:2;vert+horiz:3 m.middle_line"},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 0.2f,
     "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
    QUELM_SLOT_COUNT_FIELDS(8, 1, kNoStart),
    QUELM_IRON_CURVE_FIELD,
};

// ROTOR_8's dialog lines that are no field's: fillers at the places the reader leaves free or
// takes unlabelled.
inline constexpr CatalogueLine kRotor8ExtraLines[] = {
    {10, "---------------------------------"},
    {11, "---------------------------------"},
    {13, "---------------------------------"},
    {14, "---------------------------------"},
};

// ROTOR_KS2: the rotor slot of the general slot generator, by the rotor's diameter.
inline constexpr TemplateField kRotorKs2[] = {
    {"m.rotor_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 84,
     "Outer diameter  DO               [mm] m.rotor_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 32,
     "Inner diameter  DI               [mm] m.inside_diam"},
    {"m.slot_angle", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 17.3f,
     "Angle           ALPHA          [degr] m.slot_angle"},
    {"m.slot_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 19.5f,
     "Total height    H                [mm] m.slot_height"},
    {"m.slot_topwidth", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 11,
     "Slot top width  B                [mm] m.slot_topwidth"},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2.3f,
     "Slot width      SW               [mm] m.slot_width"},
    {"m.slot_h1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 1,
     "Distance        H1               [mm] m.slot_h1"},
    {"m.slot_h2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 3.5f,
     "Distance        H2               [mm] m.slot_h2"},
    {"m.slot_r1", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3,
     "Radius          R1               [mm] m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 3,
     "Radius          R2               [mm] m.slot_r2"},
    {"m.middle_line", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 0,
     "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {"m.nodedist", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 1,
     "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
    QUELM_SLOT_COUNT_FIELDS(12, 1, kNoStart),
    QUELM_IRON_CURVE_FIELD,
};

// ROTOR_KS3: the same slot with one distance fewer, by the rotor's outer size m.rotor_rad.
inline constexpr TemplateField kRotorKs3[] = {
    {"m.rotor_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 54,
     "Outer diameter  DO               [mm] m.rotor_rad"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 22,
     "Inner diameter  DI               [mm] m.inside_diam"},
    {"m.slot_angle", K::Real, P::Par, 3, false, 0, false, {}, {}, U::degree, 40,
     "Angle           ALPHA          [degr] m.slot_angle"},
    {"m.slot_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 12,
     "Total height    H                [mm] m.slot_height"},
    {"m.slot_topwidth", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 10,
     "Slot top width  B                [mm] m.slot_topwidth"},
    {"m.slot_width", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 2,
     "Slot width      SW               [mm] m.slot_width"},
    {"m.slot_h1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 0.8f,
     "Distance        H1               [mm] m.slot_h1"},
    {"m.slot_r1", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 1.5f,
     "Radius          R1               [mm] m.slot_r1"},
    {"m.slot_r2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 3,
     "Radius          R2               [mm] m.slot_r2"},
    {"m.middle_line", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 0,
     "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 1,
     "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
    QUELM_SLOT_COUNT_FIELDS(9, 1, kNoStart),
    QUELM_IRON_CURVE_FIELD,
};

// --- The rotors of their own templates ----------------------------------------------------------

// ROTOR_1: the slotted rotor of a universal motor. Read in the order of the mask, placed in the
// order of the template.
inline constexpr TemplateField kRotor1[] = {
    {"m.inside_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 5.1f,
     "Inner radius          RI1  [mm] m.inside_rad"},
    {"m.inside_rad2", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 5.8f,
     "Inner radius          RI2  [mm] m.inside_rad2"},
    {"m.tip_rh2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 15.6f,
     "Head  radius          RH2  [mm] m.tip_rh2"},
    {"m.tip_rh1", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 13.6f,
     "Head  radius          RH1  [mm] m.tip_rh1"},
    {"m.slot_rf2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 9.2f,
     "Foot  radius          RF2  [mm] m.slot_rf2"},
    {"m.slot_rf1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 8,
     "Foot  radius          RF1  [mm] m.slot_rf1"},
    {"m.rotor_rad", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 16.5f,
     "Outer rotor radius    RO   [mm] m.rotor_rad"},
    {"m.slot_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 2.1f,
     "Slot  width           SW   [mm] m.slot_width"},
    {"m.tooth_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 2.5f,
     "Tooth width           TW   [mm] m.tooth_width"},
    {"m.airgap", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)   [mm] m.airgap"},
    {"m.nodedist", K::Real, P::Par, 11, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance >0.5         m.nodedist"},
    QUELM_SLOT_COUNT_FIELDS(12, 3, kNoStart),
};

// ROTOR_SR: the switched-reluctance rotor. The pole arc is a share of the pitch (its parameter
// line says per cent) but is bounded as a length, in millimetres; the linear machine's pole
// distance is the dialog's rule (from the coordinate system), no start of the set. No curve
// field: the iron keys stay as the previous template left them.
inline constexpr TemplateField kRotorSr[] = {
    {"m.shaftrad", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, 12,
     "Shaft radius       Rsh   [mm]         m.shaftrad"},
    {"m.slotradius", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm, 28,
     "Slot bottom radius Ro    [mm]         m.slotradius"},
    {"m.rotradius", K::Real, P::Par, 3, false, 0, true, {}, {}, U::mm, 33.5f,
     "Rotor radius       RA    [mm]         m.rotradius"},
    {"m.airgap", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 1,
     "Air gap            Gap   [mm]         m.airgap"},
    // Its dialog line gives the pole arc in [%], the field in mm: both kept as they are.
    {"m.rotpolarc", K::Real, P::Par, 5, false, 0, true, {}, {}, U::mm, 30,
     "Rotor pol arc      BeR   [%]          m.rotpolarc"},
    {"m.rotpolta", K::Real, P::Par, 6, false, 0, true, {}, {}, U::degree, 0,
     "Rotor  pol taper   TpR   [Deg]        m.rotpolta"},
    {"m.topradius", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm, 1,
     "Top radius         Fr    [mm]         m.topradius"},
    {"m.nodedist", K::Real, P::Par, 8, false, 0, false, {}, {}, U::none, 1,
     "Rel. Node distance  > 0.5             m.nodedist"},
    {"m.begin", K::Real, P::Par, 9, false, 0, true, {}, {}, U::none, 0,
     "Begin tooth: 0; slot: 1               m.begin"},
    {"m.single_side", K::Real, P::Par, 10, false, 0, true, {}, {}, U::none, 0,
     "Single side: 0; double side  1        m.single_side"},
    {"m.linear", K::Real, P::Par, 11, false, 0, true, {}, {}, U::mm, kNoStart,
     "Linear machine: pol distance > 0 [mm] m.linear"},
    QUELM_SLOT_COUNT_FIELDS(6, 1, kNoStart),
};

// ROTOR_SR's dialog lines that are no field's: hints on the linear machine.
inline constexpr CatalogueLine kRotorSrExtraLines[] = {
    {13, "Linear machine: y-sh = Rsh; y-ra = RA"},
    {14, "Linear machine: y-ro = Ro"},
};

// ROTOR_ASYN: the double-cage rotor.
inline constexpr TemplateField kRotorAsyn[] = {
    {"m.stator_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 420,
     "Bohrungsdurchmesser Stdr. DI1    [mm] m.stator_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 200,
     "Innendurchmesser Laeufer  DI2    [mm] m.inside_diam"},
    {"m.airgap", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 1,
     "Luftspalt                 Delta  [mm] m.airgap"},
    {"m.slot_bs2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 4,
     "Breite des Streusteges    BS2    [mm] m.slot_bs2"},
    {"m.slot_hs2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 4,
     "Hoehe des Streusteges     HS2    [mm] m.slot_hs2"},
    {"m.slot_b32", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 12,
     "Breite der Nut            B32    [mm] m.slot_b32"},
    {"m.slot_h32", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 12,
     "Hoehe der Nut             H32    [mm] m.slot_h32"},
    {"m.slot_b42", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 7,
     "Breite der Nut            B42    [mm] m.slot_b42"},
    {"m.slot_h42", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 12,
     "Hoehe der Nut             H42    [mm] m.slot_h42"},
    {"m.slot_b52", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 30,
     "Breite der Nut            B52    [mm] m.slot_b52"},
    {"m.slot_b62", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 20,
     "Breite der Nut            B62    [mm] m.slot_b62"},
    {"m.slot_h52", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 15,
     "Hoehe der Nut             H52    [mm] m.slot_h52"},
    {"m.slot_h62", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 40,
     "Hoehe der Nut             H62    [mm] m.slot_h62"},
    {"m.slot_h72", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 15,
     "Hoehe der Nut             H72    [mm] m.slot_h72"},
    {"m.nodedist", K::Real, P::Par, 15, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    QUELM_SLOT_COUNT_FIELDS(18, 1, 0),
    QUELM_IRON_CURVE_FIELD,
};

// ROT_HSM: the salient-pole rotor with damper bars. The rotor diameter is read before the air
// gap and placed after it.
inline constexpr TemplateField kRotHsm[] = {
    {"m.inside_diam", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 60,
     "Shaft diameter        BSH        [mm] m.inside_diam"},
    {"m.gap_pol_shaft", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 1,
     "Gap pole - shaft      DPOL       [mm] m.gap_pol_shaft"},
    {"m.core_height", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 20,
     "Pole core height      HPK        [mm] m.core_height"},
    {"m.pole_height", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 16,
     "Pole shoe height      HPO        [mm] m.pole_height"},
    {"m.pole_rad", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 42,
     "Pole shoe radius      RPS        [mm] m.pole_rad"},
    {"m.core_width2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 40,
     "Pole core width 2     BPK2       [mm] m.core_width2"},
    {"m.core_width1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 40,
     "Pole core width       BPK        [mm] m.core_width1"},
    {"m.pole_width_r", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 50,
     "Pole shoe width side  BPSS       [mm] m.pole_width_r"},
    {"m.pole_width", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 52,
     "Pole shoe width       BPSU       [mm] m.pole_width"},
    {"m.slot_width", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 2,
     "Damper slot width     BDNS       [mm] m.slot_width"},
    {"m.slot_height", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 2,
     "Damper slot height    HDNS       [mm] m.slot_height"},
    {"m.damper_diam", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 4,
     "Damper bar diameter   DD         [mm] m.damper_diam"},
    {"m.damper_div", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 7,
     "Damper bar pitch      TAUD       [mm] m.damper_div"},
    {"m.rotor_diam", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 200,
     "Bore diameter         DB         [mm] m.rotor_diam"},
    {"m.airgap", K::Real, P::Par, 14, false, 0, false, {}, {}, U::mm, 1,
     "Air gap               DELO       [mm] m.airgap"},
    QUELM_SLOT_COUNT_FIELDS(6, 1, 60),
    QUELM_IRON_CURVE_FIELD,
};

// ROTOR_5: the slotted ring with holes. The slot's width or angle (by m.slot_ori) is bounded as
// a width, in millimetres.
inline constexpr TemplateField kRotor5[] = {
    {"m.rotor_re", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 120,
     "Radius                RE         [mm] m.rotor_re"},
    {"m.rotor_ae", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 112,
     "Radius                RA         [mm] m.rotor_ae"},
    {"m.rotor_ri", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 60,
     "Radius                RI         [mm] m.rotor_ri"},
    {"m.rotor_ro", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 50,
     "Radius                RO         [mm] m.rotor_ro"},
    {"m.hole_angle1", K::Real, P::Par, 5, false, 0, false, {}, {}, U::degree, 10,
     "Angle                 A1       [Grad] m.hole_angle1"},
    {"m.hole_circle", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 80,
     "Radius                RR1        [mm] m.hole_circle"},
    {"m.hole_rad1", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 8,
     "Radius                R1         [mm] m.hole_rad1"},
    {"m.hole_angle2", K::Real, P::Par, 8, false, 0, false, {}, {}, U::degree, 20,
     "Angle                 A2       [Grad] m.hole_angle2"},
    {"m.hole_circle2", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 95,
     "Radius                RR2        [mm] m.hole_circle2"},
    {"m.hole_rad2", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 6,
     "Radius                R2         [mm] m.hole_rad2"},
    {"m.num_layer", K::Real, P::Par, 11, false, 0, false, {}, {}, U::count, 2,
     "Number of Winding-Layers              m.num_layer"},
    {"m.slot_ori", K::Real, P::Par, 12, false, 0, false, {}, {}, U::none, 1,
     "Slot 0 = parallel / 1 = radial        m.slot_ori"},
    // Its dialog line gives a width or an angle [mm/Grad]: a parallel slot's width B in mm, a
    // radial slot's (m.slot_ori = 1) tooth angle A0 in degrees.
    {"m.slot_b_ang", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 28,
     "Width B or Angle A0 [mm/Grad]         m.slot_b_ang", 0, U::degree},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    QUELM_SLOT_COUNT_FIELDS(10, 1, kNoStart),
    QUELM_IRON_CURVE_FIELD,
};

// Magnets_EMB: the outline of a rotor with embedded magnets. Its parameter lines (and so the
// script export) name the counts the pole counts: m.num_poles and m.npols_gen, else
// m.tot_num_sl and m.num_sl_gen, into the integer cells of the slot counts.
inline constexpr TemplateField kMagnetsEmb[] = {
    {"m.yoke_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 10,
     "Inner radius           RI        [mm] m.yoke_rad"},
    {"m.rotor_rad", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 300,
     "Outer radius           RA        [mm] m.rotor_rad"},
    {"m.iron_h1", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 10,
     "Airgap depth           H1        [mm] m.iron_h1"},
    {"m.iron_h2", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 10,
     "Iron height            H2        [mm] m.iron_h2"},
    {"m.iron_h3", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 10,
     "Iron width top         H3        [mm] m.iron_h3"},
    {"m.iron_h4", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 10,
     "Iron width bottom      H4        [mm] m.iron_h4"},
    {"m.magn_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 20,
     "Magnet width           BM        [mm] m.magn_width"},
    {"m.magn_height", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 100,
     "Magnet height          HM        [mm] m.magn_height"},
    {"m.iron_shape", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 250,
     "Radius Airgap RAI (>RA:cos)      [mm] m.iron_shape"},
    {"m.nodedist", K::Real, P::Par, 10, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 1,
     "Air gap                          [mm] m.airgap"},
    {"m.num_poles", K::Integer, P::Ipar, 1, false, 0, false, "m.tot_num_sl", "m.tot_num_sl",
     U::count, 4},
    {"m.npols_gen", K::Integer, P::Ipar, 2, false, 0, false, "m.num_sl_gen", "m.num_sl_gen",
     U::count, 1},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
    QUELM_IRON_CURVE_FIELD,
};

// --- Rotor_FC, Rotor_FC2: pole pieces with magnets between the poles -------------------------

inline constexpr TemplateField kRotorFc[] = {
    {"m.yoke_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 1080,
     "Inner radius          RI         [mm] m.yoke_rad"},
    {"m.yoke_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 30,
     "Inner Yoke height     HJ         [mm] m.yoke_height"},
    {"m.rotor_rad", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 1297,
     "Outer radius          RA         [mm] m.rotor_rad"},
    {"m.iron_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 20,
     "Slot depth            H1         [mm] m.iron_h1"},
    {"m.iron_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 1.5f,
     "Slot depth            H2         [mm] m.iron_h2"},
    {"m.iron_h3", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 1.6f,
     "Slot depth            H3         [mm] m.iron_h3"},
    {"m.iron_b", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 18,
     "Slot WIDTH            B          [mm] m.iron_b"},
    {"m.magn_width", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 22,
     "Magnet width          BM         [mm] m.magn_width"},
    {"m.magn_height", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, 110,
     "Magnet height         HM         [mm] m.magn_height"},
    {"m.iron_bfe", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 1,
     "Bottom width          BFE        [mm] m.iron_bfe"},
    {"m.iron_shape", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 200,
     "Radius Airgap RAI (>RA:cos)      [mm] m.iron_shape"},
    {"m.iron_hp", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 20,
     "Iron top height       HP         [mm] m.iron_hp"},
    {"m.magn_num", K::Real, P::Par, 13, false, 0, false, {}, {}, U::count, 5,
     "Number of Magnets                     m.magn_num"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 3,
     "2/3 Airgap                       [mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
};

inline constexpr TemplateField kRotorFc2[] = {
    {"m.yoke_rad", K::Real, P::Par, 1, false, 0, false, {}, {}, U::mm, 35,
     "Inner radius               RI    [mm] m.yoke_rad"},
    {"m.yoke_height", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, 10,
     "Inner yoke height:  >= 0   HJ    [mm] m.yoke_height"},
    {"m.rotor_rad", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, 100,
     "Outer radius               RA    [mm] m.rotor_rad"},
    {"m.iron_h1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, 3,
     "Slot depth                 H1    [mm] m.iron_h1"},
    {"m.iron_h2", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, 4,
     "Bridge width:       >= 0   H2    [mm] m.iron_h2"},
    {"m.iron_b", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, 8,
     "Slot width                 BS    [mm] m.iron_b"},
    {"m.magn_width", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, 10,
     "Magnet width               BM    [mm] m.magn_width"},
    {"m.magn_height", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, 35,
     "Magnet height              HM    [mm] m.magn_height"},
    {"m.magn_num", K::Real, P::Par, 9, false, 0, false, {}, {}, U::count, 3,
     "Magnets per pole           NS         m.magn_num"},
    {"m.iron_bfe", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, 2,
     "Bottom width  BFE   >= 0   BFE   [mm] m.iron_bfe"},
    {"m.iron_shape", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, 50,
     "Radius airgap (>RAI:cos)   RAI   [mm] m.iron_shape"},
    {"m.iron_hp", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, 5,
     "Iron top height:    >= 0   HP    [mm] m.iron_hp"},
    {"m.iron_bfo", K::Real, P::Par, 13, false, 0, false, {}, {}, U::mm, 5,
     "Iron top width:     >= 0   BFO   [mm] m.iron_bfo"},
    {"m.nodedist", K::Real, P::Par, 14, false, 0, false, {}, {}, U::none, 1,
     "Rel. node distance > 0.5   COF        m.nodedist"},
    {"m.airgap", K::Real, P::Par, 15, false, 0, false, {}, {}, U::mm, 1,
     "Mesh height (2/3 airgap)   AIG   [mm] m.airgap"},
    QUELM_REAL_POLE_FIELDS(0),
    QUELM_IRON_CURVE_FIELD,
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
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, false, {}, {}, U::mm, kNoStart,
     "Innendurchmesser Rotor    DI2   [mm]  m.inside_diam"},
    {"m.slot_hs", K::Real, P::Par, 3, false, 0, false, {}, {}, U::mm, kNoStart,
     "Hoehe des Streusteges     HS2   [mm]  m.slot_hs"},
    {"m.wedge_width1", K::Real, P::Par, 4, false, 0, false, {}, {}, U::mm, kNoStart,
     "Breite des Streusteges    BS2   [mm]  m.wedge_width1"},
    {"m.wedge_height", K::Real, P::Par, 5, false, 0, false, {}, {}, U::mm, kNoStart,
     "Hoehe des Keilbereiches   HK2   [mm]  m.wedge_height"},
    {"m.wedge_width2", K::Real, P::Par, 6, false, 0, false, {}, {}, U::mm, kNoStart,
     "Breite der Nut oben       BN2   [mm]  m.wedge_width2"},
    {"m.slot_bns", K::Real, P::Par, 7, false, 0, false, {}, {}, U::mm, kNoStart,
     "Breite der Nut unten      BN2S  [mm]  m.slot_bns"},
    {"m.slot_hkr", K::Real, P::Par, 8, false, 0, false, {}, {}, U::mm, kNoStart,
     "Hoehe untere Rundung      HKR2  [mm]  m.slot_hkr"},
    {"m.slot_ho", K::Real, P::Par, 9, false, 0, false, {}, {}, U::mm, kNoStart,
     "Hoehe Streuraum (Bohrung) HO2   [mm]  m.slot_ho"},
    {"m.slot_hcuo", K::Real, P::Par, 10, false, 0, false, {}, {}, U::mm, kNoStart,
     "Hoehe Wicklungsoberlage   HCUO2 [mm]  m.slot_hcuo"},
    {"m.slot_hzw", K::Real, P::Par, 11, false, 0, false, {}, {}, U::mm, kNoStart,
     "Hoehe Zwischenlage        HZW2  [mm]  m.slot_hzw"},
    {"m.slot_hcuu", K::Real, P::Par, 12, false, 0, false, {}, {}, U::mm, kNoStart,
     "Hoehe Wicklungsunterlage  HCUU2 [mm]  m.slot_hcuu"},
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

// ROTOR_SR_ASYN's dialog lines that are no field's: they label the reals in the order of the
// stator mask, not at the places the reader puts them. Line 1 names m.yoke_diam for the outer
// diameter the reader takes as m.outside_diam; lines 13 to 15 name the layers, the node
// distance and the air gap, which the reader puts into ipar(3), par(13) and par(14).
inline constexpr CatalogueLine kRotorSrAsynExtraLines[] = {
    {1, "Aussendurchmesser Rotor   DA2   [mm]  m.yoke_diam"},
    {13, "Number of winding layers              m.num_layer"},
    {14, "Rel. node distance in iron > 0.5      m.nodedist"},
    {15, "Mesh height (2/3 airgap)        [mm]  m.airgap"},
};
inline constexpr std::size_t kRotorSrAsynGeneratedAt = 17;

// ROTOR_KL_ASYN: the cage rotor, built by its script reader only (no dialog). Its lines label
// par(1..28) in German as the other induction-machine parts do: the slot's dimensions from the
// opening down to the bottom rounding, the conductivities (S/m) of the wedge and the five bar
// sections, the wedge's relative permeability and the iron-length ratio.
inline constexpr TemplateField kRotorKlAsyn[] = {
    {"m.outside_diam", K::Real, P::Par, 1, false, 0, true, {}, {}, U::mm, kNoStart,
     "Aussendurchmesser Rotor   DA2   [mm]  m.outside_diam"},
    {"m.inside_diam", K::Real, P::Par, 2, false, 0, true, {}, {}, U::mm, kNoStart,
     "Innendurchmesser Rotor    DI2   [mm]  m.inside_diam"},
    {"m.AK_bs2", K::Real, P::Par, 3, false, 0, true, {}, {}, U::mm, kNoStart,
     "Breite der Nutoeffnung    BS2   [mm]  m.AK_bs2"},
    {"m.AK_hs2", K::Real, P::Par, 4, false, 0, true, {}, {}, U::mm, kNoStart,
     "Hoehe der Nutoeffnung     HS2   [mm]  m.AK_hs2"},
    {"m.AK_b12", K::Real, P::Par, 5, false, 0, true, {}, {}, U::mm, kNoStart,
     "Breite unter der Oeffnung B12   [mm]  m.AK_b12"},
    {"m.AK_h22", K::Real, P::Par, 6, false, 0, true, {}, {}, U::mm, kNoStart,
     "Hoehe des Keilbereiches   H22   [mm]  m.AK_h22"},
    {"m.AK_b22", K::Real, P::Par, 7, false, 0, true, {}, {}, U::mm, kNoStart,
     "Breite Keilbereich unten  B22   [mm]  m.AK_b22"},
    {"m.AK_b32", K::Real, P::Par, 8, false, 0, true, {}, {}, U::mm, kNoStart,
     "Breite Oberstab mittig    B32   [mm]  m.AK_b32"},
    {"m.AK_h32", K::Real, P::Par, 9, false, 0, true, {}, {}, U::mm, kNoStart,
     "Hoehe Oberstab            H32   [mm]  m.AK_h32"},
    {"m.AK_b42", K::Real, P::Par, 10, false, 0, true, {}, {}, U::mm, kNoStart,
     "Breite Mittelstab         B42   [mm]  m.AK_b42"},
    {"m.AK_h42", K::Real, P::Par, 11, false, 0, true, {}, {}, U::mm, kNoStart,
     "Hoehe Mittelstab          H42   [mm]  m.AK_h42"},
    {"m.AK_bstr52", K::Real, P::Par, 12, false, 0, true, {}, {}, U::mm, kNoStart,
     "Breite Uebergang unten    B'52  [mm]  m.AK_bstr52"},
    {"m.AK_h52", K::Real, P::Par, 13, false, 0, true, {}, {}, U::mm, kNoStart,
     "Hoehe Uebergang           H52   [mm]  m.AK_h52"},
    {"m.AK_b52", K::Real, P::Par, 14, false, 0, true, {}, {}, U::mm, kNoStart,
     "Breite Unterstab          B52   [mm]  m.AK_b52"},
    {"m.AK_h62", K::Real, P::Par, 15, false, 0, true, {}, {}, U::mm, kNoStart,
     "Hoehe Unterstab           H62   [mm]  m.AK_h62"},
    {"m.AK_b62", K::Real, P::Par, 16, false, 0, true, {}, {}, U::mm, kNoStart,
     "Breite Unterstab unten    B62   [mm]  m.AK_b62"},
    {"m.AK_bstr62", K::Real, P::Par, 17, false, 0, true, {}, {}, U::mm, kNoStart,
     "Breite Beginn Rundung     B'62  [mm]  m.AK_bstr62"},
    {"m.AK_h72", K::Real, P::Par, 18, false, 0, true, {}, {}, U::mm, kNoStart,
     "Hoehe untere Rundung      H72   [mm]  m.AK_h72"},
    {"m.nodedist", K::Real, P::Par, 19, false, 0, false, {}, {}, U::none, kNoStart,
     "Rel. node distance in iron > 0.5      m.nodedist"},
    {"m.airgap", K::Real, P::Par, 20, false, 0, false, {}, {}, U::mm, kNoStart,
     "Mesh height (2/3 airgap)        [mm]  m.airgap"},
    {"m.tot_num_sl", K::Integer, P::Ipar, 1, false, 0, false, {}, {}, U::count},
    {"m.num_sl_gen", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count},
    {"m.zeroangl", K::Real, P::Gpar, 3, false, 0, false, {}, {}, U::degree},
    {"m.AK_mcvRotor", K::Text, P::Curve1},
    {"m.muerKeil", K::Real, P::Par, 27, false, 0, true, {}, {}, U::none, kNoStart,
     "relative Permeabilitaet Keil          m.muerKeil"},
    {"m.lfedivliR", K::Real, P::Par, 28, false, 0, true, {}, {}, U::none, kNoStart,
     "Eisenlaenge / ideelle Laenge          m.lfedivliR"},
    {"m.AK_kappa2", K::Real, P::Par, 21, false, 0, true, {}, {}, U::none, kNoStart,
     "Leitfaehigkeit Keil       KAPPA2[S/m] m.AK_kappa2"},
    {"m.AK_kappa3", K::Real, P::Par, 22, false, 0, true, {}, {}, U::none, kNoStart,
     "Leitfaehigkeit Oberstab   KAPPA3[S/m] m.AK_kappa3"},
    {"m.AK_kappa4", K::Real, P::Par, 23, false, 0, true, {}, {}, U::none, kNoStart,
     "Leitfaehigkeit Mittelstab KAPPA4[S/m] m.AK_kappa4"},
    {"m.AK_kappa5", K::Real, P::Par, 24, false, 0, true, {}, {}, U::none, kNoStart,
     "Leitfaehigkeit Uebergang  KAPPA5[S/m] m.AK_kappa5"},
    {"m.AK_kappa6", K::Real, P::Par, 25, false, 0, true, {}, {}, U::none, kNoStart,
     "Leitfaehigkeit Unterstab  KAPPA6[S/m] m.AK_kappa6"},
    {"m.AK_kappa7", K::Real, P::Par, 26, false, 0, true, {}, {}, U::none, kNoStart,
     "Leitfaehigkeit Rundung    KAPPA7[S/m] m.AK_kappa7"},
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
    {"m.JW_nodedistJW2", K::Real, P::Par, 13, false, 0, true, {}, {}, U::none, kNoStart,
     "Rel. node distance in iron > 0.5      m.JW_nodedistJW2"},
    {"m.JW_tnSlotsJW2", K::Integer, P::Ipar, 1, false, 0, true, {}, {}, U::count},
    {"m.JW_nSlotsgJW2", K::Integer, P::Ipar, 2, false, 0, false, {}, {}, U::count},
    {"m.JW_zeroAngleJW2", K::Real, P::Gpar, 3, false, 0, true, {}, {}, U::degree},
    {"m.JW_mcvJoch2", K::Text, P::Curve1},
    {"m.JW_muerWelle2", K::Real, P::Par, 14, false, 0, true, {}, {}, U::none},
    {"m.lfedivliR", K::Real, P::Par, 15, false, 0, true, {}, {}, U::none},
};

// JOCH_WELLE's dialog lines that are no field's: line k (2 to 12) names what the reader puts into
// par(k-1), line 1 the channel type, which it takes into ipar(3); only the node distance's line is
// at its field's place.
inline constexpr CatalogueLine kJochWelleExtraLines[] = {
    {1, "Kanaltyp (0=keine;1=6-Eck;2;3=rund    m.JW_typeV2"},
    {2, "Auenradius Joch          RAJ2  [mm]  m.JW_raJ2"},
    {3, "Innenradius Joch          RIJ2  [mm]  m.JW_riJ2"},
    {4, "Abs.Kanaloberkante (oben) RAVO2 [mm]  m.JW_raVo2"},
    {5, "Abs.Kanaloberkante(unten) RAVU2 [mm]  m.JW_raVu2"},
    {6, "Kanalbreite oben          BVO2  [mm]  m.JW_bVo2"},
    {7, "Kanalbreite mittig        BVI2  [mm]  m.JW_bVi2"},
    {8, "Kanalbreite unten         BVU2  [mm]  m.JW_bVu2"},
    {9, "obere Kanalhhe/Durchm.   HVO2  [mm]  m.JW_hVo2"},
    {10, "untere Kanalhhe/Durchm.  HVU2  [mm]  m.JW_hVu2"},
    {11, "Sternwellenbreite oben    BSWO2 [mm]  m.JW_bSWo2"},
    {12, "Sternwellenbreite unten   BSWU2 [mm]  m.JW_bSWu2"},
};
inline constexpr std::size_t kJochWelleGeneratedAt = 15;

// The dialog lines of the RZV rotors, value-entry lines without a variable (their reader keeps
// its own list, so all are extra lines): ROTOR_1PM and ROTOR_3PM share a mask, ROTOR_11PM and
// ROTOR_31PM have their own.
inline constexpr CatalogueLine kRotorPmLines[] = {
    {1, "Bohrungsdurchmesser         DA   [mm]="},
    {2, "Hoehe Magnet                HM   [mm]="},
    {3, "Breite Stegfuss z.Magnet    B1   [mm]="},
    {4, "Breite Stegfuss z.Polen     B3   [mm]="},
    {5, "Hoehe  Stegfuss z.Magnet    H1   [mm]="},
    {6, "Breite Steg aussen          D2   [mm]="},
    {7, "Mechanischer Luftspalt     DELTA [mm]="},
    {8, "Diff. Magnethoehe zu Nuthoehe D3 [mm]="},
    {9, "Ampl-Laeferaussenkontur  AMPLCOS [mm]="},
    {10, "Laeferinnendurchmesser      DI   [mm]="},
    {11, "Luftkanaldurchmesser        DL   [mm]="},
    {12, "Hoehe Luftkanal 1           H2   [mm]="},
    {13, "Hoehe Luftkanal 2           H3   [mm]="},
    {14, "Breite Luftkanal 1          B2   [mm]="},
    {15, "Abstand Luftkanaele         H4   [mm]="},
};
inline constexpr CatalogueLine kRotorPm11Lines[] = {
    {1, "Bohrungsdurchmesser           DA [mm]="},
    {2, "Hoehe Magnet                  HM [mm]="},
    {3, "Breite Stegfuss z.Polen       B3 [mm]="},
    {4, "Hoehe  Stegfuss z.Magnet      H1 [mm]="},
    {5, "Breite Steg aussen            D2 [mm]="},
    {6, "Breite Zwischensteg           D4 [mm]="},
    {7, "Mechanischer Luftspalt     DELTA [mm]="},
    {8, "Diff. Magnethoehe zu Nuthoehe D3 [mm]="},
    {9, "Ampl-Laeferaussenkontur  AMPLCOS [mm]="},
    {10, "Laeferinnendurchmesser        DI [mm]="},
    {11, "Luftkanaldurchmesser          DL [mm]="},
    {12, "Hoehe Luftkanal < 0:2 Kanaele H2 [mm]="},
    {13, "Breite Luftkanal              B2 [mm]="},
    {14, "Abstand Luftkanaele           H4 [mm]="},
};
inline constexpr CatalogueLine kRotorPm31Lines[] = {
    {1, "Bohrungsdurchmesser           DA [mm]="},
    {2, "Hoehe Magnet                  HM [mm]="},
    {3, "Breite Stegfuss z.Polen       B3 [mm]="},
    {4, "Hoehe  Stegfuss z.Magnet      H1 [mm]="},
    {5, "Breite Steg aussen            D2 [mm]="},
    {6, "Breite Zwischensteg           D4 [mm]="},
    {7, "Mechanischer Luftspalt     DELTA [mm]="},
    {8, "Diff. Magnehoehe zu Nuthoehe  D3 [mm]="},
    {9, "Ampl-Laeferaussenkontur  AMPLCOS [mm]="},
    {10, "Laeferinnendurchmesser        DI [mm]="},
    {11, "Luftkanaldurchmesser          DL [mm]="},
    {12, "Hoehe Luftkanal < 0:2 Kanaele H2 [mm]="},
    {13, "Breite Luftkanal              B2 [mm]="},
    {14, "Abstand Luftkanaele           H4 [mm]="},
    {15, "Breite Stegfuss z.Magnet      B1 [mm]="},
};

}  // namespace quelm::model::rotor_fields
