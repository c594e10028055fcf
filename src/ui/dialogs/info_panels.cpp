/*
 * Shows small panels over the current mask and asks short questions with a prompt on row 23. The
 * database panel remembers the mask it covers and reopens it at the end, while the picture-text
 * panel leaves its own mask up for the caller. The text lines and their corner live in the shared
 * view state and are edited there directly, so changes last beyond the panel.
 */
#include "ui/dialogs/info_panels.h"

#include <array>
#include <cstdint>
#include <string>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "ui/dialogs/position_input.h"
#include "ui/picture_frame_text.h"

namespace quelm::ui {

namespace info_panels {
namespace {

constexpr int kPanelPlacement = 14;
constexpr int kEditAttr = 4;
constexpr int kPromptRow = 23;
constexpr int kClearedColumns = 75;
constexpr int kChoiceWidth = 12;
// Entries of 12 characters, numbered from 1 by their place. The third, " return", has no constant:
// whatever is neither 1 nor 2 ends the panel.
constexpr std::string_view kActions = " editing     write to    return     ";
constexpr int kActionEdit = 1;
constexpr int kActionWrite = 2;
constexpr std::string_view kMakeAnswers = " Make      Yes       Escape    ";
constexpr int kMakeWidth = 10;
constexpr int kMakePromptColumn = 6;

// Name i belongs to counter i as `get_db_limits` fills it. If the count grows without a new name
// here, the last entry is an empty field name and the compiler does not complain.
constexpr std::array<std::string_view, model::kDbCounterCount> kCounterFields = {
    "NUMPT", "NUMLN", "NUMND", "NUMNE", "NUMNC",  "NUMEL", "NUMEN", "NUMSE",
    "NUMSND", "NUMSEE", "NUMSR", "NUMSRE", "NUMWB", "NUMWBS", "NELO", "NEQNS"};
constexpr std::array<std::string_view, model::kDbLimitCount> kLimitFields = {
    "PTMAX", "LNMAX", "NMAX",  "NEMAX",  "NCMAX", "EMAX",  "ENMAX", "SEMAX",
    "SENCMA", "SEELMA", "SRMAX", "SRSEMA", "WBMAX", "WBSRMA", "NELMAX"};

void show_int(std::string_view field, std::int32_t value) {
  int v = value, term = 0, status = 0;
  msk::mskint(field, msk::kEditShow, v, 0, term, status);
}

// A negative attribute clears that many columns of the row.
void clear_prompt_row() { write_mess_at(kPromptRow, 1, -kClearedColumns, " "); }

}  // namespace
}  // namespace info_panels

void show_db_limits() {
  namespace ip = info_panels;
  std::string kept;
  int placement = 0;
  // Has to come before MFLIMIT is opened, otherwise the panel itself would be remembered as the
  // mask to restore.
  msk::get_mask_on_screen(kept, placement);
  msk::open_mask("MFLIMIT", ip::kPanelPlacement);
  std::array<std::int32_t, model::kDbCounterCount> counters{};
  std::array<std::int32_t, model::kDbLimitCount> limits{};
  model::get_db_limits(counters, limits);
  for (std::size_t i = 0; i < counters.size(); ++i) ip::show_int(ip::kCounterFields[i], counters[i]);
  for (std::size_t i = 0; i < limits.size(); ++i) ip::show_int(ip::kLimitFields[i], limits[i]);
  write_mess(" Press <RETURN> ");
  msk::open_mask(kept, placement);
}

void fem_text_param() {
  namespace ip = info_panels;
  grf::ViewState& v = grf::view();
  msk::open_mask("MFTEXT", ip::kPanelPlacement);
  // Mask fields count from 1: index 0 is FLINE1.
  const auto line_field = [](std::size_t i) { return "FLINE" + std::to_string(i + 1); };
  int term = 0, status = 0;
  for (std::size_t i = 0; i < v.picture_text.size(); ++i) {
    // Each line is cut or blank-filled to the fixed length in the view state itself, before it is
    // first shown; this happens even if the user then only returns.
    v.picture_text[i] = blank_pad(first_chars(v.picture_text[i], grf::kPictureTextLength),
                                  grf::kPictureTextLength);
    msk::mskchar(line_field(i), msk::kEditShow, v.picture_text[i], 0, term, status);
  }
  // After a round of editing the action is still 1, so "editing" is proposed again until the user
  // picks another.
  int action = ip::kActionEdit;
  for (;;) {
    msk::mskchoice("ACTION", msk::kEditShow, ip::kActions, ip::kChoiceWidth, 0, action, term, status);
    msk::mskchoice("ACTION", msk::kEditInput, ip::kActions, ip::kChoiceWidth, ip::kEditAttr, action,
                   term, status);
    msk::mskchoice("ACTION", msk::kEditShow, ip::kActions, ip::kChoiceWidth, 0, action, term, status);
    if (action == ip::kActionEdit) {
      // Edits go straight into the view state; choosing "return" afterwards does not undo them.
      for (std::size_t i = 0; i < v.picture_text.size(); ++i)
        msk::mskchar(line_field(i), msk::kEditInput, v.picture_text[i], ip::kEditAttr, term, status);
      continue;
    }
    if (action != ip::kActionWrite) return;
    write_mess_at(ip::kPromptRow, 1, 0, " Input position of the text ( upper left ):");
    int key = 0;
    // The stored corner is both the start and the result, so with keyboard input the last position
    // comes up as the proposal next time.
    locate_with_zoom(0, v.picture_text_pos[0], v.picture_text_pos[1], key);
    ip::clear_prompt_row();
    // The locator has opened its own box meanwhile, so the panel is put back before drawing.
    msk::open_mask("MFTEXT", ip::kPanelPlacement);
    // Copies are handed over, so the stored corner keeps its value whatever the drawing does with
    // its arguments.
    float x = v.picture_text_pos[0], y = v.picture_text_pos[1];
    draw_text_block(x, y);
    return;
  }
}

void make_choice(std::string_view prompt, int& index) {
  namespace ip = info_panels;
  // No mask is opened here: the one on the screen must already contain the field NOMOD.
  write_mess_at(ip::kPromptRow, ip::kMakePromptColumn, 0, first_chars(prompt, 80));
  int term = 0, status = 0;
  msk::mskchoice("NOMOD", msk::kEditShow, ip::kMakeAnswers, ip::kMakeWidth, 0, index, term, status);
  msk::mskchoice("NOMOD", msk::kEditInput, ip::kMakeAnswers, ip::kMakeWidth, ip::kEditAttr, index,
                 term, status);
  msk::mskchoice("NOMOD", msk::kEditShow, ip::kMakeAnswers, ip::kMakeWidth, 0, index, term, status);
  ip::clear_prompt_row();
}

void plot_noop() {}

}  // namespace quelm::ui
