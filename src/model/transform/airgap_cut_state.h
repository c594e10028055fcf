// What the rotor move keeps about the air gap between the positions of a sequence: the cut
// lines that the move path opened, the crossed chains that were deleted, the outer boundary of
// the model and its four corners. Filled at the first position, reused by the later ones.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quelm::model {

inline constexpr int kMaxBoundaryCuts = 4;
inline constexpr int kMaxInteriorCuts = 600;

// End nodes of N cut lines, kept as the two columns of an N x 2 table: cut k (1-based) runs
// from first(k) (the end inside the move path, or on the followed side) to second(k). The
// layout is column by column: first(k) at nodes[k - 1], second(k) at nodes[N + k - 1].
template <int N>
struct CutEnds {
  std::array<std::int32_t, 2 * N> nodes{};
  std::int32_t& first(int k) { return nodes[static_cast<std::size_t>(k - 1)]; }
  std::int32_t& second(int k) { return nodes[static_cast<std::size_t>(N + k - 1)]; }
  std::int32_t first(int k) const { return nodes[static_cast<std::size_t>(k - 1)]; }
  std::int32_t second(int k) const { return nodes[static_cast<std::size_t>(N + k - 1)]; }
  bool operator==(const CutEnds&) const = default;
};
using BoundaryCuts = CutEnds<kMaxBoundaryCuts>;
using InteriorCuts = CutEnds<kMaxInteriorCuts>;

// The cuts of one move path.
struct AirgapCutSet {
  BoundaryCuts boundary;       // cuts by chains that reach the outer boundary, at most 4
  int boundary_count = 0;
  InteriorCuts interior;       // all other cuts, at most 600
  int interior_count = 0;
  std::array<float, kMaxBoundaryCuts> boundary_widths{};   // half-chord widths, m
  std::array<float, kMaxInteriorCuts> interior_widths{};
  std::array<int, kMaxBoundaryCuts> boundary_chains{};     // chains along each cut line
  std::array<int, kMaxInteriorCuts> interior_chains{};
  BoundaryCuts saved_boundary;  // the end nodes as found, copied back before every later move
  InteriorCuts saved_interior;
  // Superelements of the air gap whose mesh the cut search deleted. The count of path 1 is the
  // reuse marker: 0 makes the next move search the cuts again.
  std::vector<std::int32_t> airgap_se;
  int airgap_se_count = 0;
  std::vector<std::int32_t> deleted_chains;  // keys of the crossed chains that were deleted
  bool operator==(const AirgapCutSet&) const = default;
};

// `airgap_cut_state`
struct AirgapCutState {
  std::array<AirgapCutSet, 2> paths;          // path 1 (the move path), path 2 (a second gap)
  std::vector<std::int32_t> boundary_nodes;   // outer boundary node list, closed
  std::array<std::int32_t, 4> corners{};      // corners A, B, C, D of the outer boundary
  // A second move path through a second air gap (0 points: none).
  int path2_count = 0;
  std::vector<float> path2_x, path2_y;
  // `cut_question_mode`: 1 asks before crossed chains are deleted, 2 from the drivers.
  int cut_question_mode = 2;
  bool operator==(const AirgapCutState&) const = default;
};

AirgapCutState& airgap_cut_state();

}  // namespace quelm::model
