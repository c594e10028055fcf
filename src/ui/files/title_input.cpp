/*
 * Edits the model title in a mask field, either on the mask already shown or on a title mask that
 * is replaced by the previous one afterwards.
 */
#include "ui/files/title_input.h"

#include "base/messages.h"
#include "msk/mask_front.h"
#include "base/text_helpers.h"
#include "io/files/model_file_state.h"
#include "msk/field_editors.h"

namespace quelm::ui {

namespace {

constexpr int kTitlePlacement = 16;

void edit_title(std::string& title) {
  // The editor works on a copy padded to the full title length; the padding is trimmed off before
  // the title is stored.
  std::string text = blank_pad(title, io::kModelTitleLength);
  int term = 0, status = 0, edited = 0;
  msk::mskchar("TITLE", msk::kEditShow, text, 0, term, status);
  msk::mskchar("TITLE", msk::kEditInput, text, 4, term, edited);
  msk::mskchar("TITLE", msk::kEditShow, text, 0, term, status);
  // An edit that ends in any other way leaves the old title in place.
  if (edited == msk::kEditDone) title = std::string(trimmed(text.substr(0, io::kModelTitleLength)));
}

}  // namespace

void input_title(int mode, std::string& title) {
  if (unattended_run()) return;  // nobody to type it: the title stays
  if (mode == 0) {
    edit_title(title);
    return;
  }
  std::string kept_name;
  int kept_placement = 0;
  msk::get_mask_on_screen(kept_name, kept_placement);
  msk::open_mask("MFTITLE", kTitlePlacement);
  edit_title(title);
  msk::open_mask(kept_name, kept_placement);
}

}  // namespace quelm::ui
