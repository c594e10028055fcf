// The sub-winding table of the SM winding matrix (`smx_subwdg_table`, `sw_table`): the pieces
// of the model (superelements, subregions, windings) that each carry current as one unit,
// numbered from the three sequences the user defines: the coil sides of the first stator layer
// in slot order, those of the second layer in slot order, and all others (rotor windings,
// dampers). The conversions between the sequences and the table with their checks, the lookup
// of a sub-winding by item or by a point, and the drawing of sub-windings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::calc {

// Kind codes of a sub-winding (those of `calc_flux_wdg`).
inline constexpr int kSubSuperelement = 5;
inline constexpr int kSubSubregion = 6;
inline constexpr int kSubWinding = 7;

// Areas of definition of a sequence: the first and second stator layer, the others, and the
// stator of a single-layer winding (which edits the first sequence).
inline constexpr int kAreaStator1 = 1;
inline constexpr int kAreaStator2 = 2;
inline constexpr int kAreaRotor = 3;
inline constexpr int kAreaStator = 4;
// The choice list of the areas (25-character entries) and of the kinds (positions 3 to 5 are
// the kinds 5 to 7).
inline constexpr std::string_view kAreaChoices =
    " Stator - 1st Layer      "
    " Stator - 2nd Layer      "
    " Rotor                   "
    " Stator                  ";
inline constexpr int kChoiceWidth = 25;

// Messages of the conversions.
inline constexpr std::string_view kStatorNotComplete =
    " The sequence of stator sub-windings not fully defined !!";
inline constexpr std::string_view kNoSequence = " Sequence of sub-windings not defined !! ";
inline constexpr std::string_view kTooManySubWindings =
    " Number of sub-windings too high. Contact software manager";
inline constexpr std::string_view kItemsMissing =
    "  Check sequence of regions - some of them do not exist !!";

// One entry of a sequence. The turns are shown by the editor only.
struct SmxSeqEntry {
  std::int32_t key = 0;
  std::int32_t kind = 0;
  std::string name;  // 6 characters
  float turns = 0.0f;
};

// `smx_sequences`: the three sequences of the menu, indexed by area 1 .. 3 at 0 .. 2; the sizes
// are the counts `NSTAT1`, `NSTAT2` and `NROTOR`.
struct SmxSequences {
  std::array<std::vector<SmxSeqEntry>, 3> areas;
  [[nodiscard]] int count(int area) const { return static_cast<int>(areas[static_cast<std::size_t>(area - 1)].size()); }
};

// The name a sub-winding of the kind carries: six blanks for a superelement, the subregion's
// or the winding's 4-character name and two blanks.
std::string smx_item_name(int kind, int key);
// Whether the item exists in the table of its kind.
bool smx_item_exists(int kind, int key);

// `smx_seq_to_table`: builds the table from the sequences and checks it. `valid` 1 when it is
// usable for the calculation. A stator that does not fill `nsslot` x `nlayer` coil sides is
// reported but still valid; no entry, more than 500 (the table is then left as it was), or an
// entry whose item does not exist makes it invalid. Winding entries take the winding's name.
void smx_seq_to_table(const SmxSequences& seq, int nsslot, int nlayer, int& valid);

// `smx_table_to_seq`: the sequences from the table, `counts` entries for the three areas
// (their sum is the table's size), every entry checked, winding names refreshed in the table
// and the sequences. Invalid for an empty table, an incomplete stator or a missing item.
void smx_table_to_seq(const std::array<int, 3>& counts, SmxSequences& seq, int nsslot,
                      int nlayer, int& valid);

// `find_smwdg_entry`: the first entry (from 1) of the kind and key; status 1 when there is
// none (the index is then left as it was).
void find_smwdg_entry(int kind, int key, int& index, int& status);

// `get_smwdg_at_point`: the sub-winding whose superelement, subregion or winding (tried in
// this order) holds the point; status 1 when none. No mesh at the point shows " No mesh at
// pointer location" in a message box.
void get_smwdg_at_point(float x, float y, int& index, int& status);
// `get_smwdg_key_at_point`: the SM winding of the sub-winding at the point (its first one, or
// its second when the first is 0); status 1 when there is none.
void get_smwdg_key_at_point(float x, float y, int& wn_key, int& status);

// `draw_smwdg_item`: fills the superelement, the subregion or the winding in the colour.
void draw_smwdg_item(int kind, int key, int colour);
// `draw_subwdg_outline` (`draw_sw`): the boundaries of the superelements of sub-winding
// `index` in the colour, then a flush.
void draw_subwdg_outline(int index, int colour);
// `draw_wn_outline` (`draw_all_wn`): every SM winding in its own colour, then the model
// contour.
void draw_wn_outline();

}  // namespace quelm::calc
