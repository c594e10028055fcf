#include "ui/pick_entity.h"

#include <cstdlib>
#include <string>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "calc/eval/smx_subwindings.h"
#include "model/db/point_search.h"
#include "model/draw/winding_drawing.h"
#include "msk/mask_front.h"
#include "ui/geometry_pick.h"

namespace quelm::ui {

namespace {

constexpr int kPickUnmarked = 6;
constexpr float kNodeTolerance = 1.0f;
constexpr float kPointFactor = 0.15f;
constexpr int kBoxOkCancel = 4;
constexpr std::size_t kBoxText = 60;

const char* miss_text(int kind) {
  switch (kind) {
    case kPickNode: return " Node has been not selected! Try again:";
    case kPickElement: return " Element has been not selected! Try again:";
    case kPickPoint: return " Point has been not selected! Try again:";
    case kPickLine: return " Line has been not selected! Try again:";
    case kPickNodeChain: return " Node-chain has been not selected! Try again:";
    case kPickSuperelement: return "Superelement has been not selected! Try again:";
    case kPickSubregion: return " Subregion has been not selected! Try again:";
    case kPickWinding: return " Windings-coil has been not selected! Try again:";
    case kPickSubWinding: return " Sub-winding has been not selected! Try again:";
    case kPickSmWinding: return " Winding has been not selected! Try again:";
    default: return "";
  }
}

// The search of the kind at (x, y): status 0 and the key when found, 1 when not.
void search(int kind, float& x, float& y, int& key, int& status) {
  status = 1;
  key = 0;
  switch (kind) {
    case kPickNode: model::find_nod_near(x, y, kNodeTolerance, key, status); break;
    case kPickElement: model::find_ele_at_xy(x, y, key, status); break;
    case kPickPoint: pick_point(x, y, kPointFactor, key, status); break;
    case kPickLine: pick_line(x, y, key, status); break;
    case kPickNodeChain: model::find_ndchn_near(x, y, key, status); break;
    case kPickSuperelement:
      model::find_se_at_xy(x, y, key, status);
      key = std::abs(key);
      break;
    case kPickSubregion: model::find_upkeys_at_xy(x, y, key, status); break;
    case kPickWinding: model::find_wb_at_xy(x, y, key, status); break;
    case kPickSubWinding: calc::get_smwdg_at_point(x, y, key, status); break;
    case kPickSmWinding: calc::get_smwdg_key_at_point(x, y, key, status); break;
    default: break;
  }
}

void pick_loop(int kind, int locate_mode, int tries, int& key, float& x, float& y, int& status,
               int& key_code) {
  std::string kept_name;
  int kept_placement = 0;
  msk::get_mask_on_screen(kept_name, kept_placement);
  const float kept_freq = control().field_freq;
  status = 1;
  key_code = 0;
  for (int i = 1; i <= tries; ++i) {
    model::locate_rph(locate_mode, x, y, key_code);
    if (key_code == model::kKeyEndPicking) break;
    int found_key = 0, found = 1;
    search(kind, x, y, found_key, found);
    if (found == 0 && kind == kPickSuperelement && found_key == 0) {
      // An element without superelement: the mesh must be made again.
      int answer = 1;
      model::message_n_unless_script(blank_pad("Data error: Goto Mesh: Delete Mesh, Define Mesh new", kBoxText),
                       kBoxOkCancel, answer);
      continue;  // the next try, without a further message
    }
    if (found == 0) {
      key = found_key;
      status = 0;
      break;
    }
    if (found != 1) continue;
    if (tries == 1) break;
    if (kind == kPickSuperelement) {
      int answer = 1;
      model::message_n_unless_script(blank_pad(miss_text(kind), kBoxText), kBoxOkCancel, answer);
    } else if (*miss_text(kind) != '\0') {
      model::message_ok_unless_script(miss_text(kind));
    }
  }
  if (status != 0) status = 1;
  if (!kept_name.empty()) msk::open_mask(kept_name, kept_placement);
  control().field_freq = kept_freq;
}

}  // namespace

void pick_entity_xy(int kind, int mode, int tries, int& key, float& x, float& y, int& status,
                    int& key_code) {
  (void)mode;
  pick_loop(kind, kPickUnmarked, tries, key, x, y, status, key_code);
}

void pick_entity(int kind, int& key, int pick_mode, int display_mode, int& status, int& term) {
  (void)display_mode;
  float x = 0.0f, y = 0.0f;
  pick_loop(kind, pick_mode, 1, key, x, y, status, term);
}

}  // namespace quelm::ui
