// State of the node-chain geometry: the store mode, the work lists of the node-chain store
// (kept between calls, so that no store allocates), the extent of the chain set, and the
// template words that the deletion of all chains resets.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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
  std::vector<std::int32_t> lk, la, lb;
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

// Template words shared by the templates and the air-gap join that depend on the geometry.
struct TplGeomState {
  float airgap_angle_step = 0.0f;  // rad, 0 = not yet fixed
  float airgap_mesh_width = 0.0f;  // m
  float airgap_node_dist = 0.0f;
  std::array<std::int32_t, 2> stator_rotor_present{};  // stator marker, rotor marker
  // The coil reference points themselves are `windings().coil_ref_points`; this is their number.
  std::int32_t coil_ref_count = 0;
  std::array<float, 2> coil_ref_extra{};                      // a further coordinate pair
  std::array<float, 4> airgap_corner_x{}, airgap_corner_y{};  // P0..P3
  std::array<float, 4> side_corner_x{}, side_corner_y{};      // ends of the side boundaries
  std::array<std::int32_t, 3> model_words{};                  // further model words
  std::array<float, 2> coil_ref_extra_2{};      // a second further coordinate pair
  std::array<float, 2> airgap_corner_words{};   // one word of each corner block (model file)
  // `tpl_part_radii`: inner and outer radius of the part built last, m.
  std::array<float, 2> part_radii{};
  // `tpl_slot_counts`: slots (or poles) on the full circle and pitches generated.
  std::array<std::int32_t, 2> slot_counts{};
  std::int32_t done_flag = 0;  // `tpl_done_flag`: a template finished a build with nodes
  // `airgap_band_flags`: the band-built flag, the stator band mark, the rotor band flag.
  std::array<std::int32_t, 3> airgap_band_flags{};
  std::int32_t auto_design_mode = 0;   // 1 while the automatic design macro builds
  std::int32_t field_solved_flag = 0;  // cleared when a template starts the model afresh
  bool operator==(const TplGeomState&) const = default;
};

struct NdchnState {
  int store_mode = 1;         // `ndchn_store_mode`: 1 nodes and node chains, 0 points and lines
  int airgap_ndchn_mode = 0;  // 1: the air-gap variant of the overlap message
  // `ndchn_check_flag`: 1 from the start of the open node-chain check until the user has been
  // asked about open chains; storing a node chain clears it. The main routine reads it after the
  // mesh stage.
  int ndchn_check_flag = 0;
  // `ndchn_cross_check`: 1 = the transformations test for crossing node chains afterwards.
  int ndchn_cross_check = 1;
  NdchnExtent extent;
  TplGeomState tpl;
  PolyList poly;
  ChainList chains;
  bool operator==(const NdchnState&) const = default;
};

// The node-chain state of this run.
NdchnState& ndchn_state();

}  // namespace quelm::model
