#include "ui/select_colour.h"

#include "base/messages.h"
#include "msk/field_editors.h"
#include "msk/mask_fields.h"

namespace quelm::ui {

void select_colour(int mode, int& colour) {
  (void)mode;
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

}  // namespace quelm::ui
