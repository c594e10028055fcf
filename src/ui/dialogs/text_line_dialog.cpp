#include "ui/dialogs/text_line_dialog.h"

#include "base/messages.h"
#include "base/text_helpers.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"

namespace quelm::ui {

namespace text_line_dialog {
namespace {
// The three bottom rows of the mask screen: the line in a box of its own, which closes the
// boxes of the mask below instead of lying over their frames.
constexpr int kTextLinePlacement = 16;
constexpr int kEditAttr = 4;
}  // namespace
}  // namespace text_line_dialog

void input_text_line(std::string& text, std::size_t length) {
  text = blank_pad(first_chars(text, length), length);
  if (unattended_run()) return;
  std::string kept_name;
  int kept_placement = 0;
  msk::get_mask_on_screen(kept_name, kept_placement);
  // The prompts of the step before stand under the mask: they do not belong to this question.
  write_mess_at(23, 1, -80, "");
  write_mess_at(24, 1, -80, "");
  msk::open_mask("MFLTEXT", text_line_dialog::kTextLinePlacement);
  int term = 0, status = 0;
  msk::mskchar("TEXT", msk::kEditShow, text, 0, term, status);
  msk::mskchar("TEXT", msk::kEditInput, text, text_line_dialog::kEditAttr, term, status);
  msk::mskchar("TEXT", msk::kEditShow, text, 0, term, status);
  text = blank_pad(first_chars(text, length), length);
  msk::open_mask(kept_name, kept_placement);
}

}  // namespace quelm::ui
