/*
 * Turns a pointer pick of a sub-winding into the key of the winding it belongs to, asking the user
 * when there are two. The key is written only on success, together with status 0.
 */
#include "ui/smx/sm_windings.h"

#include <array>
#include <cstdint>

#include "base/dialogs.h"
#include "base/messages.h"
#include "calc/eval/smx_matrix.h"
#include "calc/eval/sub_winding_items.h"
#include "model/windings/winding_branches.h"
#include "ui/pick_entity.h"

namespace quelm::ui {

namespace sm_windings {
namespace {

constexpr int kBlack = 1;

int own_colour(int key) {
  return model::winding_branches().records[static_cast<std::size_t>(key)].colour;
}

}  // namespace
}  // namespace sm_windings

void pick_wn(int& key, int& status) {
  using namespace sm_windings;
  status = 1;
  int index = 0, found = 1, term = 0;
  pick_entity(kPickSubWinding, index, 1, 0, found, term);
  if (found != 0) return;
  const std::array<std::int32_t, 2> keys =
      calc::smx().table[static_cast<std::size_t>(index - 1)].sm_windings;
  // A lone winding may stand in either slot, so the non-zero one is taken; with both zero the pick
  // fails.
  if (keys[0] == 0 || keys[1] == 0) {
    const int k = keys[0] != 0 ? keys[0] : keys[1];
    if (k == 0) return;
    key = k;
    status = 0;
    return;
  }
  for (std::int32_t k : keys) {
    calc::draw_wn(k, kBlack);
    int answer = kAnswerYes;
    choice_dialog(" Overlapping winding! Select this black one ? [Y/N]", kChoiceNoYes, answer);
    // The winding gets its own colour back before the answer is looked at, so neither answer
    // leaves it black. Two refusals keep status 1.
    calc::draw_wn(k, own_colour(k));
    if (answer == kAnswerYes) {
      key = k;
      status = 0;
      return;
    }
  }
}

void sm_wind_menu() { write_mess("sm_wind_menu is not available in this version"); }

}  // namespace quelm::ui
