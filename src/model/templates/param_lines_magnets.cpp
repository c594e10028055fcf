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

}  // namespace magnet_data

constinit const std::span<const CatalogueLine> hole_teeth = magnet_data::kHoleTeeth;
constinit const std::span<const CatalogueLine> hole_general = magnet_data::kHoleGeneral;
constinit const std::span<const CatalogueLine> hole_multi = magnet_data::kHoleMulti;
constinit const std::span<const CatalogueLine> konussystem_1 = magnet_data::kKonussystem1;

}  // namespace quelm::model::param_lines
