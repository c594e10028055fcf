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

}  // namespace rotor_data

constinit const std::span<const CatalogueLine> qb_rt_extern = rotor_data::kQbRtExtern;
constinit const std::span<const CatalogueLine> pm_dm = rotor_data::kPmDm;
constinit const std::span<const CatalogueLine> magnets_emb1 = rotor_data::kMagnetsEmb1;
constinit const std::span<const CatalogueLine> db_rotor = rotor_data::kDbRotor;

}  // namespace quelm::model::param_lines
