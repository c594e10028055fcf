// The flat winding tables that the winding generators, the winding selection, the excitation
// files and the winding evaluations share, and the program-wide words of the winding routines.
//
// Coil sides are numbered slot by slot from 1: the sides of slot s are (s - 1) L + 1 .. s L for
// L layers. Arrays are 0-based: coil side c lives at index c - 1, saved winding n at n - 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "model/windings/phase_windings.h"
#include "model/windings/wdg_region_pick.h"

namespace quelm::model {

inline constexpr int kMaxCoilSides = 400;    // coil_side_tab
inline constexpr int kMaxDirCoilSides = 100;  // coil sides of `calc_coil_centres` (with cs_dir)
inline constexpr int kMaxSavedWdgs = 200;    // saved_wdg_tab, sel_wdg_keys, wdg_loc_keys
inline constexpr int kMaxWdgLayers = 4;      // coil sides per slot
inline constexpr int kMaxPhasePoints = 200;  // positions per list of phase_cs_points

// Machine type of the winding selection and the generators.
inline constexpr int kMachineNoWindings = -1;
inline constexpr int kMachineRotating = 1;
inline constexpr int kMachineOther = 2;
inline constexpr int kMachineLinearX = 21;
inline constexpr int kMachineLinearY = 22;

// Winding kind (`wdg_kind`) of coil sides and superelements.
inline constexpr int kWdgNone = 0;
inline constexpr int kWdgWiresCurrent = 1;
inline constexpr int kWdgWiresFlux = 2;
inline constexpr int kWdgBarCurrent = 3;
inline constexpr int kWdgBarFlux = 4;
inline constexpr int kWdgWiresVoltage = 5;
inline constexpr int kWdgBarVoltage = 6;
// The current-fed kind of a coil side's conductor: a bar stays a bar (bar & current), any
// other coil side becomes wires & current.
inline constexpr int current_fed_kind(int kind) {
  return kind == kWdgBarCurrent || kind == kWdgBarFlux || kind == kWdgBarVoltage
             ? kWdgBarCurrent
             : kWdgWiresCurrent;
}

// Whether conductors of the kind are wires (fed by current, flux or voltage): a stranded coil
// side, whose density is its current spread over it, without eddy currents in a time step.
inline constexpr bool wdg_wires(int kind) {
  return kind == kWdgWiresCurrent || kind == kWdgWiresFlux || kind == kWdgWiresVoltage;
}

// Whether coil sides of the kind are fed by their current (wires or bar & current).
inline constexpr bool wdg_current_fed(int kind) {
  return kind == kWdgWiresCurrent || kind == kWdgBarCurrent;
}

// `coil_side_tab`: one entry per coil side.
struct CoilSideTab {
  bool operator==(const CoilSideTab&) const = default;
  std::int32_t num_coil_sides = 0;
  // Winding key: signed by the direction in the winding selection and the generators, the key
  // itself in the coil-side table of `calc_coil_centres`, whose directions are in `cs_dir`.
  std::array<std::int32_t, kMaxCoilSides> cs_wkey{};
  std::array<float, kMaxCoilSides> cs_x{};            // centre, m
  std::array<float, kMaxCoilSides> cs_y{};
  std::array<float, kMaxCoilSides> cs_turns{};
  // Current direction (+1 or -1) of the subregion; written by `calc_coil_centres` only, which
  // takes at most kMaxDirCoilSides coil sides.
  std::array<std::int32_t, kMaxCoilSides> cs_dir{};

  // Exchanges entries a and b (0-based).
  void swap_entries(int a, int b) {
    auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
    std::swap(cs_wkey[i], cs_wkey[j]);
    std::swap(cs_x[i], cs_x[j]);
    std::swap(cs_y[i], cs_y[j]);
    std::swap(cs_turns[i], cs_turns[j]);
    std::swap(cs_dir[i], cs_dir[j]);
  }
};

// `saved_wdg_tab`: one entry per chosen or generated winding, and the windings picked one by one.
struct SavedWdgTab {
  bool operator==(const SavedWdgTab&) const = default;
  std::int32_t num_saved_wdgs = 0;
  std::array<std::int32_t, kMaxSavedWdgs> sw_key{};
  std::array<float, kMaxSavedWdgs> sw_cur1{};  // current, real part
  std::array<float, kMaxSavedWdgs> sw_cur2{};  // current, imaginary part
  std::array<std::int32_t, kMaxSavedWdgs> sw_type{};
  std::int32_t num_sel_wdgs = 0;
  std::array<std::int32_t, kMaxSavedWdgs> sel_wdg_keys{};
};

// `wdg_gen_state`: the derived values of the last automatic generation.
struct WdgGenState {
  bool operator==(const WdgGenState&) const = default;
  std::int32_t num_phases = 0;
  std::int32_t num_layers = 0;
  std::int32_t coil_span = 0;
  std::int32_t mat_type = 0;
  std::int32_t num_wires = 0;
  float current = 0.0f;
  std::int32_t wind_type = 0;
  float win_asym = 1.0f;
  std::int32_t curr_inp = 0;
  float dq_offset = 0.0f;
  std::int32_t wdg_location = 0;  // column of `wdg_loc_keys` for the coil-side definition
};

// Settings of the commutator winding generator (the "GEN_CMM_WDG" lines) and the poles of the
// last commutator armature winding generated (`cmm_wdg_poles`, 0 when none was).
struct CmmWdgSettings {
  bool operator==(const CmmWdgSettings&) const = default;
  std::int32_t wdg_kind = 1;     // `cmm_wdg_kind`: 1 lap, 2 wave, 3 frog-leg
  std::int32_t plex_lap = 1;     // `cmm_plex_lap`
  std::int32_t plex_wave = 1;    // `cmm_plex_wave`
  std::int32_t progression = 1;  // `cmm_progression`: 1 progressive, 2 retrogressive
  std::int32_t num_slots = 0;    // `cmm_num_slots`: total slots
  std::int32_t fe_slots = 0;     // `cmm_fe_slots`: slots in the model
  float current = 0.0f;          // `cmm_current`
  float coil_sides = 1.0f;       // `cmm_coil_sides`: coil sides per slot layer
  float pitch_fact = 0.0f;       // `cmm_pitch_fact`
  std::int32_t dc_ac = 0;        // `cmm_dc_ac`: 0 DC, 1 AC
  std::int32_t wdg_poles = 0;    // `cmm_wdg_poles`
};

// `coil_ref_points`: points that templates leave for the coil-side definition; a point counts as
// given when its x or y is not 0. Set 1 serves the layers, set 2 the first coil side. The slot
// templates also keep the four points of the last stator and of the last rotor slot part in a
// block per side.
struct CoilRefPoints {
  bool operator==(const CoilRefPoints&) const = default;
  std::array<float, 4> x{}, y{};
  std::array<float, 4> x_first{}, y_first{};
  struct Block {
    bool operator==(const Block&) const = default;
    std::array<float, 4> x{}, y{};
  };
  Block stator_block, rotor_block;
};

// `wdg_loc_keys`: the windings that the last definition at each winding location created.
struct WdgLocKeys {
  bool operator==(const WdgLocKeys&) const = default;
  std::array<std::array<std::int32_t, kMaxSavedWdgs>, 2> keys{};
  std::array<std::int32_t, 2> count{};
};

// `phase_cs_points`: for the first three created windings the coil-side positions shown with
// direction +1 (list 0) and the others (list 1).
struct PhaseCsPoints {
  bool operator==(const PhaseCsPoints&) const = default;
  struct List {
    bool operator==(const List&) const = default;
    std::int32_t count = 0;
    std::array<float, kMaxPhasePoints> x{}, y{};
  };
  std::array<std::array<List, 2>, 3> lists{};
};

struct WindingState {
  bool operator==(const WindingState&) const = default;
  CoilSideTab coil_sides;  // `coil_side_tab`
  SavedWdgTab saved;       // `saved_wdg_tab`
  std::int32_t wdg_layers = 1;
  std::int32_t wdg_slots = 0;       // slots of the model shared by the winding routines
  float wdg_pitch = 0.0f;           // slot pitch: rad (rotating) or m (linear)
  WdgGenState gen;                  // `wdg_gen_state`
  CmmWdgSettings cmm;
  std::int32_t wdg_slot_count = 0;  // slots found along the coil circle
  CoilRefPoints coil_ref_points;
  WdgLocKeys wdg_loc_keys;
  PhaseCsPoints phase_cs_points;
  std::string action_title;  // `action_title`, 60 characters when written out

  PhaseTabs phase_tabs;  // `phase_tabs` of the winding shift
  WdgPickState pick;     // what the region pick of a winding keeps between picks
  // `leak_results`: L0, Ld, Lq of the end winding, external then internal (H), of the last
  // end-winding leakage calculation.
  std::array<float, 6> leak_results{};
  // The mean excitation of all windings (`calc_mean_wdg_excitation`), the base value of the
  // multi-position menu.
  float mean_wdg_excitation = 0.0f;
};

// The winding state of this run.
WindingState& windings();

// The tables beside the database that the phase preparation (`def_phase_wdgs`) and the rebuilds
// of the phase windings fill from the windings of the model: the coil-side table, the phase
// list, the layers, slots and slot pitch of the winding routines, the phase tables with the
// windings last re-created, and the machine's slot, layer and coil-side counts and its shift
// step. A run that rebuilds the phase windings for itself and puts the database back as the
// call found it takes these at the call with the database and puts them back with it: after
// the run they describe the windings the model has again, not those the run built.
class PhaseWindingTables {
 public:
  // The tables as they stand.
  static PhaseWindingTables take();
  // The tables as they were taken (any number of times).
  void put_back() const;

 private:
  CoilSideTab coil_sides_;
  SavedWdgTab saved_;
  std::int32_t wdg_layers_ = 1;
  std::int32_t wdg_slots_ = 0;
  float wdg_pitch_ = 0.0f;
  PhaseTabs phase_tabs_;
  std::int32_t tot_num_slot_ = 0;
  std::int32_t num_coil_sides_ = 0;
  std::int32_t num_wdg_layers_ = 0;
  float phase_wdg_step_ = 0.0f;
};

}  // namespace quelm::model
