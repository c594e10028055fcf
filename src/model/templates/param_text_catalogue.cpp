// The texts of the macro parameter lines. Every entry of the catalogue carries its names,
// title and count; the lines are held for the entries listed here and reach the others as they
// are added. Lines of the common layout: label from column 1, symbol from column 23, unit in
// brackets closing at column 37, the script variable from column 39.
#include "model/templates/param_text_catalogue.h"

namespace quelm::model {

namespace {

using K = CatalogueLineKind;

// ROTOR_1 keeps the older layout: unit in columns 28 to 31, variable from column 33.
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

// STATOR_3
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

// STATOR_SR: a label field of 32 characters ending in "=", the variable from column 39; after
// the count a blank line, three hints and the fillers.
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
    {14, "Rel. Node distance                    m.nodedist"},
};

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
};

// STATOR_4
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

// ROTOR_1PM, ROTOR_3PM (the mask of the flat-magnet rotors; no script variables)
const CatalogueLine kRotorPmOld[] = {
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

// ROTOR_11PM
const CatalogueLine kRotorPm11[] = {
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

// ROTOR_31PM
const CatalogueLine kRotorPm31[] = {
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

// HOLE_TEETH
const CatalogueLine kHoleTeeth[] = {
    {1, "Radius 0;0 - R1-center           [mm] m.hole_circle"},
    {2, "Radius                R1         [mm] m.hole_rad1"},
    {3, "Radius                R2         [mm] m.hole_rad2"},
    {4, "Distance middlepoints B1         [mm] m.hole_b1"},
    {5, "Distance middlepoints B2         [mm] m.hole_b2"},
    {6, "Radial hole distance             [mm] m.hole_r_dist"},
    {7, "Number of nodes on the hole           m.num_nodes"},
    {8, "Rel. Node distance  > 0.5             m.nodedist"},
};

// HOLE_GENERAL
const CatalogueLine kHoleGeneral[] = {
    {1, "Radius 0;0 - R1-center           [mm] m.hole_circle"},
    {2, "Radius                R1         [mm] m.hole_rad1"},
    {3, "Radius                R2         [mm] m.hole_rad2"},
    {4, "Distance middlepoints B1         [mm] m.hole_b1"},
    {5, "Distance middlepoints B2         [mm] m.hole_b2"},
    {6, "Radial hole distance             [mm] m.hole_r_dist"},
    {7, "Number of nodes on the hole           m.num_nodes"},
    {8, "Generate connecting line (no = 0)     m.conn_line"},
    {9, "Connecting line:down = 0; up = 1      m.conn_linepos"},
    {10, "First hole: full = 0; half = 1        m.hole_first"},
    {11, "Last hole:  full = 0; half = 1        m.hole_last"},
    {12, "Rel. Node distance  > 0.5             m.nodedist"},
};

// HOLE_MULTI
const CatalogueLine kHoleMulti[] = {
    {1, "Radius 0;0 - R1-center           [mm] m.hole_circle"},
    {2, "Radius                R1         [mm] m.hole_rad1"},
    {3, "Radius                R2         [mm] m.hole_rad2"},
    {4, "Distance middlepoints B1         [mm] m.hole_b1"},
    {5, "Distance middlepoints B2         [mm] m.hole_b2"},
    {6, "Radial hole distance             [mm] m.hole_r_dist"},
    {7, "Number of nodes on the hole           m.num_nodes"},
    {8, "Generate connecting line (no = 0)     m.conn_line"},
    {9, "Connecting line:down = 0; up = 1      m.conn_linepos"},
    {10, "Number of holes/section >= 1          m.num_holes"},
    {11, "Distance between holes           [mm] m.hole_dist"},
    {12, "First hole: full = 0; half = 1        m.hole_first"},
    {13, "Last hole:  full = 0; half = 1        m.hole_last"},
    {14, "Rel. Node distance  > 0.5             m.nodedist"},
};

// Displ_Stat/Rot
const CatalogueLine kDisplStatRot[] = {
    {1, "Air-gap radius (displ. range)    [mm] m.fc_radius"},
    {2, "Displacement: radius             [mm] m.disp_radius"},
    {3, "Displacement: phi              [Degr] m.disp_phi"},
    {4, "Displace: stator: 0; rotor: 1         m.disp_info"},
    {7, "-- Displacement: polar :r;phi only"},
};

// rotate_angle
const CatalogueLine kRotateAngle[] = {
    {1, "Kind Displacement rotate 1; linear 2  m.kinddisp"},
    {2, "Displace: Stator: 0; Rotor: 1         m.disp_info"},
    {3, "Displacement: angle            [Degr] m.disp_phi"},
    {4, "Air-gap radius (moved range)     [mm] m.fc_radius"},
    {5, "Displacement: linear x           [mm] m.disp_x"},
    {6, "Displacement: linear x           [mm] m.disp_x"},
    {7, "Contact point x1                 [mm] m.con_x1"},
    {8, "Contact point y1                 [mm] m.con_y1"},
    {9, "Contact point x2                 [mm] m.con_x2"},
    {10, "Contact point y2                 [mm] m.con_y2"},
    {11, "Contact point x3                 [mm] m.con_x3"},
    {12, "Contact point y3                 [mm] m.con_y3"},
    {13, "Contact point x4                 [mm] m.con_x4"},
    {14, "Contact point y4                 [mm] m.con_y4"},
};

// Gen_winding
const CatalogueLine kGenWinding[] = {
    {1, "Total number of slots Q               m.tot_num_slot"},
    {2, "Number of poles       2p              m.num_poles"},
    {3, "", nullptr, K::PhaseLimit},
    {4, "Number of layers per slot             m.num_layers"},
    {5, "Number of wires per slot              m.num_wires"},
    {6, "Wdg-Current [A] or flux [Vs/mm];peak  m.current"},
    {7, "Coil span Y  >= 1                     m.coil_span"},
    {8, "Number of slots in the model          m.num_slots"},
    {9, "Ma-type:1=Rot;21=lin-x;22=lin-y       m.mat_type"},
    {10, "W-typ:1=w&cur;2=w&flux;3=bar&cur      m.wind_type"},
    {11, "asy. slot pitch: 1=sym.; <1=asym.     m.win_asym"},
    {12, "Windg location:1: stator; 2: rotor    m.wdg_location"},
    {13, "Curent:Const:0; Q-axis:1; D-axis:-1   m.curr_inp"},
    {14, "Offset to D-axis:>=0 Compl;<0 only Re m.dq_offset"},
    {15, "Number of Poles simulated      (>= 1) m.npols_gen"},
};

// Make_Ellipse
const CatalogueLine kMakeEllipse[] = {
    {1, "Air-gap radius (deform. range)   [mm] m.fc_radius"},
    {2, "Deform stator: 1 = yes; 0 = no        m.def_stator"},
    {3, "Deform rotor : 1 = yes; 0 = no        m.def_rotor"},
    {4, "Displacement ellipse axis B      [mm] m.disp_axis_b"},
};

// QB_RT_extern and PM_DM: mask lines without script variables (the templates have no script
// reader).
const CatalogueLine kQbRotorExtern[] = {
    {1, "Inner radius  RI         [mm]  = "}, {2, "Outer radius  RA         [mm]  = "},
    {3, "Rt_Can radius  RR        [mm]  = "}, {4, "Neutral Zone  NZ         [mm]  = "},
    {5, "PM_edge       Med        [mm]  = "}, {6, "Magnet Angle  Beta_RI [dgree]  = "},
    {7, "Mesh height (2/3 airgap) [mm]  = "}, {8, "Remanence Br             [T]   = "},
    {9, "Rel. Permeabiliy muer          = "},
};
const CatalogueLine kPmDm[] = {
    {1, "Inner radius  Ri         [mm]  = "}, {2, "Outer radius  RA         [mm]  = "},
    {3, "Head  Steg    H1         [mm]  = "}, {4, "Magnet width  BM         [mm]  = "},
    {5, "Slot width    BN         [mm]  = "}, {6, "Magnet height H2         [mm]  = "},
    {7, "Corner Radius Ro         [mm]  = "}, {8, "Shaft radius   Rw        [mm]  = "},
    {9, "Rel. node distance in iron: >0.5 "}, {10, "Mesh height (2/3 airgap) [mm]  = "},
};

// Konussystem 1: value-entry lines without script variables.
const CatalogueLine kKonussystem1[] = {
    {1, "Kernbohrungsradius       [mm]  ="},  {2, "Kerngrundlaenge          [mm]  ="},
    {3, "Kerngrundradius          [mm]  ="},  {4, "Kerntiefe                [mm]  ="},
    {5, "Kernrand                 [mm]  ="},  {6, "Kernwinkel              [Grad] ="},
    {7, "Kernaussenradius         [mm]  ="},  {8, "Mantellage               [mm]  ="},
    {9, "Mantelhoehe oben         [mm]  ="},  {10, "Radius_AB vorne          [mm]  ="},
    {11, "Tiefe_AB vorne           [mm]  ="}, {12, "Radius_AB hinten         [mm]  ="},
    {13, "Tiefe_AB hinten          [mm]  ="}, {14, "Ankerradius              [mm]  ="},
    {15, "Ankerlaenge              [mm]  ="},
};

// clang-format off
const CatalogueEntry kEntries[] = {
    {.names = {"ROTOR_SR_ASYN"}, .title = "     ASYN ROTOR NUT", .count = 15},
    {.names = {"JOCH_WELLE"}, .title = "     JOCH UND WELLE", .count = 13},
    {.names = {"ROTOR_1"}, .title = "       ROTOR OF UNIVERSAL MOTOR", .count = 11, .lines = kRotor1, .filler_last = 15},
    {.names = {"QB_ST_intern"}, .title = "       QB Stator", .count = 14},
    {.names = {"QB_RT_extern"}, .title = "       QB Rotor", .count = 9, .lines = kQbRotorExtern},
    {.names = {"STATOR_1"}, .title = "       STATOR SLOT", .count = 10, .lines = kStator1, .filler_last = 15},
    {.names = {"PM_DM"}, .title = "       Rotor embedded PM_DM", .count = 10, .lines = kPmDm},
    {.names = {"ROTOR_2"}, .title = " ROTOR OF SYN- or DC-MACHINES", .count = 11, .lines = kRotor2, .filler_last = 15},
    {.names = {"STATOR_KW"}, .title = "Stator(Ra>RI) or Rotor(Ra<RI);conc. wdgs", .count = 13},
    {.names = {"Rotor_FC"}, .title = "  Rotor with magnets; Flux-con  FC", .count = 15},
    {.names = {"Rotor_FC2"}, .title = "  Rotor with magnets; Flux-con FC2", .count = 15},
    {.names = {"Magnets_EMB"}, .title = "Rotor with magnets embedded:Magnets_EMB", .count = 11},
    {.names = {"Magnets_EMB1"}, .title = "  Rotor with magnets embedded", .count = 13},
    {.names = {"STATOR_2"}, .title = "  STATOR OF SYNCHRONOUS MACHINES", .count = 11, .lines = kStator2, .filler_last = 15},
    {.names = {"STATOR_flswi"}, .title = "  Stator/Rotor flux-swiching", .count = 12},
    {.names = {"ROTOR_3"}, .title = "   GENERALISED ROTOR 3", .count = 15, .lines = kRotor3},
    {.names = {"STATOR_3", "STA/ROT_3", "Stator_HAOFN"}, .title = "STATOR 3 (DAS>DIS) or ROTOR 3 (DAS<DIS)", .count = 15, .lines = kStator3},
    {.names = {"Linmot 4"}, .title = "Linear Motor with Surface Magnets", .count = 18},
    {.names = {"STATOR_BG"}, .title = "   STATOR_BG (DA>DI) ROTOR_BG (DA<DI)", .count = 14},
    {.names = {"STATOR3_Linear"}, .title = "  Stator for linear Motor", .count = 15, .lines = kStator3Linear},
    {.names = {"STATOR_4", "STA/ROT_4", "Stator_OFREN"}, .title = " STATOR 4 (Do>Di) or ROTOR (Do<Di)", .count = 15, .lines = kStator4},
    {.names = {"ROTOR_4"}, .title = "      GENERALISED ROTOR WITH WEDGE", .count = 15, .lines = kRotor4},
    {.names = {"ROTOR_KS2"}, .title = "  ROTOR SLOT KS-DEFINITION 2", .count = 13},
    {.names = {"ROTOR_KS3"}, .title = "  ROTOR SLOT KS-DEFINITION 3", .count = 12},
    {.names = {"STATOR_KS2"}, .title = "  STATOR SLOT KS-DEFINITION 2", .count = 14},
    {.names = {"STATOR_KS3"}, .title = "  STATOR SLOT KS-DEFINITION 3", .count = 13},
    {.names = {"Stator_OFRUN", "Stator_S41"}, .title = "OPEN STATOR 4 SLOT WITH WEDGE", .count = 13},
    {.names = {"STATOR_5"}, .title = "  Pole with arc and line STATOR 5", .count = 14},
    {.names = {"ROTOR_5"}, .title = "        PART WITH CIRCLES", .count = 14, .lines = kRotor5},
    {.names = {"STATOR_6_MAGN"}, .title = "  Permanent Magnet Pole STATOR_6_M", .count = 15},
    {.names = {"ROTOR_SR"}, .title = " SR-ROTOR: RA > Rsh or RA < Rsh", .count = 11},
    {.names = {"STATOR_SR"}, .title = "  GENERALISED SR-STATOR", .count = 8, .lines = kStatorSr, .filler_last = 15},
    {.names = {"ROT_HSM"}, .title = "GENERALISED ROTOR HYDRO_GENERATOR", .count = 15},
    {.names = {"HOLE_TEETH"}, .title = "  HOLE IN TEETH", .count = 8, .lines = kHoleTeeth, .filler_last = 15},
    {.names = {"HOLE_GENERAL"}, .title = "  GENERALISED HOLE", .count = 12, .lines = kHoleGeneral, .filler_last = 15},
    {.names = {"HOLE_MULTI"}, .title = "  GENERALISED MULTI-HOLE", .count = 14, .lines = kHoleMulti, .filler_last = 15},
    {.names = {"STATOR_KS1"}, .title = "  STATOR SLOT KS-DEFINITION 1", .count = 15},
    {.names = {"ROTOR_7"}, .title = "UNSYM. ROTOR(D<Dr) or STATOR(D>Dr) SLOT", .count = 15},
    {.names = {"STATOR_7", "STAT/ROT_7"}, .title = "UNSYM. ROTOR(D<Dr) or STATOR(D>Dr) SLOT", .count = 15},
    {.names = {"DB-ROTOR"}, .title = "Not impl double bar KS-DEFINITION", .count = 15},
    {.names = {"MAGNET"}, .title = "Generalised Permanent Magnet", .count = 15},
    {.names = {"MAGNET_N"}, .title = "Subdivided PMs Magnets-New", .count = 14},
    {.names = {"ROTOR_8"}, .title = "  ROTOR SLOT Tarvo-DEFINITION", .count = 15},
    {.names = {"MAGNET_SHELL"}, .title = "Permanent Magnet Pole simple MAGNET_SHELL", .count = 15},
    {.names = {"Konussystem 1"}, .title = "  Konussystem 1", .count = 15, .lines = kKonussystem1},
    {.names = {"Mantel+Pol_R1"}, .title = "  Mantel+Polrohrsystem 1", .count = 15},
    {.names = {"Konussystem 2"}, .title = "  Konussystem 1", .count = 15},
    {.names = {"Mantel+Pol_R2"}, .title = "  Mantel+Polrohrsystem 1", .count = 15},
    {.names = {"Konussystem 3"}, .title = "  Konussystem 1", .count = 15},
    {.names = {"Mantel+Pol_R3"}, .title = "  Mantel+Polrohrsystem 1", .count = 15},
    {.names = {"Magnet-Sector"}, .title = "Magnet:Rotor:RA>RI; Stator:RA<RI", .count = 15},
    {.names = {"Magnet_ebm1"}, .title = "Magnet+Rotor S-Phase: Magnet_ebm1", .count = 30},
    {.names = {"M-Sector-Lin"}, .title = "Linear Magnet Sector 1 to 4", .count = 15},
    {.names = {"Magnet-VAC"}, .title = "Magnet Sector Type VAC neu !!", .count = 15},
    {.names = {"Magnet in Iron"}, .title = "Magnet in iron: Rotor:Ra>RI;Stator:RI>Ra", .count = 15},
    {.names = {"Magnet Iron 2"}, .title = "Magnet in iron 2 : Rotor", .count = 15},
    {.names = {"Magnet Iron 3"}, .title = "Magnet in iron 3 : Rotor", .count = 15},
    {.names = {"Magnet Iron 4"}, .title = "Magnet in iron 4 : Rotor", .count = 15},
    {.names = {"Magnet Iron 5"}, .title = "Magnet in iron 5 : Rotor", .count = 15},
    {.names = {"Magnet+Reluct"}, .title = "Rotor: Magnet + Reluctance", .count = 15},
    {.names = {"Magnet Iron V"}, .title = "Magnet in iron V-shape Rotor/Stator", .count = 15},
    {.names = {"Magnet_BG"}, .title = " Magnet BG-shape", .count = 15},
    {.names = {"K3_63"}, .title = "Eingabe Statorpol K3 MG 63", .count = 13},
    {.names = {"PM-Syn1S"}, .title = "  PM-Syn-Motor (Rot.); Phase-Values", .count = 15},
    {.names = {"cal_i_beta"}, .title = "  PM-Syn-Motor (Rot.); Phase-Values", .count = 15},
    {.names = {"shortcircuit"}, .title = "  Short-circuit current simulation", .count = 18},
    {.names = {"PM-Syn2S"}, .title = "  PM-Syn-Motor (Lin.); Phase-Values", .count = 15},
    {.names = {"PM-Syn3S"}, .title = "  PM-Synchron-Motor (Lin. R/Z)", .count = 15},
    {.names = {"pm-motor_sim"}, .title = "PERMANENTMAGNET-MOTOR SIMULATION", .count = 11},
    {.names = {"CM-MOTOR"}, .title = "COMMUTATOR-MOTOR", .count = 15},
    {.names = {"CM-MOTlLIN"}, .title = "COMMUTATOR-MOTOR", .count = 15},
    {.names = {"CM-MOT"}, .title = "Commutator-Motor-Simulation", .count = 15},
    {.names = {"com-motor_sim"}, .title = "Commutator-Motor-Simulation", .count = 19},
    {.names = {"UNIVE2"}, .title = "  UNIVERSAL-MOTOR", .count = 15},
    {.names = {"uni-motor_sim"}, .title = "  UNIVERSAL-MOTOR-SIM", .count = 15},
    {.names = {"pm_syn_mot"}, .title = "  PM-Synchron-Motor", .count = 15},
    {.names = {"pm_syn_linmot"}, .title = "  PM-Synchron-Linear Motor", .count = 15},
    {.names = {"rel_motor"}, .title = "  Reluctance-Synchron-Motor", .count = 15},
    {.names = {"syn_motor"}, .title = "  Synchron-Motor", .count = 15},
    {.names = {"id_iq_iden"}, .title = "  Ld-Lq-Up-Identification PM", .count = 15},
    {.names = {"id_iq_cur"}, .title = "  Ld-Lq-Up-Identification I-field", .count = 15},
    {.names = {"psd_psq"}, .title = "  Psid-Psiq-Identification", .count = 15},
    {.names = {"PM-Syn2FE"}, .title = "PM-Synchron-Motor: linear R/Z - System", .count = 15},
    {.names = {"3D-Ber"}, .title = "  3D-Field Calculation", .count = 11},
    {.names = {"FE-Losses-1"}, .title = "  Fe-Loss Data Stator (outside)", .count = 16},
    {.names = {"FE-Losses-2"}, .title = "  Fe-Loss Data Rotor (inside)", .count = 16},
    {.names = {"CU-Losses-1"}, .title = "  Stator Winding Loss Data (outside)", .count = 14},
    {.names = {"CU-Losses-2"}, .title = "  Rotor Winding Loss Data (inside)", .count = 14},
    {.names = {"Magnet-data"}, .title = "Permanent Magnet Data", .count = 9},
    {.names = {"conduct-data"}, .title = "Conductor Data", .count = 6},
    {.names = {"FE-contr-data"}, .title = "  Output control data", .count = 18},
    {.names = {"mult_cal_fast"}, .title = "  Multiple-Calculation I/x", .count = 15},
    {.names = {"mult_cal_f_cur"}, .title = "  Multiple-Calculation I/x ex-cur", .count = 15},
    {.names = {"torq_calc"}, .title = "  Torque-Calculation T(x)", .count = 15},
    {.names = {"torq_calc_cur"}, .title = "  Torque-Calculation T(x)", .count = 15},
    {.names = {"cogg_calc"}, .title = " Cogging Force Calculation F(x)", .count = 13, .polar_title = " Cogging torque Calculation T(x)"},
    {.names = {"cogg_calc_cur"}, .title = " Cogging torque Calculation T(x) ex_cur", .count = 13},
    {.names = {"pm_sym_fast"}, .title = "PM-Syn/Reluctance Motor Simulation", .count = 15},
    {.names = {"mot_sym_fast"}, .title = "PM-Syn/Reluctance Motor Simulation fast", .count = 15},
    {.names = {"pm_sym_fast_lin"}, .title = "PM-Syn/Rel. Linear-Motor Simulation", .count = 15},
    {.names = {"pm_sym_f_cur"}, .title = "PM-Syn/Reluct/Ec_current Motor Simulation", .count = 15},
    {.names = {"pm_sym_noload"}, .title = "PM-Syn noload voltge ( I field)", .count = 12},
    {.names = {"pm_sym_loss"}, .title = "PM-Syn/Reluctance Motor Losses", .count = 12},
    {.names = {"gen_out_file"}, .title = "Write data in ascii file", .count = 4},
    {.names = {"ld_lq_fast"}, .title = " Ld-Lq-Up-Identification", .count = 15},
    {.names = {"ld_lq_f_cur"}, .title = " Ld-Lq-Up-Identification ex-current", .count = 15},
    {.names = {"psd_psq_fast"}, .title = "  psd-psq-T-Identification", .count = 14},
    {.names = {"psd_psq_f_cur"}, .title = "  Psid-Psiq-Identification ex-current", .count = 15},
    {.names = {"time_step "}, .title = "  Multiple-Calc I/x", .count = 15},
    {.names = {"asyn_motor"}, .title = "  Induction-Motor", .count = 15},
    {.names = {"MAGCRV "}, .title = "  Neukurve B(H)", .count = 8},
    {.names = {"DEMCRV"}, .title = "   B(H) - Curves PM", .count = 7},
    {.names = {"DEMCRV_BR"}, .title = "   B(H;Br) - Curves PM", .count = 7},
    {.names = {"Gen_winding"}, .title = "  AC Windings Generation from Data", .count = 15, .lines = kGenWinding},
    {.names = {"GEN_CMM_WDG"}, .title = "  Commutator Windings Generation", .count = 13},
    {.names = {"gen_pocfile"}, .title = "  Generation OF POC-file", .count = 5},
    {.names = {"GEN_CMM"}, .title = "  Generation OF CMM-file", .count = 5},
    {.names = {"ROTOR_1PM", "ROTOR_3PM"}, .title = "   Rotor RZV ein Magnet", .count = 15, .lines = kRotorPmOld, .second_name_title = "   Rotor RZV drei Magnete"},
    {.names = {"ROTOR_11PM"}, .title = "   Rotor RZV ein Magnet  NEU", .count = 14, .lines = kRotorPm11},
    {.names = {"ROTOR_31PM"}, .title = "   Rotor RZV drei Magnete NEU", .count = 15, .lines = kRotorPm31},
    {.names = {"RZV-Daten"}, .title = "   Machine Parameters RZV", .count = 17},
    {.names = {"GWStator"}, .title = "Stator zur Strombelagsgrundwellengenerierung", .count = 8},
    {.names = {"MAKRO_ASYN"}, .title = "     ASYN STATOR NUT", .count = 1},
    {.names = {"SP_ROTOR"}, .title = "      Schenkelpol Rotor Transient", .count = 1},
    {.names = {"MAKRO_AUTO"}, .title = "     MAKRO_AUTO", .count = 1},
    {.names = {"STATOR_ASYN"}, .title = "     ASYN STATOR: DA1>DI1; ROTOR: DA1<DI1", .count = 15},
    {.names = {"ROTOR_ASYN"}, .title = "     ASYN ROTOR NUT", .count = 15},
    {.names = {"ld_lq_ide_alt"}, .title = "Ld-Lq-Identification-altern.", .count = 13},
    {.names = {"ld_lq_ide_ana"}, .title = "PM-Motor - fast (2)", .count = 12},
    {.names = {"RID_LH"}, .title = "Rotor-Identifikation", .count = 14},
    {.names = {"Make_Ellipse"}, .title = "Make_Ellipse", .count = 4, .lines = kMakeEllipse, .filler_last = 15},
    {.names = {"Displ_Stat/Rot"}, .title = "", .count = 4, .lines = kDisplStatRot, .filler_last = 15},
    {.names = {"rotate_angle"}, .title = "", .count = 14, .lines = kRotateAngle, .filler_last = 15},
    {.names = {"cad_muster1"}, .title = "", .count = 7},
    {.names = {"basic_modpar"}, .title = "", .count = 3},
    {.names = {"calc_losses"}, .title = "Loss Calculation", .count = 11},
    {.names = {"dxfscript"}, .title = " Read dxf or iges files", .count = 3},
    {.names = {"nchn_rotate"}, .title = " rotate nodechains", .count = 1},
    {.names = {"leak_tooth_wind"}, .title = " End-Wdg.Leakage Concentr.-Wdg", .count = 7},
    {.names = {"leak_dist_wind"}, .title = " End-Wdg.Leakage distributed.-Wdg", .count = 8},
    {.names = {"leak_evol_wind"}, .title = " End-Wdg.Leakage leak_evol_wind.-Wdg", .count = 11},
};
// clang-format on

const char* const kWithoutTexts[] = {"GWStator_auto", "pm_motor_d", "ROTOR_ID"};

}  // namespace

std::span<const CatalogueEntry> param_text_catalogue() { return kEntries; }

std::span<const char* const> names_without_texts() { return kWithoutTexts; }

}  // namespace quelm::model
