#include "ui/windings/winding_dialogs.h"

#include "base/messages.h"
#include "calc/eval/sub_winding_items.h"
#include "model/draw/winding_drawing.h"
#include "msk/field_editors.h"
#include "msk/mask_fields.h"

namespace quelm::ui {

void select_colour(int, int& colour) {
  if (unattended_run()) return;
  msk::MaskField f;
  if (msk::mskfind_field("COLOUR", f) != 0) return;
  int term = 0, status = 0;
  int value = colour;
  msk::mskint("COLOUR", msk::kEditShow, value, 5, term, status);
  msk::mskint("COLOUR", msk::kEditInputOptional, value, 5, term, status);
  msk::mskint("COLOUR", msk::kEditShow, value, 1, term, status);
  if (value >= 1 && value <= 16) colour = value;
}

void pick_entity(int kind, int& key, int attempts, int& status, int& terminator) {
  status = 1;
  key = 0;
  if (kind != kPickSubWinding) return;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    float x = 0.0f, y = 0.0f;
    model::locate_rph(0, x, y, terminator);
    if (terminator == kPickEndKey) return;
    key = calc::get_smwdg_at_point(x, y);
    if (key > 0) {
      status = 0;
      return;
    }
    if (attempt < attempts) write_mess(" Sub-winding has been not selected! Try again:");
  }
}

}  // namespace quelm::ui
