/*
 * Asks for a sub-winding by calling `pick_entity` until it reports a hit, the end-picking key
 * comes or the attempts are used up.
 */
#include "ui/windings/winding_dialogs.h"

#include "base/messages.h"
#include "model/draw/winding_drawing.h"
#include "ui/pick_entity.h"

namespace quelm::ui {

void pick_sub_winding(int& key, int attempts, int& status, int& terminator) {
  status = 1;
  key = 0;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    pick_entity(kPickSubWinding, key, 0, 0, status, terminator);
    if (status == 0 || terminator == model::kKeyEndPicking) return;
    // With 3 attempts the prompt comes twice; the last miss is silent.
    if (attempt < attempts) write_mess(" Sub-winding has been not selected! Try again:");
  }
}

}  // namespace quelm::ui
