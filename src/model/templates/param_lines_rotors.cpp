// The parameter lines of the rotor templates. Common layout: the label from column 1, the symbol
// from column 23 (17 in ROTOR_KS2 and ROTOR_KS3, 20 in ROTOR_SR, 24 in Magnets_EMB and ROTOR_8,
// 28 in Rotor_FC2 and ROTOR_7), the unit in brackets closing at column 37 (at 35 in ROTOR_3; in
// ROTOR_SR it begins at column 26), column 38 blank and the script variable from column 39.
// ROTOR_SR_ASYN and JOCH_WELLE use the German layout: symbol from column 27, "[mm]" in columns
// 33 to 36, the variable from column 39 (one column further left where the label is one
// character short); line 13 of JOCH_WELLE runs to column 54, one past a mask line. ROTOR_1
// keeps the older layout with the variable from column 33. QB_RT_extern, PM_DM, Magnets_EMB1
// and DB-ROTOR have value-entry lines ending in "=" and no variable. Texts are kept as the
// masks print them, odd spellings and missing letters included.
//
// ROTOR_SR_ASYN and JOCH_WELLE label their lines in the order of the stator mask and the script
// variables, which is not the order in which their templates take the reals: the map of a line
// to a real belongs to the script export, not to these texts.
#include "model/templates/param_lines.h"

namespace quelm::model::param_lines {

namespace rotor_data {

// ROTOR_SR_ASYN
const CatalogueLine kRotorSrAsyn[] = {
    {1, "Aussendurchmesser Rotor   DA2   [mm]  m.yoke_diam"},
    {2, "Innendurchmesser Rotor    DI2   [mm]  m.inside_diam"},
    {3, "Hoehe des Streusteges     HS2   [mm]  m.slot_hs"},
    {4, "Breite des Streusteges    BS2   [mm]  m.wedge_width1"},
    {5, "Hoehe des Keilbereiches   HK2   [mm]  m.wedge_height"},
    {6, "Breite der Nut oben       BN2   [mm]  m.wedge_width2"},
    {7, "Breite der Nut unten      BN2S  [mm]  m.slot_bns"},
    {8, "Hoehe untere Rundung      HKR2  [mm]  m.slot_hkr"},
    {9, "Hoehe Streuraum (Bohrung) HO2   [mm]  m.slot_ho"},
    {10, "Hoehe Wicklungsoberlage   HCUO2 [mm]  m.slot_hcuo"},
    {11, "Hoehe Zwischenlage        HZW2  [mm]  m.slot_hzw"},
    {12, "Hoehe Wicklungsunterlage  HCUU2 [mm]  m.slot_hcuu"},
    {13, "Number of winding layers              m.num_layer"},
    {14, "Rel. node distance in iron > 0.5      m.nodedist"},
    {15, "Mesh height (2/3 airgap)        [mm]  m.airgap"},
};

// JOCH_WELLE
const CatalogueLine kJochWelle[] = {
    {1, "Kanaltyp (0=keine;1=6-Eck;2;3=rund    m.JW_typeV2"},
    {2, "Auenradius Joch          RAJ2  [mm]  m.JW_raJ2"},
    {3, "Innenradius Joch          RIJ2  [mm]  m.JW_riJ2"},
    {4, "Radius Kanal oben         RAVO2 [mm]  m.JW_raVo2"},
    {5, "Radius Kanal unten        RAVU2 [mm]  m.JW_raVu2"},
    {6, "Kanalbreite oben          BVO2  [mm]  m.JW_bVo2"},
    {7, "Kanalbreite mittig        BVI2  [mm]  m.JW_bVi2"},
    {8, "Kanalbreite unten         BVU2  [mm]  m.JW_bVu2"},
    {9, "obere Kanalhhe/Durchm.   HVO2  [mm]  m.JW_hVo2"},
    {10, "untere Kanalhhe/Durchm.  HVU2  [mm]  m.JW_hVu2"},
    {11, "Breite Sternwelle oben    BSWO2 [mm]  m.JW_bSWo2"},
    {12, "Breite Sternwelle unten   BSWU2 [mm]  m.JW_bSWu2"},
    {13, "Rel. node distance in iron > 0.5      m.JW_nodedistJW2"},
};

// ROTOR_1
const CatalogueLine kRotor1[] = {
    {1, "Inner radius          RI1  [mm] m.inside_rad"},
    {2, "Inner radius          RI2  [mm] m.inside_rad2"},
    {3, "Foot  radius          RF1  [mm] m.slot_rf1"},
    {4, "Foot  radius          RF2  [mm] m.slot_rf2"},
    {5, "Head  radius          RH1  [mm] m.tip_rh1"},
    {6, "Head  radius          RH2  [mm] m.tip_rh2"},
    {7, "Outer rotor radius    RO   [mm] m.rotor_rad"},
    {8, "Slot  width           SW   [mm] m.slot_width"},
    {9, "Tooth width           TW   [mm] m.tooth_width"},
    {10, "Mesh height (2/3 airgap)   [mm] m.airgap"},
    {11, "Rel. node distance >0.5         m.nodedist"},
};

// QB_RT_extern
const CatalogueLine kQbRtExtern[] = {
    {1, "Inner radius  RI         [mm]  ="},
    {2, "Outer radius  RA         [mm]  ="},
    {3, "Rt_Can radius  RR        [mm]  ="},
    {4, "Neutral Zone  NZ         [mm]  ="},
    {5, "PM_edge       Med        [mm]  ="},
    {6, "Magnet Angle  Beta_RI [dgree]  ="},
    {7, "Mesh height (2/3 airgap) [mm]  ="},
    {8, "Remanence Br             [T]   ="},
    {9, "Rel. Permeabiliy muer          ="},
};

// PM_DM
const CatalogueLine kPmDm[] = {
    {1, "Inner radius  Ri         [mm]  ="},
    {2, "Outer radius  RA         [mm]  ="},
    {3, "Head  Steg    H1         [mm]  ="},
    {4, "Magnet width  BM         [mm]  ="},
    {5, "Slot width    BN         [mm]  ="},
    {6, "Magnet height H2         [mm]  ="},
    {7, "Corner Radius Ro         [mm]  ="},
    {8, "Shaft radius   Rw        [mm]  ="},
    {9, "Rel. node distance in iron: >0.5"},
    {10, "Mesh height (2/3 airgap) [mm]  ="},
};

// ROTOR_2
const CatalogueLine kRotor2[] = {
    {1, "Outer radius rotor    RA         [mm] m.rotor_rad"},
    {2, "Inner radius          RI         [mm] m.inside_rad"},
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

// Rotor_FC
const CatalogueLine kRotorFc[] = {
    {1, "Inner radius          RI         [mm] m.yoke_rad"},
    {2, "Inner Yoke height     HJ         [mm] m.yoke_height"},
    {3, "Outer radius          RA         [mm] m.rotor_rad"},
    {4, "Slot depth            H1         [mm] m.iron_h1"},
    {5, "Slot depth            H2         [mm] m.iron_h2"},
    {6, "Slot depth            H3         [mm] m.iron_h3"},
    {7, "Slot WIDTH            B          [mm] m.iron_b"},
    {8, "Magnet width          BM         [mm] m.magn_width"},
    {9, "Magnet height         HM         [mm] m.magn_height"},
    {10, "Bottom width          BFE        [mm] m.iron_bfe"},
    {11, "Radius Airgap RAI (>RA:cos)      [mm] m.iron_shape"},
    {12, "Iron top height       HP         [mm] m.iron_hp"},
    {13, "Number of Magnets                     m.magn_num"},
    {14, "Rel. node distance in iron > 0.5      m.nodedist"},
    {15, "2/3 Airgap                       [mm] m.airgap"},
};

// Rotor_FC2
const CatalogueLine kRotorFc2[] = {
    {1, "Inner radius               RI    [mm] m.yoke_rad"},
    {2, "Inner yoke height:  >= 0   HJ    [mm] m.yoke_height"},
    {3, "Outer radius               RA    [mm] m.rotor_rad"},
    {4, "Slot depth                 H1    [mm] m.iron_h1"},
    {5, "Bridge width:       >= 0   H2    [mm] m.iron_h2"},
    {6, "Slot width                 BS    [mm] m.iron_b"},
    {7, "Magnet width               BM    [mm] m.magn_width"},
    {8, "Magnet height              HM    [mm] m.magn_height"},
    {9, "Magnets per pole           NS         m.magn_num"},
    {10, "Bottom width  BFE   >= 0   BFE   [mm] m.iron_bfe"},
    {11, "Radius airgap (>RAI:cos)   RAI   [mm] m.iron_shape"},
    {12, "Iron top height:    >= 0   HP    [mm] m.iron_hp"},
    {13, "Iron top width:     >= 0   BFO   [mm] m.iron_bfo"},
    {14, "Rel. node distance > 0.5   COF        m.nodedist"},
    {15, "Mesh height (2/3 airgap)   AIG   [mm] m.airgap"},
};

// Magnets_EMB
const CatalogueLine kMagnetsEmb[] = {
    {1, "Inner radius           RI        [mm] m.yoke_rad"},
    {2, "Outer radius           RA        [mm] m.rotor_rad"},
    {3, "Airgap depth           H1        [mm] m.iron_h1"},
    {4, "Iron height            H2        [mm] m.iron_h2"},
    {5, "Iron width top         H3        [mm] m.iron_h3"},
    {6, "Iron width bottom      H4        [mm] m.iron_h4"},
    {7, "Magnet width           BM        [mm] m.magn_width"},
    {8, "Magnet height          HM        [mm] m.magn_height"},
    {9, "Radius Airgap RAI (>RA:cos)      [mm] m.iron_shape"},
    {10, "Rel. node distance in iron > 0.5      m.nodedist"},
    {11, "Air gap                          [mm] m.airgap"},
};

// Magnets_EMB1
const CatalogueLine kMagnetsEmb1[] = {
    {1, "Inner radius yoke Y RI [mm]  ="},
    {2, "Outer radius  RA         [mm]  ="},
    {3, "airgap depth  H1         [mm]  ="},
    {4, "iron  height  H2         [mm]  ="},
    {5, "iron  width top H3       [mm]  ="},
    {6, "iron  width bot H4       [mm]  ="},
    {7, "Magnet M width BM        [mm]  ="},
    {8, "Magnet M height HM       [mm]  ="},
    {9, "Radius Airgap RAI (>RA:cos)[mm]="},
    {10, "Rel. node distance in iron > 0.5"},
    {11, "airgap                   [mm]  ="},
    {12, "width  path between M & Y[mm]  ="},
    {13, "height of air betwe M & Y[mm]  ="},
};

// ROTOR_3
const CatalogueLine kRotor3[] = {
    {1, "Inner diameter        DI1      [mm]   m.inside_diam"},
    {2, "Inner diameter 2      DI2      [mm]   m.inside_diam2"},
    {3, "Total slot height     H        [mm]   m.slot_height"},
    {4, "Slot opening height   H1       [mm]   m.slot_h1"},
    {5, "Slot head height      H2       [mm]   m.slot_h2"},
    {6, "Rotor diameter        DR       [mm]   m.rotor_rad"},
    {7, "Upper radius          R1       [mm]   m.slot_r1"},
    {8, "Lower radius          R2       [mm]   m.slot_r2"},
    {9, "Slot width            SW       [mm]   m.slot_width"},
    {10, "Distance middlepoints B1       [mm]   m.b1_width"},
    {11, "Distance middlepoints B2       [mm]   m.b2_width"},
    {12, "Rel. node distance in iron > 0.5      m.nodedist"},
    {13, "Slot center line: Yes=1.0; No=0.0     m.middle_line"},
    {14, "Generate Slot only: 0; all: 1.0       m.slot_only"},
    {15, "Mesh height (2/3 airgap)       [mm]   m.airgap"},
};

// ROTOR_4
const CatalogueLine kRotor4[] = {
    {1, "Inner diameter        DI         [mm] m.inside_diam"},
    {2, "Total slot height     H          [mm] m.slot_height"},
    {3, "Slot opening height   H1         [mm] m.slot_h1"},
    {4, "Slot head height      H2         [mm] m.slot_h2"},
    {5, "Wedge height          H3         [mm] m.slot_h3"},
    {6, "Upper layer height    H4         [mm] m.slot_h4"},
    {7, "Rotor diameter        DR         [mm] m.rotor_rad"},
    {8, "Slot radius           R1         [mm] m.slot_r1"},
    {9, "Slot width            BS         [mm] m.slot_width"},
    {10, "Wedge width           B1         [mm] m.wedge_width1"},
    {11, "Wedge width           B2         [mm] m.wedge_width2"},
    {12, "Wedge width           B3         [mm] m.wedge_width3"},
    {13, "Number of winding layers              m.num_layer"},
    {14, "Rel. node distance in iron > 0.5      m.nodedist"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// ROTOR_KS2
const CatalogueLine kRotorKs2[] = {
    {1, "Outer diameter  DO               [mm] m.rotor_diam"},
    {2, "Inner diameter  DI               [mm] m.inside_diam"},
    {3, "Angle           ALPHA          [degr] m.slot_angle"},
    {4, "Total height    H                [mm] m.slot_height"},
    {5, "Slot top width  B                [mm] m.slot_topwidth"},
    {6, "Slot width      SW               [mm] m.slot_width"},
    {7, "Distance        H1               [mm] m.slot_h1"},
    {8, "Distance        H2               [mm] m.slot_h2"},
    {9, "Radius          R1               [mm] m.slot_r1"},
    {10, "Radius          R2               [mm] m.slot_r2"},
    {11, "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {12, "Rel. node distance in iron > 0.5      m.nodedist"},
    {13, "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
};

// ROTOR_KS3
const CatalogueLine kRotorKs3[] = {
    {1, "Outer diameter  DO               [mm] m.rotor_rad"},
    {2, "Inner diameter  DI               [mm] m.inside_diam"},
    {3, "Angle           ALPHA          [degr] m.slot_angle"},
    {4, "Total height    H                [mm] m.slot_height"},
    {5, "Slot top width  B                [mm] m.slot_topwidth"},
    {6, "Slot width      SW               [mm] m.slot_width"},
    {7, "Distance        H1               [mm] m.slot_h1"},
    {8, "Radius          R1               [mm] m.slot_r1"},
    {9, "Radius          R2               [mm] m.slot_r2"},
    {10, "Centerline: no: 0; vertic: 1; horiz:2 m.middle_line"},
    {11, "Rel. node distance in iron > 0.5      m.nodedist"},
    {12, "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
};

// ROTOR_5
const CatalogueLine kRotor5[] = {
    {1, "Radius                RE         [mm] m.rotor_re"},
    {2, "Radius                RA         [mm] m.rotor_ae"},
    {3, "Radius                RI         [mm] m.rotor_ri"},
    {4, "Radius                RO         [mm] m.rotor_ro"},
    {5, "Angle                 A1       [Grad] m.hole_angle1"},
    {6, "Radius                RR1        [mm] m.hole_circle"},
    {7, "Radius                R1         [mm] m.hole_rad1"},
    {8, "Angle                 A2       [Grad] m.hole_angle2"},
    {9, "Radius                RR2        [mm] m.hole_circle2"},
    {10, "Radius                R2         [mm] m.hole_rad2"},
    {11, "Number of Winding-Layers              m.num_layer"},
    {12, "Slot 0 = parallel / 1 = radial        m.slot_ori"},
    {13, "Width B or Angle A0 [mm/Grad]         m.slot_b_ang"},
    {14, "Rel. node distance in iron > 0.5      m.nodedist"},
};

// ROTOR_SR
const CatalogueLine kRotorSr[] = {
    {1, "Shaft radius       Rsh   [mm]         m.shaftrad"},
    {2, "Slot radius        Ro    [mm]         m.slotradius"},
    {3, "Rotor radius       RA    [mm]         m.rotradius"},
    {4, "Air gap            Gap   [mm]         m.airgap"},
    {5, "Rotor pol arc      BeR   [%]          m.rotpolarc"},
    {6, "Rotor  pol taper   TpR   [Deg]        m.rotpolta"},
    {7, "Top radius         Fr    [mm]         m.topradius"},
    {8, "Rel. Node distance  > 0.5             m.nodedist"},
    {9, "Begin tooth: 0; slot: 1               m.begin"},
    {10, "Single side: 0; double side  1        m.single_side"},
    {11, "Linear machine: pol distance > 0 [mm] m.linear"},
    {13, "Linear machine: y-sh = Rsh; y-ra = RA"},
    {14, "Linear machine: y-ro = Ro"},
};

// ROT_HSM
const CatalogueLine kRotHsm[] = {
    {1, "Shaft diameter        BSH        [mm] m.inside_diam"},
    {2, "Gap pole - shaft      DPOL       [mm] m.gap_pol_shaft"},
    {3, "Pole core height      HPK        [mm] m.core_height"},
    {4, "Pole shoe height      HPO        [mm] m.pole_height"},
    {5, "Pole shoe radius      RPS        [mm] m.pole_rad"},
    {6, "Pole core width 2     BPK2       [mm] m.core_width2"},
    {7, "Pole core width       BPK        [mm] m.core_width1"},
    {8, "Pole shoe width side  BPSS       [mm] m.pole_width_r"},
    {9, "Pole shoe width       BPSU       [mm] m.pole_width"},
    {10, "Damper slot width     BDNS       [mm] m.slot_width"},
    {11, "Damper slot height    HDNS       [mm] m.slot_height"},
    {12, "Damper bar diameter   DD         [mm] m.damper_diam"},
    {13, "Damper bar pitch      TAUD       [mm] m.damper_div"},
    {14, "Air gap               DELO       [mm] m.airgap"},
    {15, "Bore diameter         DB         [mm] m.rotor_diam"},
};

// DB-ROTOR
const CatalogueLine kDbRotor[] = {
    {1, "Outer diameter  Do       [mm]  ="},
    {2, "Inner Diameter  Di       [mm]  ="},
    {3, "Angle           ALPHA  [degr]  ="},
    {4, "Total height    h        [mm]  ="},
    {5, "Slot width top  b        [mm]  ="},
    {6, "Slot width top  bk       [mm]  ="},
    {7, "Slot width      Sw       [mm]  ="},
    {8, "Distance        H1       [mm]  ="},
    {9, "Distance        H2       [mm]  ="},
    {10, "Radius          R1       [mm]  ="},
    {11, "Radius          R2       [mm]  ="},
    {12, "Rel. node distance in iron> 0.5"},
    {13, "--"},
    {14, "--"},
    {15, "Mesh height (2/3 airgap) [mm]  ="},
};

// ROTOR_8
const CatalogueLine kRotor8[] = {
    {1, "Rotor diameter         DRA       [mm] m.rotor_diam"},
    {2, "Shaft diameter         DS        [mm] m.inside_diam"},
    {3, "Dist. 0;0-Tooth Ground RZ        [mm] m.slot_rz"},
    {4, "Dist. 0;0-Tooth Head   HZ        [mm] m.slot_hz"},
    {5, "Slot width             SW        [mm] m.slot_width"},
    {6, "Tooth width            BZ        [mm] m.tooth_width"},
    {7, "Radius top             R1        [mm] m.slot_r1"},
    {8, "Radius ground          R2        [mm] m.slot_r2"},
    {9, "Layers: 0;vert:1;horiz:2;vert+horiz:3 m.middle_line"},
    {10, "---------------------------------"},
    {11, "---------------------------------"},
    {12, "Rel. node distance in iron > 0.5      m.nodedist"},
    {13, "---------------------------------"},
    {14, "---------------------------------"},
    {15, "Airgap 2/3 height:>0:3; <0:4 rows[mm] m.airgap"},
};

}  // namespace rotor_data

constinit const std::span<const CatalogueLine> rotor_sr_asyn = rotor_data::kRotorSrAsyn;
constinit const std::span<const CatalogueLine> joch_welle = rotor_data::kJochWelle;
constinit const std::span<const CatalogueLine> rotor_1 = rotor_data::kRotor1;
constinit const std::span<const CatalogueLine> qb_rt_extern = rotor_data::kQbRtExtern;
constinit const std::span<const CatalogueLine> pm_dm = rotor_data::kPmDm;
constinit const std::span<const CatalogueLine> rotor_2 = rotor_data::kRotor2;
constinit const std::span<const CatalogueLine> rotor_fc = rotor_data::kRotorFc;
constinit const std::span<const CatalogueLine> rotor_fc2 = rotor_data::kRotorFc2;
constinit const std::span<const CatalogueLine> magnets_emb = rotor_data::kMagnetsEmb;
constinit const std::span<const CatalogueLine> magnets_emb1 = rotor_data::kMagnetsEmb1;
constinit const std::span<const CatalogueLine> rotor_3 = rotor_data::kRotor3;
constinit const std::span<const CatalogueLine> rotor_4 = rotor_data::kRotor4;
constinit const std::span<const CatalogueLine> rotor_ks2 = rotor_data::kRotorKs2;
constinit const std::span<const CatalogueLine> rotor_ks3 = rotor_data::kRotorKs3;
constinit const std::span<const CatalogueLine> rotor_5 = rotor_data::kRotor5;
constinit const std::span<const CatalogueLine> rotor_sr = rotor_data::kRotorSr;
constinit const std::span<const CatalogueLine> rot_hsm = rotor_data::kRotHsm;
constinit const std::span<const CatalogueLine> db_rotor = rotor_data::kDbRotor;
constinit const std::span<const CatalogueLine> rotor_8 = rotor_data::kRotor8;

}  // namespace quelm::model::param_lines
