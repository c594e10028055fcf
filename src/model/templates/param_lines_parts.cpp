// The parameter lines of the parts that no template record describes: the QB stator and rotor, the embedded-magnet rotors
// PM_DM and Magnets_EMB1, the double-bar rotor, the German cone and pole-tube systems and the
// K3_63 stator pole. All have value-entry lines ending in "=" and no variable. Texts are kept as
// the masks print them, odd spellings included. The templates' lines are their fields'
// (template_fields_*.h).
#include "model/templates/param_lines.h"

namespace quelm::model::param_lines {

namespace part_data {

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

}  // namespace part_data

// The span takes its length from the array's type, here 14, so a line added to the table is seen
// without a count to update. The number in each entry is written by hand, though, and has to stay
// one more than the entry's index. constinit makes the compiler reject an initializer that would
// need code at start-up.
constinit const std::span<const CatalogueLine> qb_st_intern = part_data::kQbStIntern;
constinit const std::span<const CatalogueLine> qb_rt_extern = part_data::kQbRtExtern;
constinit const std::span<const CatalogueLine> pm_dm = part_data::kPmDm;
constinit const std::span<const CatalogueLine> magnets_emb1 = part_data::kMagnetsEmb1;
constinit const std::span<const CatalogueLine> db_rotor = part_data::kDbRotor;
constinit const std::span<const CatalogueLine> konussystem_1 = part_data::kKonussystem1;
constinit const std::span<const CatalogueLine> mantel_pol_r = part_data::kMantelPolR;
constinit const std::span<const CatalogueLine> konussystem_2 = part_data::kKonussystem2;
constinit const std::span<const CatalogueLine> konussystem_3 = part_data::kKonussystem3;
constinit const std::span<const CatalogueLine> k3_63 = part_data::kK363;

}  // namespace quelm::model::param_lines
