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

}  // namespace quelm::model::param_lines
