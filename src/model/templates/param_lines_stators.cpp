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

constinit const std::span<const CatalogueLine> qb_st_intern = stator_data::kQbStIntern;

}  // namespace quelm::model::param_lines
