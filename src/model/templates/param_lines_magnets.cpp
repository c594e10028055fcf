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

constinit const std::span<const CatalogueLine> konussystem_1 = magnet_data::kKonussystem1;
constinit const std::span<const CatalogueLine> mantel_pol_r = magnet_data::kMantelPolR;
constinit const std::span<const CatalogueLine> konussystem_2 = magnet_data::kKonussystem2;
constinit const std::span<const CatalogueLine> konussystem_3 = magnet_data::kKonussystem3;
constinit const std::span<const CatalogueLine> k3_63 = magnet_data::kK363;

}  // namespace quelm::model::param_lines
