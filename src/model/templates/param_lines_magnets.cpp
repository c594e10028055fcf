// The parameter lines of the hole, magnet, cone and pole templates. Lines with a variable: the
// label from column 1, the symbol from column 23 (21 in Magnet in Iron, 24 in MAGNET_N and
// MAGNET_SHELL, 26 in Magnet Iron 4 and Magnet Iron 5), the unit in brackets closing at column
// 37, column 38 blank and the script variable from column 39 (40 in line 10 of Magnet Iron 2).
// The German cone and pole-tube systems and K3_63 have value-entry lines ending in "=",
// Magnet_ebm1 short labels; none of them names a variable. Texts are kept as the masks print
// them, odd spellings included.
#include "model/templates/param_lines.h"

namespace quelm::model::param_lines {

namespace magnet_data {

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

// MAGNET
const CatalogueLine kMagnet[] = {
    {1, "Stator diameter       Das        [mm] m.st_diam"},
    {2, "Stator magnet height  hms        [mm] m.st_ma_height"},
    {3, "Stator magnet width   bms        [mm] m.st_ma_width"},
    {4, "Stator iron diameter  D4s        [mm] m.st_d4s"},
    {5, "Stator magnet diam    Drs        [mm] m.st_drs"},
    {6, "Stator magnets                        m.st_ma_num"},
    {7, "Rotor magnet height   hmr        [mm] m.ro_ma_height"},
    {8, "Rotor magnet width    bmr        [mm] m.ro_ma_width"},
    {9, "Rotor iron diameter   D4r        [mm] m.ro_bmr"},
    {10, "Rotor magnet diameter Drr        [mm] m.ro_drr"},
    {11, "Rotor inner diameter  Dir        [mm] m.ro_dir"},
    {12, "Rotor magnets                         m.ro_ma_num"},
    {13, "Rel.node-ch. dens. airgap (<4)        m.nodedist"},
    {14, "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {15, "--"},
};

// MAGNET_N
const CatalogueLine kMagnetN[] = {
    {1, "Stator diameter        Das       [mm] m.st_diam"},
    {2, "Stator magnet height   hms       [mm] m.st_ma_height"},
    {3, "Stator magnet width    bms       [mm] m.st_ma_width"},
    {4, "Stator shaft diameter  Dss       [mm] m.st_dss"},
    {5, "Number of stator magnets              m.st_ma_num"},
    {6, ""},
    {7, "Rotor magnet height    hmr       [mm] m.ro_ma_height"},
    {8, "Rotor magnet width     bmr       [mm] m.ro_ma_width"},
    {9, "Rotor magnet diameter  Drr       [mm] m.ro_drr"},
    {10, "Rotor inner diameter   Dir       [mm] m.ro_dir"},
    {11, "Number of rotor magnets               m.ro_ma_num"},
    {12, "Shaft diameter         Dis       [mm] m.shaft_diam"},
    {13, "Rel. node distance in iron > 0.5      m.nodedist"},
    {14, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// MAGNET_SHELL
const CatalogueLine kMagnetShell[] = {
    {1, "Radius                 R1        [mm] m.magn_r1"},
    {2, "Radius                 R2        [mm] m.magn_r2"},
    {3, "Radius                 R4        [mm] m.magn_r4"},
    {4, "Eccentricity           E1        [mm] m.eccentr"},
    {5, "Radius                 R3        [mm] m.magn_r3"},
    {6, "Magnet Length                     [%] m.magn_len"},
    {7, "Width                  B1        [mm] m.magn_b1"},
    {8, "Height                 H1        [mm] m.magn_h1"},
    {9, "Height                 H2        [mm] m.magn_h2"},
    {10, "Yoke radius            Rp        [mm] m.magn_rp"},
    {11, "Angle of R4            A4      [Grad] m.magn_a4"},
    {12, "Remanence              Br         [T] m.magn_rem"},
    {13, "Housing height         D         [mm] m.yoke_height"},
    {14, "Orientation: par:1; Pol:2; cos:3      m.magn_ori"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// Konussystem 1
const CatalogueLine kKonussystem1[] = {
    {1, "Kernbohrungsradius       [mm]  ="},
    {2, "Kerngrundlaenge          [mm]  ="},
    {3, "Kerngrundradius          [mm]  ="},
    {4, "Kerntiefe                [mm]  ="},
    {5, "Kernrand                 [mm]  ="},
    {6, "Kernwinkel              [Grad] ="},
    {7, "Kernaussenradius         [mm]  ="},
    {8, "Mantellage               [mm]  ="},
    {9, "Mantelhoehe oben         [mm]  ="},
    {10, "Radius_AB vorne          [mm]  ="},
    {11, "Tiefe_AB vorne           [mm]  ="},
    {12, "Radius_AB hinten         [mm]  ="},
    {13, "Tiefe_AB hinten          [mm]  ="},
    {14, "Ankerradius              [mm]  ="},
    {15, "Ankerlaenge              [mm]  ="},
};

// Mantel+Pol_R1, Mantel+Pol_R2, Mantel+Pol_R3 (one text)
const CatalogueLine kMantelPolR[] = {
    {1, "Lage Polrohrspitze       [mm]  ="},
    {2, "Polrohrlaenge   [mm]  ="},
    {3, "Mantellaenge             [mm]  ="},
    {4, "Mantelhoehe unten       [mm]  ="},
    {5, "Polrohrdicke             [mm]  ="},
    {6, "Winkel Polrohrspitze    [Grad] ="},
    {7, "Mantellage               [mm]  ="},
    {8, "Mantelhoehe oben        [mm]  ="},
    {9, "Mantelradius oben        [mm]  ="},
    {10, "Mantelradius unten       [mm]  ="},
    {11, "Aussenradius             [mm]  ="},
    {12, "Manteldicke              [mm]  ="},
    {13, "Rueckschlusslage         [mm]  ="},
    {14, "Rueckschlusshoehe       [mm]  ="},
    {15, "Rueckschlussradius       [mm]  ="},
};

// Konussystem 2
const CatalogueLine kKonussystem2[] = {
    {1, "Kernbohrungsradius       [mm]  ="},
    {2, "Kerngrundlaenge          [mm]  ="},
    {3, "Kerngrundradius          [mm]  ="},
    {4, "Kerntiefe               [mm]  ="},
    {5, "Kernrand                 [mm]  ="},
    {6, "Kernwinkel              [Grad] ="},
    {7, "Kernaussenradius         [mm]  ="},
    {8, "Mantellage      [mm]  ="},
    {9, "Mantelhoehe oben         [mm]  ="},
    {10, "Radius_AB vorne          [mm]  ="},
    {11, "Tiefe_AB vorne           [mm]  ="},
    {12, "Radius_AB hinten         [mm]  ="},
    {13, "Tiefe_AB hinten          [mm]  ="},
    {14, "Ankerradius     [mm]  ="},
    {15, "Ankerlaenge              [mm]  ="},
};

// Konussystem 3
const CatalogueLine kKonussystem3[] = {
    {1, "Kernbohrungsradius       [mm]  ="},
    {2, "Kerngrundlaenge          [mm]  ="},
    {3, "Kerngrundradius          [mm]  ="},
    {4, "Kerntiefe               [mm]  ="},
    {5, "Kernrand                 [mm]  ="},
    {6, "Kernwinkel              [Grad] ="},
    {7, "Kernaussenradius         [mm]  ="},
    {8, "Mantellage              [mm]  ="},
    {9, "Mantelhoehe oben         [mm]  ="},
    {10, "Radius_AB vorne          [mm]  ="},
    {11, "Tiefe_AB vorne           [mm]  ="},
    {12, "Radius_AB hinten         [mm]  ="},
    {13, "Tiefe_AB hinten          [mm]  ="},
    {14, "Ankerradius     [mm]  ="},
    {15, "Ankerlaenge              [mm]  ="},
};

// Magnet-Sector
const CatalogueLine kMagnetSector[] = {
    {1, "Radius Magnet airgap side    RA  [mm] m.magn_rad"},
    {2, "Radius iron yoke inside      RI  [mm] m.yoke_rad"},
    {3, "Magnet height                HM  [mm] m.magn_height"},
    {4, "Magnet width: > 0: [%]; < 0:[mm]      m.magn_width"},
    {5, "Mesh height (2/3 airgap)         [mm] m.airgap"},
    {6, "Rel. Node distance > 0.5 ..           m.nodedist"},
    {7, "Conduct. Shaft Radius:< yoke_rad [mm] m.condshaft_r"},
    {8, "Number Magnet sections:   > = 1       m.magn_num"},
    {9, "Radius Iron RFE between magnets  [mm] m.magn_perm"},
    {10, "Magnet Length: < 150 % air gap length m.magn_l"},
    {11, "Magnet:par = +/-1;Pol = 2;halb = +/-3 m.magn_ori"},
    {12, "MagnType:Ac:1;Acp:2;Rc:3; Rcp:4;AAp:5 m.magn_type"},
    {13, "Magnet surface radius <= RA    HA[mm] m.magn_shape"},
    {14, "Iron bridge height: = 0: none  BH[mm] m.br_height"},
    {15, "Iron bridge width : = 0: none  BW[mm] m.br_width"},
};

// Magnet_ebm1
const CatalogueLine kMagnetEbm1[] = {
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

// M-Sector-Lin
const CatalogueLine kMSectorLin[] = {
    {1, "Left lower corner x0             [mm] m.l_corner_x0"},
    {2, "Left lower corner y0             [mm] m.l_corner_y0"},
    {3, "Magnet height         HM         [mm] m.magn_height"},
    {4, "Magnet width BM: >0:[%]; <0:     [mm] m.magn_width"},
    {5, "Pole width            TP         [mm] m.pole_width"},
    {6, "Yoke height           HJ         [mm] m.yoke_heigth"},
    {7, "Magnet length         LM          [%] m.magn_len"},
    {8, "Remanence             Br          [T] m.magn_rem"},
    {9, "Gap magnet-yoke                  [mm] m.gap_ma_yoke"},
    {10, "Orient: parallel = 0; halbach = 1     m.magn_ori"},
    {11, "D-Airgap:=0:const;>0:D-Airgap/cos x   m.airgap_shape"},
    {12, "Surface Magnet: 1; Flux concentr: 2   m.magn_type"},
    {13, "Coordinate System x/y (1) or r/z (2)  m.cood_system"},
    {14, "Rel.node-ch. dens. airgap (<4)        m.nodedist"},
    {15, "Airgap 2/3 height:>0; <0:no ndchn[mm] m.airgap"},
};

// Magnet-VAC
const CatalogueLine kMagnetVac[] = {
    {1, "Radius                RA         [mm] m.rotor_rad"},
    {2, "Radius RI<RA:Rotor;RI>RA:Stator  [mm] m.yoke_rad"},
    {3, "Magnet height         HM5        [mm] m.magn_hm5"},
    {4, "Magnet width BM: >0:[%];<0:      [mm] m.magn_width"},
    {5, "Ma-height    HM (= 0 no gap)     [mm] m.magn_height"},
    {6, "Radius                Ra1        [mm] m.magn_ra1"},
    {7, "Radius Ra2  (Ra2=0: Ra2=RA-HM5)  [mm] m.magn_ra2"},
    {8, "Remanence             Br          [T] m.magn_rem"},
    {9, "Magnet length                     [%] m.magn_len"},
    {10, "Orientation:1:para;2:Polar;3:halbach  m.magn_ori"},
    {11, "Rel. node distance in iron > 0.5      m.nodedist"},
    {12, "Conducting Shaft Radius < RI     [mm] m.shaft_rad"},
    {13, "Bridge height         BH         [mm] m.bridge_height"},
    {14, "Bridge width          BW         [mm] m.bridge_width"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// Magnet in Iron
const CatalogueLine kMagnetInIron[] = {
    {1, "Radius              RA           [mm] m.magn_rad"},
    {2, "Radius RI<RA:Rotor;>RA:Stator    [mm] m.yoke_rad"},
    {3, "Magnet height       HM           [mm] m.magn_height"},
    {4, "Magnet width        BM           [mm] m.magn_width"},
    {5, "Gap magnet-iron     DE_FEM > 0.1 [mm] m.gap_ma_iron"},
    {6, "Air triangle        BS > 0            m.air_triangle"},
    {7, "Iron height         HS           [mm] m.iron_height"},
    {8, "Remanence           Br            [T] m.magn_rem"},
    {9, "Conducting Shaft Radius < RI     [mm] m.shaft_rad"},
    {10, "Orientation:1:para;2:Polar;3:halbach  m.magn_ori"},
    {11, "Airgap shape        HA           [mm] m.iron_shape"},
    {12, "Bridge height       BH           [mm] m.bridge_height"},
    {13, "Bridge width        BW           [mm] m.bridge_width"},
    {14, "Rel. node distance in iron > 0.5      m.nodedist"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// Magnet Iron 2
const CatalogueLine kMagnetIron2[] = {
    {1, "Radius                RA         [mm] m.magn_rad"},
    {2, "Radius                RI < RA    [mm] m.yoke_rad"},
    {3, "Magnet height         HM         [mm] m.magn_height"},
    {4, "Magnet width          BM         [mm] m.magn_width"},
    {5, "Gap magnet-iron DE_FEM > 0.1     [mm] m.gap_ma_iron"},
    {6, "Air triangle          BS > 0          m.air_triangle"},
    {7, "Iron height           HS         [mm] m.iron_height"},
    {8, "Gap magnet right      BR         [mm] m.gap_ma_rigth"},
    {9, "Gap magnet left       BL         [mm] m.gap_ma_left"},
    {10, "Remanence             Br          [T]  m.magn_rem"},
    {11, "Conducting Shaft Radius < RI     [mm] m.shaft_rad"},
    {12, "Orientation:1:para;2:Polar;3:halbach  m.magn_ori"},
    {13, "Airgap shape          HA         [mm] m.iron_shape"},
    {14, "Rel. Node distance > 0.2              m.nodedist"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// Magnet Iron 3
const CatalogueLine kMagnetIron3[] = {
    {1, "Radius                RA         [mm] m.magn_rad"},
    {2, "Radius                RI < RA    [mm] m.yoke_rad"},
    {3, "Magnet height         HM         [mm] m.magn_height"},
    {4, "Iron bottom width     BFE        [mm] m.iron_bfe"},
    {5, "Gap magnet-iron DE_FEM > 0.1     [mm] m.gap_ma_iron"},
    {6, "Air triangle          BS > 0          m.air_triangle"},
    {7, "Iron height           HS         [mm] m.iron_height"},
    {8, "Gap magnet right      BR         [mm] m.gap_ma_rigth"},
    {9, "Gap magnet left       BL         [mm] m.gap_ma_left"},
    {10, "Conducting Shaft Radius < RI     [mm] m.shaft_rad"},
    {11, "Number of Magnets: 1 or 2             m.magn_num"},
    {12, "Orientation:1:para;2:Polar;3:halbach  m.magn_ori"},
    {13, "Airgap shape          HA         [mm] m.iron_shape"},
    {14, "Rel. Node distance > 0.2              m.nodedist"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// Magnet Iron 4
const CatalogueLine kMagnetIron4[] = {
    {1, "Radius                   RA      [mm] m.magn_rad"},
    {2, "Radius  < RA             RI      [mm] m.yoke_rad"},
    {3, "Magnet height            HM      [mm] m.magn_height"},
    {4, "Magnet width             BM      [mm] m.magn_width"},
    {5, "Magnet distance          DM      [mm] m.magn_di_ra"},
    {6, "Gap magnet-iron > 0.1    DE_M    [mm] m.gap_ma_iron"},
    {7, "Iron bottom width        BFE     [mm] m.iron_bfe"},
    {8, "Air space height         H_air   [mm] m.air_space_h"},
    {9, "Corner radius            R1      [mm] m.corner_r"},
    {10, "Air space orient: 0 lin; 1 par RA     m.air_sp_ori"},
    {11, "Number of Magnets: 1 or 2             m.magn_num"},
    {12, "Orientation:1:para;2:Polar;3:halbach  m.magn_ori"},
    {13, "Airgap shape             HA      [mm] m.iron_shape"},
    {14, "Rel. Node distance > 0.2              m.nodedist"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// Magnet Iron 5
const CatalogueLine kMagnetIron5[] = {
    {1, "Radius                   RA      [mm] m.magn_rad"},
    {2, "Radius < RA              RI      [mm] m.yoke_rad"},
    {3, "Magnet height            HM      [mm] m.magn_height"},
    {4, "Magnet width             BM      [mm] m.magn_width"},
    {5, "Magnet distance          DM      [mm] m.magn_di_ra"},
    {6, "Gap magnet-iron > 0.1    DE_M    [mm] m.gap_ma_iron"},
    {7, "Iron bottom width        BFE     [mm] m.iron_bfe"},
    {8, "Air space height         H_air   [mm] m.air_space_h"},
    {9, "Corner radius            R1      [mm] m.corner_r"},
    {10, "Air space orient: 0 lin; 1 par RA     m.air_sp_ori"},
    {11, "Number of Magnets: 1 or 2             m.magn_num"},
    {12, "Airgap shape             HA      [mm] m.iron_shape"},
    {13, "Air pocket width:        B_air   [mm] m.air_space_b"},
    {14, "Rel. Node distance > 0.2              m.nodedist"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// Magnet+Reluct
const CatalogueLine kMagnetReluct[] = {
    {1, "Radius                RA         [mm] m.rotor_rad"},
    {2, "Inner Radius; <0:holes uneven RI [mm] m.inside_rad"},
    {3, "Magnet height         HM         [mm] m.magn_height"},
    {4, "Inner Magnet width;< 0 #      BM [mm] m.magn_width"},
    {5, "Magnet distance       DM         [mm] m.magn_dm"},
    {6, "Magnet distance 1     DM1        [mm] m.magn_dm1"},
    {7, "Gap magnet-iron       DE_M       [mm] m.gap_ma_iron"},
    {8, "Iron height           H1         [mm] m.iron_height"},
    {9, "Corner radius         R1         [mm] m.corner_rad"},
    {10, "Number of circles     NC              m.circle_num"},
    {11, "Number of Slots per Pole NS < NC/2    m.slot_num"},
    {12, "Number of magnets     NM              m.magn_num"},
    {13, "Airgap shape radius HA:<= RA     [mm] m.iron_shape"},
    {14, "Rel. Node distance > 0.2              m.nodedist"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// Magnet Iron V
const CatalogueLine kMagnetIronV[] = {
    {1, "Outer radius                     [mm] m.rotor_rad"},
    {2, "Rad. RI<RA:Rotor;RI>RA:Stator    [mm] m.yoke_rad"},
    {3, "Magnet height         HM         [mm] m.magn_height"},
    {4, "Magnet width          BM         [mm] m.magn_width"},
    {5, "Magnet angle          ALPHA    [Grad] m.magn_angle"},
    {6, "Iron height           HS         [mm] m.iron_hs"},
    {7, "Magnet-airgap dist.   BR         [mm] m.iron_height"},
    {8, "Gap magnet-iron DE_FEM > 0.1     [mm] m.gap_ma_iron"},
    {9, "Triangles: Air: BS>0; Iron: BS=0      m.air_triangle"},
    {10, "Airgap shape radius HA:<= RA     [mm] m.iron_shape"},
    {11, "Number of magnets     NM              m.magn_num"},
    {12, "Remanence             Br          [T] m.magn_rem"},
    {13, "Rel. Node distance > 0.2              m.nodedist"},
    {14, "Conducting Shaft Radius < RI     [mm] m.shaft_rad"},
    {15, "Mesh height (2/3 airgap)         [mm] m.airgap"},
};

// Magnet_BG
const CatalogueLine kMagnetBg[] = {
    {1, "Outer diameter        DA         [mm] m.iron_da"},
    {2, "Inner diameter        DI         [mm] m.iron_di"},
    {3, "Bore diameter         DB         [mm] m.iron_db"},
    {4, "Pole angle            AP       [Grad] m.iron_ma_angle"},
    {5, "Hole diameter         DR         [mm] m.hole_diam"},
    {6, "Hole angle            AH       [Grad] m.hole_angle"},
    {7, "Hole circle diameter  DK         [mm] m.hole_circle"},
    {8, "Magnet height         HM         [mm] m.magn_height"},
    {9, "Magnet width          BM         [mm] m.magn_width"},
    {10, "Magnet diameter       DBM        [mm] m.magn_dbm"},
    {11, "Magnet radius         RM         [mm] m.magn_rad"},
    {12, "Magnet displacement   DYM        [mm] m.magn_displ"},
    {13, "Magnet length                     [%] m.magn_len"},
    {14, "Magnet corner radius  RM_C       [mm] m.magn_rmc"},
    {15, "Magnet orient. angle  AM       [Grad] m.magn_ori_ang"},
};

// K3_63
const CatalogueLine kK363[] = {
    {1, "Durchmesser Da           [mm]  ="},
    {2, "Durchmesser Di           [mm]  ="},
    {3, "Radius Polaufweitung Rp  [mm]  ="},
    {4, "Nutoeffnung Bno          [mm]  ="},
    {5, "Hoehe Nutschlitz Hns     [mm]  ="},
    {6, "Zahnbreite Bz            [mm]  ="},
    {7, "Jochhoehe Hj             [mm]  ="},
    {8, "Hoehe Abflachung Habf    [mm]  ="},
    {9, "Luftspaltweite Airgap    [mm]  ="},
    {10, "Schrittweite Sw        [Grad]  ="},
    {11, "Wickl. par = 1; schraeg = 0    ="},
    {12, "Wicklungshoehe Wh        [mm]  ="},
    {13, "Rel. Knotendichte              ="},
};

}  // namespace magnet_data

constinit const std::span<const CatalogueLine> hole_teeth = magnet_data::kHoleTeeth;
constinit const std::span<const CatalogueLine> hole_general = magnet_data::kHoleGeneral;
constinit const std::span<const CatalogueLine> hole_multi = magnet_data::kHoleMulti;
constinit const std::span<const CatalogueLine> magnet = magnet_data::kMagnet;
constinit const std::span<const CatalogueLine> magnet_n = magnet_data::kMagnetN;
constinit const std::span<const CatalogueLine> magnet_shell = magnet_data::kMagnetShell;
constinit const std::span<const CatalogueLine> konussystem_1 = magnet_data::kKonussystem1;
constinit const std::span<const CatalogueLine> mantel_pol_r = magnet_data::kMantelPolR;
constinit const std::span<const CatalogueLine> konussystem_2 = magnet_data::kKonussystem2;
constinit const std::span<const CatalogueLine> konussystem_3 = magnet_data::kKonussystem3;
constinit const std::span<const CatalogueLine> magnet_sector = magnet_data::kMagnetSector;
constinit const std::span<const CatalogueLine> magnet_ebm1 = magnet_data::kMagnetEbm1;
constinit const std::span<const CatalogueLine> m_sector_lin = magnet_data::kMSectorLin;
constinit const std::span<const CatalogueLine> magnet_vac = magnet_data::kMagnetVac;
constinit const std::span<const CatalogueLine> magnet_in_iron = magnet_data::kMagnetInIron;
constinit const std::span<const CatalogueLine> magnet_iron_2 = magnet_data::kMagnetIron2;
constinit const std::span<const CatalogueLine> magnet_iron_3 = magnet_data::kMagnetIron3;
constinit const std::span<const CatalogueLine> magnet_iron_4 = magnet_data::kMagnetIron4;
constinit const std::span<const CatalogueLine> magnet_iron_5 = magnet_data::kMagnetIron5;
constinit const std::span<const CatalogueLine> magnet_reluct = magnet_data::kMagnetReluct;
constinit const std::span<const CatalogueLine> magnet_iron_v = magnet_data::kMagnetIronV;
constinit const std::span<const CatalogueLine> magnet_bg = magnet_data::kMagnetBg;
constinit const std::span<const CatalogueLine> k3_63 = magnet_data::kK363;

}  // namespace quelm::model::param_lines
