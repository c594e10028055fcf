// The parameter lines of the stator templates, of the slot templates that build a stator or a
// rotor slot by the relation of their diameters, and of the inner QB stator. Common layout: the
// label from column 1, the symbol from column 23 (24 in STATOR_flswi, 28 in STATOR_7, 30 in
// Linmot 4), the unit in brackets closing at column 37, column 38 blank and the script variable
// from column 39. STATOR_SR keeps a label field of 32 characters (symbol from column 22, unit
// from column 26, "=" in column 32) and leaves line 9 blank before its hints; QB_ST_intern has
// value-entry lines ending in "=" and no variable. Texts are kept as the masks print them, odd
// spellings included.
#include "model/templates/param_lines.h"

namespace quelm::model::param_lines {

namespace stator_data {

// STATOR_1
const CatalogueLine kStator1[] = {
    {1, "Inner radius          RI         [mm] m.inside_rad"},
    {2, "Head radius 2         RH2        [mm] m.tip_rh2"},
    {3, "Head radius 1         RH1        [mm] m.tip_rh1"},
    {4, "Foot radius 2         RF2        [mm] m.slot_rf2"},
    {5, "Foot radius 1         RF1        [mm] m.slot_rf1"},
    {6, "Yoke radius 2         RA2        [mm] m.yoke_rad2"},
    {7, "Yoke radius 1         RA1        [mm] m.yoke_rad"},
    {8, "Slot width            SW         [mm] m.slot_width"},
    {9, "Tooth width           TW         [mm] m.tooth_width"},
    {10, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// STATOR_2
const CatalogueLine kStator2[] = {
    {1, "Inner radius          RI         [mm] m.inside_rad"},
    {2, "Outer radius          RA         [mm] m.yoke_rad"},
    {3, "Slot opening height   T1         [mm] m.slot_t1"},
    {4, "Slot head height      T2         [mm] m.slot_t2"},
    {5, "Wedge height          T3         [mm] m.slot_t3"},
    {6, "Slot depth            HS         [mm] m.slot_depth"},
    {7, "Slot width            SW         [mm] m.slot_width"},
    {8, "Corner width          KW         [mm] m.corner_width"},
    {9, "Rel. node distance in iron > 0.5      m.nodedist"},
    {10, "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
    {11, "Number of winding layers              m.num_layer"},
};

// STATOR_3, STA/ROT_3, Stator_HAOFN
const CatalogueLine kStator3[] = {
    {1, "Outer diameter yoke   DAS        [mm] m.yoke_diam"},
    {2, "Inner diameter        DIS        [mm] m.inside_diam"},
    {3, "Total slot height     HSL        [mm] m.slot_height"},
    {4, "Slot opening height   H1S        [mm] m.slot_h1"},
    {5, "Slot head height      H2S        [mm] m.slot_h2"},
    {6, "Slot width SWI;< 0 groove in Slot[mm] m.slot_width"},
    {7, "Upper Radius          R1S        [mm] m.slot_r1"},
    {8, "Lower Radius          R2S        [mm] m.slot_r2"},
    {9, "Distance middlepoints B1S        [mm] m.wedge_width1"},
    {10, "Distance middlepoints B2S        [mm] m.wedge_width2"},
    {11, "Rel.nod-dist > 0 begin tooth;< 0 slot m.nodedist"},
    {12, "Layers: 0;vert:1;horiz:2;vert+horiz:3 m.middle_line"},
    {13, "Tooth width TW (replaces B1; B2) [mm] m.tooth_width"},
    {14, "Top of slot: corner=2; line=1; arc=0  m.slot_top_sh"},
    {15, "Airgap 2/3 height:>0; <0:no ndchn[mm] m.airgap"},
};

// STATOR3_Linear
const CatalogueLine kStator3Linear[] = {
    {1, "Left lower Corner     XO (ZO)    [mm] m.l_corner_x0"},
    {2, "Left lower corner     YO (Ro)    [mm] m.l_corner_y0"},
    {3, "Total slot height     H          [mm] m.slot_height"},
    {4, "Slot opening height   H1         [mm] m.slot_h1"},
    {5, "Distance radius 1     H2         [mm] m.slot_h2"},
    {6, "Slot o-width SW <0 groove in slot[mm] m.tip_slot"},
    {7, "Yoke height           HJ         [mm] m.yoke_height"},
    {8, "Radius                R1         [mm] m.slot_r1"},
    {9, "Radius                R2         [mm] m.slot_r2"},
    {10, "Stator width(slot+tooth width) BZ[mm] m.width_bz"},
    {11, "Tooth width           TW         [mm] m.tooth_width"},
    {12, "Rel. node distance in iron > 0.5      m.nodedist"},
    {13, "Coordinate System x/y (1) or r/z (2)  m.cood_system"},
    {14, "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {15, "Centerline: no: 0; vertical: 1        m.middle_line"},
};

// STATOR_4, STA/ROT_4, Stator_OFREN
const CatalogueLine kStator4[] = {
    {1, "Outer diameter yoke   DO         [mm] m.yoke_diam"},
    {2, "Total slot height     H          [mm] m.slot_height"},
    {3, "Slot opening height   H1         [mm] m.slot_h1"},
    {4, "Slot head height      H2         [mm] m.slot_h2"},
    {5, "Wedge height          H3         [mm] m.slot_h3"},
    {6, "Upper layer height    H4         [mm] m.slot_h4"},
    {7, "Inner diameter        DI         [mm] m.inside_diam"},
    {8, "Slot radius           R1         [mm] m.slot_r1"},
    {9, "Slot width            SW         [mm] m.slot_width"},
    {10, "Wedge width           B1         [mm] m.wedge_width1"},
    {11, "Wedge width           B2         [mm] m.wedge_width2"},
    {12, "Wedge width           B3         [mm] m.wedge_width3"},
    {13, ">0:No Wdg.Layers horiz <0:vertical    m.num_layer"},
    {14, "Rel.nod-dist > 0 begin tooth;< 0 slot m.nodedist"},
    {15, "Airgap 2/3 height:>0; <0:no ndchn[mm] m.airgap"},
};

// STATOR_SR
const CatalogueLine kStatorSr[] = {
    {1, "Inner radius stator  RI  [mm]  =      m.inside_rad"},
    {2, "Slot bottom radius   R2  [mm]  =      m.slot_bottom_r"},
    {3, "Stator outer radius  R3  [mm]  =      m.yoke_rad"},
    {4, "Stator pol arc       BeS [Deg] =      m.tooth_bes"},
    {5, "Stator pol taper     TpS [Deg] =      m.slot_tps"},
    {6, "Top radius           Fr  [mm]  =      m.tip_rad"},
    {7, "Air gap              Gap [mm]  =      m.airgap"},
    {8, "Rel. Node distance  > 0.5             m.nodedist"},
    {10, "Optimal Airgap-mesh for force:"},
    {11, "Input Air gap value in Stator-SR"},
    {12, "or Rotor_SR"},
    {13, "--"},
    {14, "--"},
    {15, "--"},
};

}  // namespace stator_data

constinit const std::span<const CatalogueLine> stator_1 = stator_data::kStator1;
constinit const std::span<const CatalogueLine> stator_2 = stator_data::kStator2;
constinit const std::span<const CatalogueLine> stator_3 = stator_data::kStator3;
constinit const std::span<const CatalogueLine> stator3_linear = stator_data::kStator3Linear;
constinit const std::span<const CatalogueLine> stator_4 = stator_data::kStator4;
constinit const std::span<const CatalogueLine> stator_sr = stator_data::kStatorSr;

}  // namespace quelm::model::param_lines
