// The air gap opened along a move path before the rotor moves: the node chains that the path
// crosses are followed to where they meet the rest of the model on either side, sorted into
// cuts at the outer boundary and cuts inside the model, and deleted with the mesh of the air-gap
// superelements; the period of the model is measured between the first two boundary cuts.
#pragma once

#include <cstdint>
#include <span>

#include "model/transform/airgap_cut_state.h"

namespace quelm::model {

// Status words of cut_airgap_ndchn.
inline constexpr int kCutsFound = 0;
// The search was refused (boundary-polygon test failed, a fifth boundary cut, more than 600
// interior cuts): its message is written and nothing in the model is changed.
inline constexpr int kCutsRefused = 1;

// Results of a cut search besides the cut lines.
struct CutSearchResult {
  int crossed = 0;       // 1 when the path crossed any chain
  float period = 0.0f;   // rad for a rotation, m for a shift; 0 when it cannot be measured
  int period_kind = 0;   // highest boundary code at the cuts; 3 antiperiodic
};

// `cut_airgap_ndchn`: the path (np points, the last normally repeating the first), the moved
// angle and the rotation or shift flag. `boundary_nodes` is the model's outer boundary node
// list; its polygon decides whether a path point lies outside the model. Fills `cuts` (end
// nodes with the inside end first, half-chord widths, chain counts, the air-gap superelements
// and the keys of the deleted chains; the saved lists are left alone). With
// `cut_question_mode` 1 the user is asked before the crossed chains go. A shift in the polar
// system by less than 2 degrees searches nothing.
int cut_airgap_ndchn(int np, std::span<const float> xs, std::span<const float> ys,
                     float moved_angle, int rotate, int linear, AirgapCutSet& cuts,
                     std::span<const std::int32_t> boundary_nodes, CutSearchResult& result);

}  // namespace quelm::model
