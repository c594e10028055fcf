// State of the node-chain geometry: the store mode, the work lists of the node-chain store
// (kept between calls, so that no store allocates), the extent of the chain set, and the
// template words that the deletion of all chains resets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/zeroed_column.h"

namespace quelm::model {

// Entries of the polyline work list of the store; index 0 is unused, entries 1..n are used.
inline constexpr int kPolyListSize = 20000;
// Entries of the lists of existing chains (or lines).
inline constexpr int kChainListSize = 80000;

// A polyline being stored: per vertex its coordinates and the key of the node or point it
// coincides with (0 = new); per segment i (vertex i to i + 1) a flag: -1 the segment is dropped,
// 0 to be stored, 1 the vertex is an existing node or point (or was set from a crossing).
struct PolyList {
  PolyList();
  int n = 0;
  std::vector<float> x, y;
  std::vector<std::int32_t> key, flag;

  // Opens a place at entry i (entries i..n move up by one); n grows by one.
  void open_at(int i);
  bool operator==(const PolyList&) const = default;
};

// The existing chains or lines: key and the two end keys as stored (signed); entries 1..m.
struct ChainList {
  ChainList();
  int m = 0;
  ZeroedColumn<std::int32_t> lk, la, lb;
  bool operator==(const ChainList&) const = default;
};

// `ndchn_extent`: size step (1 % of the diagonal of the box of the start nodes) and the angle
// range of the start nodes.
struct NdchnExtent {
  float size_step = 0.0f;
  float angle_lo = 0.0f;
  float angle_hi = 0.0f;
  bool operator==(const NdchnExtent&) const = default;
};

// A field of `airgap_corners`: N points as parallel arrays of x and y (metres). Entries are
// numbered from 1 in the names below (entry i is x[i - 1], y[i - 1]).
template <std::size_t N>
struct CornerPoints {
  std::array<float, N> x{}, y{};
  void set(std::size_t i, float px, float py) {
    x.at(i - 1) = px;
    y.at(i - 1) = py;
  }
  bool operator==(const CornerPoints&) const = default;
};

// `airgap_corners`: the corners of the stator and of the rotor at the air gap, saved by the
// templates for the join of the two parts. "Corner k" is the k-th corner of the first
// generated pitch (first side inner, first side outer, second side outer, second side inner);
// "at the last copy" is that corner turned on to the last generated pitch. A stator writes
// only its entries, a rotor only its own.
//   ag_pair_stator: 1 stator corner 4 at the last copy (P0), 2 stator corner 1 (P1);
//   ag_pair_rotor:  1 rotor corner 3 at the last copy (P2), 2 rotor corner 2 (P3);
//   ag_part_corners: 1 stator corner 3 at the last copy, 2 stator corner 4 at the last copy,
//     3 rotor corner 3 at the last copy, 4 rotor corner 4 at the last copy, 5 rotor corner 1,
//     6 rotor corner 2, 7 stator corner 1, 8 stator corner 2. Entries 1 and 4 end the side
//     boundary at the last copy, 5 and 8 the side at the first (the periodic segment pairs of
//     the joined model).
//   ag_far_corners: the ends of the two side boundaries away from the air gap, first the end
//     side then the start side: they are part corners 1, 4, 5 and 8 and kept only there.
//   yoke_outer: the outer corners of a rotor yoke built below a rotor part (JOCH_WELLE), 1 at
//     the end of the last copy, 2 at the start of the first; read by the model connection.
//   rotor_inner: the inner corners of a rotor part (rotor corner 4 at the last copy, rotor
//     corner 1), kept apart from the far corners, which a yoke part built below the rotor
//     takes over; the join from the corners links them with the yoke's outer corners.
struct AirgapCorners {
  CornerPoints<2> ag_pair_stator;
  CornerPoints<2> ag_pair_rotor;
  CornerPoints<8> ag_part_corners;
  CornerPoints<2> yoke_outer;
  CornerPoints<2> rotor_inner;

  // P0..P3 (k = 0..3): the stator pair, then the rotor pair.
  float& px(int k) { return pair(k).x.at(pair_index(k)); }
  float& py(int k) { return pair(k).y.at(pair_index(k)); }
  float px(int k) const { return pair(k).x.at(pair_index(k)); }
  float py(int k) const { return pair(k).y.at(pair_index(k)); }
  // Far corner i (1..4) = part corner 1, 4, 5 or 8.
  static constexpr std::array<std::size_t, 4> kFarToPart{1, 4, 5, 8};
  float& far_x(int i) { return ag_part_corners.x.at(far_index(i)); }
  float& far_y(int i) { return ag_part_corners.y.at(far_index(i)); }
  float far_x(int i) const { return ag_part_corners.x.at(far_index(i)); }
  float far_y(int i) const { return ag_part_corners.y.at(far_index(i)); }
  void set_far(int i, float x, float y) {
    far_x(i) = x;
    far_y(i) = y;
  }
  void clear() { *this = AirgapCorners{}; }
  bool operator==(const AirgapCorners&) const = default;

 private:
  CornerPoints<2>& pair(int k) { return k < 2 ? ag_pair_stator : ag_pair_rotor; }
  const CornerPoints<2>& pair(int k) const { return k < 2 ? ag_pair_stator : ag_pair_rotor; }
  static std::size_t pair_index(int k) { return static_cast<std::size_t>(k % 2); }
  static std::size_t far_index(int i) { return kFarToPart.at(static_cast<std::size_t>(i - 1)) - 1; }
};

// `sr_ref_table` (`region_ref_table`): the reference subregions that the templates leave for the
// calculation drivers. Entries are numbered from 1 (entry i is entries[i - 1]); the two count
// words hold the number of the entry written last.
struct SrRefEntry {
  std::int32_t sr_key = 0;  // subregion key
  float x = 0.0f, y = 0.0f;  // reference point, m
  std::int32_t kind = 0, code = 0, word = 0;
  bool operator==(const SrRefEntry&) const = default;
};
struct SrRefTable {
  static constexpr std::size_t kEntries = 20;
  std::array<SrRefEntry, kEntries> entries{};
  std::array<std::int32_t, 2> counts{};
  SrRefEntry& entry(std::size_t i) { return entries.at(i - 1); }
  const SrRefEntry& entry(std::size_t i) const { return entries.at(i - 1); }
  bool operator==(const SrRefTable&) const = default;
};

// The template state: the words that the templates, the template front end, the script readers
// and the air-gap join share about the part built last and the air-gap band. Each word is held
// once; the comments give the other names under which the template routines know it.
struct TplGeomState {
  // `airgap_angle_step` (`delta_angle_ndchn`, `airgap_step`): angular node step of the air-gap
  // chains, rad; 0 = not preset (the next template derives it).
  float airgap_angle_step = 0.0f;
  // The step above is the one a script asked for (m.delta_angle_ndchn), not that of a part
  // built before: the next slot generator lays its air gap with it and clears the flag.
  bool airgap_step_asked = false;
  // `airgap_mesh_width` (`airgap_node_dist`): node distance of the air-gap band, m.
  float airgap_mesh_width = 0.0f;
  // `airgap_height_ref` (`model_airgap`): band height of the part built first, m.
  float airgap_height_ref = 0.0f;
  // `airgap_band_off`: non-zero = no further air-gap band is built.
  std::int32_t airgap_band_off = 0;
  std::array<std::int32_t, 2> stator_rotor_present{};  // stator marker, rotor marker
  // The coil reference points themselves are `windings().coil_ref_points`; this is their number.
  std::int32_t coil_ref_count = 0;
  std::array<float, 2> coil_ref_extra{};                      // a further coordinate pair
  AirgapCorners airgap_corners;
  std::array<std::int32_t, 3> model_words{};                  // further model words
  std::array<float, 2> coil_ref_extra_2{};      // a second further coordinate pair
  std::array<float, 2> airgap_corner_words{};   // one word of each corner block (model file)
  // `tpl_radii` (`part_radii`, `tpl_radius_pair`): the air-gap-side and the yoke-side radius of
  // the part built last, m.
  std::array<float, 2> tpl_radii{};
  // `tpl_counts` (`slot_counts`, `pole_counts`): stator total and stator generated, rotor (pole)
  // total and rotor generated. The hole templates keep their total and copy counts
  // (`tpl_total_count`, `tpl_copy_count`) in the first two.
  std::array<std::int32_t, 4> tpl_counts{};
  // `tpl_full_circle` (`full_circle_flag`): 1 when the template generated every unit of the
  // circle or strip.
  std::int32_t tpl_full_circle = 0;
  // `tpl_done_flag` (`tpl_built_flag`): a template finished a build with nodes.
  std::int32_t tpl_done_flag = 0;
  // `airgap_band_flags`: `airgap_band_built` (`airgap_band_done`), `airgap_band_mark` (the
  // stator band mark), the rotor band flag.
  std::array<std::int32_t, 3> airgap_band_flags{};
  // `period_bcond_kind` (`period_kind`): the periodic boundary kind the last template asks for.
  std::int32_t period_bcond_kind = 0;
  std::int32_t auto_design_mode = 0;   // 1 while the automatic design macro builds
  std::int32_t field_solved_flag = 0;  // cleared when a template starts the model afresh
  // `airgap_join_pending`: set by the templates, cleared by a join, set again when a join finds
  // the corners not aligned.
  std::int32_t airgap_join_pending = 0;
  // `side_period_kind`: boundary code of the side boundaries set by the last join (3 negative
  // periodic, 4 positive periodic).
  std::int32_t side_period_kind = 0;
  // `airgap_band_meshed`: 1 when the last join by corners meshed the air-gap band.
  std::int32_t airgap_band_meshed = 0;
  // `bcond_defined_flag`: 1 after a join has defined the boundary conditions.
  std::int32_t bcond_defined_flag = 0;
  // `join_region_colour`: colour code of the region the model connection creates between a
  // yoke of JOCH_WELLE and the rotor part above it.
  std::int32_t join_region_colour = 0;
  SrRefTable sr_ref_table;
  // `slot_layer_points`: reference points of the upper and the lower winding layer of the slot
  // built last (m); `slot_layer_count`: its number of winding layers (1 or 2).
  std::array<float, 2> slot_layer_x{}, slot_layer_y{};
  std::int32_t slot_layer_count = 0;
  // `slot_insul_thick`: the slot lining thickness the last slot template used, m (0 = none). The
  // thickness asked for (`slot_indul`, mm) is the slot insulation of the thermal material table.
  float slot_insul_thick = 0.0f;
  // What the slot generators leave for the evaluations and the winding generator:
  // `tooth_node_list`, the nodes on the tooth centre lines at the slot-bottom radius;
  // `bore_node_list`, the nodes on the bore at every half pitch; `yoke_arc_nodes`, the nodes on
  // the far arc of the generated sector (rotor word, stator word); `tpl_last_side`, the side of
  // the slot part built last (1 stator, 2 rotor); `coil_ref_saved`, 1 once a slot part has saved
  // its coil reference points (a later part leaves them); `tpl_lcm`, the step count of the
  // machine's slots and poles.
  std::vector<std::int32_t> tooth_node_list, bore_node_list;
  std::array<std::int32_t, 2> yoke_arc_nodes{};
  std::int32_t tpl_last_side = 0;
  std::int32_t coil_ref_saved = 0;
  std::int32_t tpl_lcm = 0;
  bool operator==(const TplGeomState&) const = default;
};

// `ndchn_menu_defaults`: what the node-chain menu reads at entry and writes back (the node
// count after each straight-line construction, the rest at EXIT).
struct NdchnMenuDefaults {
  int nodes = 2;
  float frequency = 50.0f;  // Hz, of the skin-depth distribution
  float mu_r = 1.0f;
  int setting = 3;
  // The macro group and entry of the last template the menu ran, for the next call.
  int group = 0;
  int entry = 0;
  bool operator==(const NdchnMenuDefaults&) const = default;
};

struct NdchnState {
  int store_mode = 1;         // `ndchn_store_mode`: 1 nodes and node chains, 0 points and lines
  int airgap_ndchn_mode = 0;  // 1: the air-gap variant of the overlap message
  // `ndchn_check_flag`: 1 from the start of the open node-chain check until the user has been
  // asked about open chains; storing a node chain clears it. The main routine reads it after the
  // mesh stage.
  int ndchn_check_flag = 0;
  // Writes the parameter file, which keeps `ndchn_check_flag` with the model: the store
  // layer's `save_par`, installed by the construction of the state (app/).
  bool (*save_params)() = nullptr;
  NdchnExtent extent;
  TplGeomState tpl;
  PolyList poly;
  ChainList chains;
  NdchnMenuDefaults menu_defaults;
  // `default_conductivity`, S/m: the conductivity the skin-depth distribution proposes.
  float default_conductivity = 5.6e7f;
  // `min_node_distance`: the smallest distance of neighbouring nodes over all node chains, m
  // (1e20 without chains), as `min_node_distance()` found it last.
  float min_node_distance = 1e20f;
  // The stores refused for want of room in a table (nodes, node chains; points, lines), counted
  // and never cleared, and the text of the last ("Model limit reached: node chains (80000 at
  // most, 79999 in use)"): a template or command that lays chains compares the count before and
  // after (`ChainRoomWatch`), so that a table run full is its refusal whatever its steps made of
  // the store's status.
  long room_refusals = 0;
  std::string last_room_refusal;
  bool operator==(const NdchnState&) const = default;
};

// The node-chain state of this run.
NdchnState& ndchn_state();

}  // namespace quelm::model
