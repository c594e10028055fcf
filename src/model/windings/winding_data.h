// The data of one winding as its coil sides, superelements and current densities hold it: the
// one road by which masks, templates and macros read and define a winding, the current-density
// update, the direction convention and the deletion of windings.
//
// A winding is a set of coil sides (subregions); each coil side is a set of superelements. The
// winding kind (`wdg_kind`, winding_tables.h) is stored in every coil side (`sr.type`) and in
// every superelement (`se.cond_typ`) of the winding. Values are peak values; in planar models
// flux, voltage, external resistance and inductance of flux- and voltage-fed windings are
// stored per metre of iron length and handled in the masks per millimetre.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::model {

// Positions of the windings mask values (1-based, as the mask names them).
inline constexpr int kMaskWdgKey = 2;      // mask_ints: winding key
inline constexpr int kMaskWdgKind = 3;     // mask_ints: winding kind
inline constexpr int kMaskWdgDefault = 4;  // mask_ints: set to 1 by the defaults
inline constexpr int kMaskWdgName = 1;     // mask_texts: winding name
inline constexpr int kMaskValue1 = 5;      // mask_reals: current, flux or voltage, real part
inline constexpr int kMaskExtInd = 6;      // mask_reals: external inductance
inline constexpr int kMaskValue2 = 7;      // mask_reals: imaginary part of value 1
inline constexpr int kMaskExtRes = 8;      // mask_reals: external resistance
inline constexpr int kMaskTurns = 9;       // mask_reals: turns (0 with individual turns)

inline constexpr float kDefaultConductivity = 5.7e7f;  // S/m, bars
inline constexpr int kColourNoWinding = 7;             // superelements outside every winding

// The caller's side of `manage_wdg_data`: the three arrays of the windings mask and the bar
// material, the coil-side list and the turns mode.
struct WdgData {
  std::array<std::int32_t, 9> mask_ints{};
  std::array<std::string, 9> mask_texts;  // 17 characters each
  std::array<float, 9> mask_reals{};
  int colour = 1;
  float mu_r = 1.0f;
  float conductivity = kDefaultConductivity;
  int curve_key = 0;   // magnetisation curve of a bar, 0 = linear
  int vel_system = 3;  // 3 velocity in x/y or r/z components, 4 in r/phi components
  float vel1 = 0.0f;
  float vel2 = 0.0f;
  std::vector<std::int32_t> sr_list;  // the winding's coil sides
  int turns_mode = 1;                 // 1 one turns value, 2 individual turns per coil side

  std::int32_t& mask_int(int pos) { return mask_ints.at(static_cast<std::size_t>(pos - 1)); }
  std::string& mask_text(int pos) { return mask_texts.at(static_cast<std::size_t>(pos - 1)); }
  float& mask_real(int pos) { return mask_reals.at(static_cast<std::size_t>(pos - 1)); }
};

// Mode 0 fills `data` with the defaults (the model is not touched); 1 reads winding `key`; 2
// defines winding `key` from `data` and clears the value pair its kind does not use; any other
// mode defines without clearing. A define gives the coil sides of wires (fed by current, flux or
// voltage) the winding's turns, truncated, unless the turns are 0 (individual turns). The key
// must exist for modes other than 0.
void manage_wdg_data(int mode, int key, WdgData& data);

// The turns a coil side of a winding carries its current with: the winding's own turns, or the
// coil side's own where the winding's are below 0.001 (a winding of individual turns).
float coil_side_turns(float winding_turns, int side_turns);

// The turns of winding `key` as one figure (wires per coil side): its own turns, or for a winding
// of individual turns the mean of `coil_side_turns` over its coil sides (0 without coil sides).
float winding_turns_per_side(int key);
// The same for a winding of `winding_turns` whose coil sides are `coil_sides`, for a reader that
// holds the winding's record and coil-side list already.
float winding_turns_per_side(float winding_turns, const std::vector<std::int32_t>& coil_sides);

// Recomputes the current densities of winding `key` from its current, turns and coil-side
// areas; `draw` 1 fills each superelement as it is set. A winding without coil sides is freed.
// A key below 1 does nothing.
void set_wdg_curdens(int key, int draw);

// Mode 1: shown := s x stored; mode 2: stored := s x shown; other modes nothing. s = +1 in r-z
// models, -1 otherwise.
void conv_wdg_dir(int mode, int& shown_dir, int& stored_dir);

// Detaches all coil sides of winding `key` (they stay in the model as plain subregions) and
// deletes the winding; `key` becomes 0 when the slot was free already.
void del_coil_sides(int& key);

// del_coil_sides for every winding.
void lua_del_all_coils();

}  // namespace quelm::model
