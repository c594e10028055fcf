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

// STATOR_KW
const CatalogueLine kStatorKw[] = {
    {1, "Inner radius          RI         [mm] m.inside_rad"},
    {2, "Outer radius          RA         [mm] m.yoke_rad"},
    {3, "Slot opening height   T1         [mm] m.slot_t1"},
    {4, "Slot head height      T2         [mm] m.slot_t2"},
    {5, "Wedge height          T3         [mm] m.slot_t3"},
    {6, "Slot depth            HS         [mm] m.slot_depth"},
    {7, "Slot width            SW         [mm] m.slot_width"},
    {8, "Corner width          KW         [mm] m.corner_width"},
    {9, "Tooth width           TW         [mm] m.tooth_width"},
    {10, "Tooth tip width       TB         [mm] m.tip_width"},
    {11, "Rel. node distance in iron > 0.5      m.nodedist"},
    {12, "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {13, "Slot closing // air gap = 1 else 0    m.wedge_air_sh"},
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

// STATOR_flswi
const CatalogueLine kStatorFlswi[] = {
    {1, "Inner radius RI<RA stator        [mm] m.inside_rad"},
    {2, "Outer radius RA<RI rotor         [mm] m.yoke_rad"},
    {3, "Magnet width           BM        [mm] m.magn_width"},
    {4, "Number of magnets      NS             m.magn_num"},
    {5, "Tooth width            TW        [mm] m.tooth_width"},
    {6, "Winding width          BW        [mm] m.wdg_width"},
    {7, "Winding height         HW        [mm] m.wdg_height"},
    {8, "Winding shape: 1: parallel; 0: Vshape m.windg_loc"},
    {9, "Rel. node distance in iron > 0.5      m.nodedist"},
    {10, "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {11, "Single: SI = 0; Two side: SI > 0      m.single_side"},
    {12, "Linear machine: pol distance > 0 [mm] m.linear"},
    {13, "SI > 0: HW >= (RA-RI): or HW < (RA-RI)/2"},
    {14, "Linear machine: y-RI = RI; M-height = RA - RI"},
    {15, "Linear machine: y-RA = RA"},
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

// Linmot 4
const CatalogueLine kLinmot4[] = {
    {1, "Armature length LA: r/z: =1      [mm] m.arm_length"},
    {2, "Total slot height            H   [mm] m.slot_height"},
    {3, "Slot width                   SW  [mm] m.slot_width"},
    {4, "Slot opening height          H1  [mm] m.slot_h1"},
    {5, "Yoke height                  HJ  [mm] m.yoke_height"},
    {6, "Tooth width                  TW  [mm] m.tooth_width"},
    {7, "End tooth width              TWE [mm] m.t_width_end"},
    {8, "End length                   LE  [mm] m.length_end"},
    {9, "End height                   HE  [mm] m.height_end"},
    {10, "Stator inner diameter        DA  [mm] m.inside_diam"},
    {11, "Magnet height                HM  [mm] m.magn_height"},
    {12, "Magnet pole width:           TP  [mm] m.magn_p_width"},
    {13, "Magnet width: > 0: [%]; < 0: BM  [mm] m.magn_width"},
    {14, "Magnet yoke height           HJM [mm] m.magn_y_height"},
    {15, "Magnet yoke inner diameter   DI  [mm] m.magn_i_diam"},
    {16, "Magnet Fill factor r/z           [%]  m.magn_fill"},
    {17, "Rel. node distance in iron > 0.5      m.nodedist"},
    {18, "Centerline: no: 0; vertical: 1        m.middle_line"},
};

// STATOR_BG
const CatalogueLine kStatorBg[] = {
    {1, "Outer diameter        DA         [mm] m.yoke_diam"},
    {2, "Inner diameter        DI         [mm] m.inside_diam"},
    {3, "Yoke inner diameter   DJ         [mm] m.yoke_diam_ins"},
    {4, "Slot opening height   H1         [mm] m.slot_h1"},
    {5, "Slot head height      H3         [mm] m.slot_h3"},
    {6, "Slot width SW; SW<0groove in slot[mm] m.slot_width"},
    {7, "Radius                R1         [mm] m.slot_r1"},
    {8, "Radius                R2         [mm] m.slot_r2"},
    {9, "Tooth width           TW         [mm] m.tooth_width"},
    {10, "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {11, "Rel. node distance in iron > 0.5      m.nodedist"},
    {12, "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
    {13, "Radius tooth RZ:>0 outside;<0:ins[mm] m.tip_rad"},
    {14, "Slot tooth            TT         [mm] m.slottooth"},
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

// STATOR_KS2
const CatalogueLine kStatorKs2[] = {
    {1, "Outer diameter        DO         [mm] m.yoke_diam"},
    {2, "Inner diameter        DI         [mm] m.inside_diam"},
    {3, "Angle                 ALPHA    [degr] m.slot_angle"},
    {4, "Total slot height     H          [mm] m.slot_height"},
    {5, "Slot top width        B          [mm] m.slot_topwidth"},
    {6, "Slot width            SW         [mm] m.slot_width"},
    {7, "Distance              H1         [mm] m.slot_h1"},
    {8, "Distance              H2         [mm] m.slot_h2"},
    {9, "Radius                R1         [mm] m.slot_r1"},
    {10, "Radius                R2         [mm] m.slot_r2"},
    {11, "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {12, "Typ of top of slot: line = 1; arc = 0 m.slot_top_sh"},
    {13, "Rel. node distance in iron > 0.5      m.nodedist"},
    {14, "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
};

// STATOR_KS3
const CatalogueLine kStatorKs3[] = {
    {1, "Outer diameter        DO         [mm] m.yoke_diam"},
    {2, "Inner diameter        DI         [mm] m.inside_diam"},
    {3, "Angle                 ALPHA    [degr] m.slot_angle"},
    {4, "Total slot height     H          [mm] m.slot_height"},
    {5, "Slot top width        B          [mm] m.slot_topwidth"},
    {6, "Slot width            SW         [mm] m.slot_width"},
    {7, "Distance              H1         [mm] m.slot_h1"},
    {8, "Radius                R1         [mm] m.slot_r1"},
    {9, "Radius                R2         [mm] m.slot_r2"},
    {10, "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {11, "Typ of top of slot: line = 1; arc = 0 m.slot_top_sh"},
    {12, "Rel. node distance in iron > 0.5      m.nodedist"},
    {13, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// Stator_OFRUN, Stator_S41
const CatalogueLine kStatorOfrun[] = {
    {1, "Outer diameter        DO         [mm] m.yoke_diam"},
    {2, "Air-gap diameter      DI         [mm] m.inside_diam"},
    {3, "Winding height        H          [mm] m.slot_height"},
    {4, "Slot height           H1         [mm] m.slot_h1"},
    {5, "Slot height           H2         [mm] m.slot_h2"},
    {6, "Radius                R2         [mm] m.slot_r2"},
    {7, "Slot diameter         DK         [mm] m.slot_dk"},
    {8, "Wedge width           B1         [mm] m.wedge_b1"},
    {9, "Slot width            BS         [mm] m.slot_bs"},
    {10, "Slot width            BN         [mm] m.slot_bn"},
    {11, "Number of winding layers              m.num_layer"},
    {12, "Rel. node distance in iron > 0.5      m.nodedist"},
    {13, "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
};

// STATOR_5
const CatalogueLine kStator5[] = {
    {1, "External radius       RE         [mm] m.rexter"},
    {2, "Outer radius          RA         [mm] m.router"},
    {3, "Back radius           RP         [mm] m.rback"},
    {4, "Inner radius          RI         [mm] m.rinner"},
    {5, "Eccentricity          E1         [mm] m.eccentr1"},
    {6, "Pole radius           R1         [mm] m.rpol1"},
    {7, "Pole end radius       R0         [mm] m.rpolend"},
    {8, "Pole width            B1         [mm] m.widthpol"},
    {9, "Width                 B2         [mm] m.width"},
    {10, "Angle Windings        A3       [Grad] m.angle"},
    {11, "Eccentricity          E2         [mm] m.eccentr2"},
    {12, "Pole radius           R2         [mm] m.rpol2"},
    {13, "Rel. node distance in iron > 0.5      m.nodedist"},
    {14, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// STATOR_6_MAGN
const CatalogueLine kStator6Magn[] = {
    {1, "Radius                R1         [mm] m.magn_r1"},
    {2, "Eccentricity          E1         [mm] m.eccentr"},
    {3, "Angle of R2           A2       [Grad] m.magn_a2"},
    {4, "Radius                R2         [mm] m.magn_r2"},
    {5, "Radius                R3         [mm] m.magn_r3"},
    {6, "Angle  Pole-end       A3       [Grad] m.magn_a3"},
    {7, "Width                 B1         [mm] m.magn_b1"},
    {8, "Height                H1         [mm] m.magn_h1"},
    {9, "Height                H2         [mm] m.magn_h2"},
    {10, "Yoke radius           Rp         [mm] m.yoke_rp"},
    {11, "Angle of R4           A4       [Grad] m.magn_a4"},
    {12, "Radius                R4         [mm] m.magn_r4"},
    {13, "Housing height        D          [mm] m.yoke_height"},
    {14, "Yoke width            B2         [mm] m.yoke_b2"},
    {15, "Air gap               Gap        [mm] m.airgap"},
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

// STATOR_KS1
const CatalogueLine kStatorKs1[] = {
    {1, "Outer diameter        DO         [mm] m.yoke_diam"},
    {2, "Inner diameter        DI         [mm] m.inside_diam"},
    {3, "Angle                 ALPHA    [degr] m.slot_angle"},
    {4, "Total slot height     H          [mm] m.slot_height"},
    {5, "Slot top width        B          [mm] m.slot_topwidth"},
    {6, "Slot width top        BK         [mm] m.slot_bk"},
    {7, "Slot width            SW         [mm] m.slot_width"},
    {8, "Distance              H1         [mm] m.slot_h1"},
    {9, "Distance              H2         [mm] m.slot_h2"},
    {10, "Radius                R1         [mm] m.slot_r1"},
    {11, "Radius                R2         [mm] m.slot_r2"},
    {12, "Rel. node distance in iron > 0.5      m.nodedist"},
    {13, "Tooth width           B1 [facult][mm] m.tooth_width"},
    {14, "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// STATOR_7, STAT/ROT_7
const CatalogueLine kStator7[] = {
    {1, "Diameter yoke side         D     [mm] m.yoke_diam"},
    {2, "Air-gap diameter           DR    [mm] m.gap_diam"},
    {3, "Total slot height          H     [mm] m.slot_height"},
    {4, "Slot height                H1    [mm] m.slot_h1"},
    {5, "Slot height                H2    [mm] m.slot_h2"},
    {6, "Slot height                H3    [mm] m.slot_h3"},
    {7, "Slot height                H4    [mm] m.slot_h4"},
    {8, "Radius                     R1    [mm] m.slot_r1"},
    {9, "Radius                     R2    [mm] m.slot_r2"},
    {10, "Slot width                 SW    [mm] m.slot_width"},
    {11, "Tooth width                B1    [mm] m.tooth_width"},
    {12, "Tooth width                B2    [mm] m.tooth_width2"},
    {13, "Tooth head width           B3    [mm] m.tip_width"},
    {14, "Rel. node distance in iron > 0.5      m.nodedist"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// QB_ST_intern
const CatalogueLine kQbStIntern[] = {
    {1, "Inner radius  RI         [mm]  ="},
    {2, "Outer radius  RA         [mm]  ="},
    {3, "Outer radius  R_ST_HaZ   [mm]  ="},
    {4, "Tooth head    HT_NeZ     [mm]  ="},
    {5, "Tooth Head    HT_HaZ     [mm]  ="},
    {6, "Radius Bottom RB         [mm]  ="},
    {7, "Tooth Width  TW_NeZ      [mm]  ="},
    {8, "Tooth Width  TW_HaZ      [mm]  ="},
    {9, "Slot  width   Sw         [mm]  ="},
    {10, "Head  width HW_NeZ       [mm]  ="},
    {11, "Weidth BA                [mm]  ="},
    {12, "Height HA                [mm]  ="},
    {13, "Tooth Tip Height HTIP_Z  [mm]  ="},
    {14, "Mesh height (2/3 airgap) [mm]  ="},
};

}  // namespace stator_data

constinit const std::span<const CatalogueLine> stator_1 = stator_data::kStator1;
constinit const std::span<const CatalogueLine> stator_kw = stator_data::kStatorKw;
constinit const std::span<const CatalogueLine> stator_2 = stator_data::kStator2;
constinit const std::span<const CatalogueLine> stator_flswi = stator_data::kStatorFlswi;
constinit const std::span<const CatalogueLine> stator_3 = stator_data::kStator3;
constinit const std::span<const CatalogueLine> linmot_4 = stator_data::kLinmot4;
constinit const std::span<const CatalogueLine> stator_bg = stator_data::kStatorBg;
constinit const std::span<const CatalogueLine> stator3_linear = stator_data::kStator3Linear;
constinit const std::span<const CatalogueLine> stator_4 = stator_data::kStator4;
constinit const std::span<const CatalogueLine> stator_ks2 = stator_data::kStatorKs2;
constinit const std::span<const CatalogueLine> stator_ks3 = stator_data::kStatorKs3;
constinit const std::span<const CatalogueLine> stator_ofrun = stator_data::kStatorOfrun;
constinit const std::span<const CatalogueLine> stator_5 = stator_data::kStator5;
constinit const std::span<const CatalogueLine> stator_6_magn = stator_data::kStator6Magn;
constinit const std::span<const CatalogueLine> stator_sr = stator_data::kStatorSr;
constinit const std::span<const CatalogueLine> stator_ks1 = stator_data::kStatorKs1;
constinit const std::span<const CatalogueLine> stator_7 = stator_data::kStator7;
constinit const std::span<const CatalogueLine> qb_st_intern = stator_data::kQbStIntern;

}  // namespace quelm::model::param_lines
