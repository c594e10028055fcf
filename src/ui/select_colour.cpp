/*
 * Lets the user pick drawing colours in mask fields, either one colour for a caller or the whole
 * colour set. The single and the paired choice share one routine and differ only in the table of
 * names they hand it. That routine shows, blanks or edits the field of the mask on the screen, and
 * can lay a panel over it and put the former mask back. The colour-set menu edits a working copy
 * and passes it to the calculation side to be applied or saved.
 */
#include "ui/select_colour.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "calc/fieldplot/colour_settings.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_fields.h"
#include "msk/mask_front.h"
#include "msk/menus.h"

namespace quelm::ui {

namespace select_colour_detail {
namespace {

constexpr int kColours = 16;
constexpr int kNameWidth = 12;
// Names sit in cells of equal width without separators: colour c starts at (c - 1) * 12, so
// yellow, colour 3, starts at 24. Every name must be padded to the full width.
constexpr std::string_view kColourNames =
    " red        "
    " green      "
    " yellow     "
    " blue       "
    " magenta    "
    " cyan       "
    " white      "
    " black      "
    " dark blue  "
    " dark red   "
    " dark green "
    " dark yellow"
    " medium blue"
    " violet     "
    " sky blue   "
    " light grey ";
constexpr int kPairWidth = 13;
constexpr std::string_view kPairNames =
    " red/blue    "
    " green/yellow"
    " red/yellow  "
    " blue/yellow "
    " magenta/cyan"
    " cyan        "
    " white       "
    " black       "
    " blue        "
    " red         "
    " dark green  "
    " dark yellow "
    " medium blue "
    " violet      "
    " sky blue    "
    " light grey  ";
// These checks catch a wrong total length only; one name too short and another too long by the
// same amount would pass and shift the names between them.
static_assert(kColourNames.size() == kColours * kNameWidth);
static_assert(kPairNames.size() == kColours * kPairWidth);

constexpr std::string_view kField = "COL";
constexpr std::string_view kNumberField = "COLOUR";  // the integer colour of the winding masks
constexpr std::string_view kPanelMask = "MFPARA";
constexpr int kPanelPlacement = 13;  // its COLOUR box
constexpr int kPromptRow = 23;
constexpr int kPromptColumns = 80;
constexpr int kEditAttr = 4;

struct Alternatives {
  std::string_view names;
  int width;
};
constexpr Alternatives kSingle{kColourNames, kNameWidth};
constexpr Alternatives kPairs{kPairNames, kPairWidth};

void clear_prompt_row() { write_mess_at(kPromptRow, 1, -kPromptColumns, " "); }

bool has_choice_field() {
  msk::MaskField f;
  return msk::mskfind_choice(kField, f) == 0;
}
bool has_number_field() {
  msk::MaskField f;
  return msk::mskfind_int(kNumberField, f) == 0;
}

void show(const Alternatives& alts, int mode, int colour) {
  int term = 0, status = 0;
  // The integer field is used only when the mask has no COL, so a mask with both fields uses COL.
  if (!has_choice_field() && has_number_field()) {
    msk::mskint(kNumberField, mode, colour, 0, term, status);
    return;
  }
  msk::mskchoice(kField, mode, alts.names, alts.width, 0, colour, term, status);
}

// Shows, edits and shows again the colour field of the mask on the screen.
void edit(const Alternatives& alts, int& colour) {
  int term = 0, status = 0;
  if (!has_choice_field() && has_number_field()) {
    int value = colour;
    msk::mskint(kNumberField, msk::kEditShow, value, 0, term, status);
    msk::mskint(kNumberField, msk::kEditInputOptional, value, kEditAttr, term, status);
    msk::mskint(kNumberField, msk::kEditShow, value, 0, term, status);
    // The number is edited in a copy, and one outside 1 to 16 is dropped: typing 17 leaves the
    // caller's colour as it was.
    if (value >= 1 && value <= kColours) colour = value;
    return;
  }
  // The choice field must start on an existing name, so a colour such as 0 or 20 starts as 1, and
  // that is what the caller gets if the user changes nothing.
  int choice = colour >= 1 && colour <= kColours ? colour : 1;
  msk::mskchoice(kField, msk::kEditShow, alts.names, alts.width, 0, choice, term, status);
  msk::mskchoice(kField, msk::kEditInput, alts.names, alts.width, kEditAttr, choice, term, status);
  msk::mskchoice(kField, msk::kEditShow, alts.names, alts.width, 0, choice, term, status);
  colour = choice;
}

void choose(const Alternatives& alts, int mode, int& colour) {
  switch (mode) {
    case kColourShow:
      show(alts, msk::kEditShow, colour);
      return;
    case kColourBlank:
      show(alts, msk::kEditClear, colour);
      return;
    case kColourChoose:
    case kColourChooseOnPanel:
      break;
    default:
      return;
  }
  // This comes after the show and blank modes, so those still work in an unattended run; only the
  // question is left out.
  if (unattended_run()) return;
  clear_prompt_row();
  write_mess_at(kPromptRow, 1, 0, " Select the colour:");
  std::string kept;
  int placement = 0;
  if (mode == kColourChooseOnPanel) {
    // The mask on the screen has to be noted before the panel opens, because its name and
    // placement are needed to bring it back after the edit.
    msk::get_mask_on_screen(kept, placement);
    msk::open_mask(kPanelMask, kPanelPlacement);
  }
  edit(alts, colour);
  if (mode == kColourChooseOnPanel) msk::open_mask(kept, placement);
  clear_prompt_row();
}

// The colour-set mask.
constexpr std::string_view kSetMask = "MFSETCOL";
constexpr int kSetPlacement = 17;
constexpr int kItemCount = 17;
// Six characters per item. Items 2 to 16 stand in the same order as the fifteen fields below, so
// item i edits colour i - 1; a new colour must be inserted at the same place in both strings.
constexpr std::string_view kItems =
    "ALL   BCKGNDPOINTSLINES NODES NDCHNSMESH  FLDLINCONTURTEXT  FRAME BCOND POLYLNERROR LINE2DAXIS2DRETURN";
constexpr std::string_view kFields =
    "BCGCOLPNTCOLLINCOLNODCOLNCHCOLMESCOLFLDCOLCNTCOLTXTCOLFRMCOLBNDCOLPOLCOLERRCOLL2DCOLA2DCOL";
constexpr int kItemAll = 1;
constexpr int kItemBackground = 2;
constexpr int kItemReturn = 17;
constexpr int kBarWidth = 13;
constexpr int kBarAttr = 5;
constexpr int kNameLength = 6;
static_assert(kItems.size() == kItemCount * kNameLength);
static_assert(kFields.size() == calc::kColourSetCount * kNameLength);

// k counts from 1: k = 2 starts at offset 6 and gives PNTCOL.
std::string set_field(int k) {
  return std::string(kFields.substr(static_cast<std::size_t>((k - 1) * kNameLength), kNameLength));
}

// The fifteen fields edited as one group.
void edit_all(calc::ColourSet& work) {
  const int n = calc::kColourSetCount;
  std::vector<int> table;
  msk::mskmenu_display(n, kFields, table);
  msk::FormValues values;
  values.text_length = kNameWidth;
  values.reals.assign(static_cast<std::size_t>(n), 0.0f);
  values.chars.assign(static_cast<std::size_t>(n), ' ');
  // Each field contributes its colour number and the matching name. A number outside the table
  // becomes 1, as it would otherwise index past the names.
  for (int k = 1; k <= n; ++k) {
    int c = work[static_cast<std::size_t>(k - 1)];
    c = c >= 1 && c <= kColours ? c : 1;
    values.ints.push_back(c);
    values.texts.emplace_back(kColourNames.substr(static_cast<std::size_t>((c - 1) * kNameWidth), kNameWidth));
  }
  // The sixteen names to choose from follow the fifteen current ones, so texts holds 31 entries
  // and the order of the two loops matters.
  for (int c = 1; c <= kColours; ++c)
    values.texts.emplace_back(kColourNames.substr(static_cast<std::size_t>((c - 1) * kNameWidth), kNameWidth));
  int term = 0;
  msk::mskmut(n, kFields, table, 0, kEditAttr, values, term);
  // Only the numbers are read back; the names served the display.
  for (int k = 1; k <= n; ++k) work[static_cast<std::size_t>(k - 1)] = values.ints[static_cast<std::size_t>(k - 1)];
}

void edit_one(int k, calc::ColourSet& work) {
  const std::string field = set_field(k);
  // A reference into the set, so the assignment at the end changes the caller's working copy
  // directly.
  int& colour = work[static_cast<std::size_t>(k - 1)];
  int choice = colour >= 1 && colour <= kColours ? colour : 1;
  int term = 0, status = 0;
  msk::mskchoice(field, msk::kEditShow, kColourNames, kNameWidth, 0, choice, term, status);
  msk::mskchoice(field, msk::kEditInput, kColourNames, kNameWidth, kEditAttr, choice, term, status);
  msk::mskchoice(field, msk::kEditShow, kColourNames, kNameWidth, 0, choice, term, status);
  colour = choice;
}

}  // namespace
}  // namespace select_colour_detail

void select_colour(int mode, int& colour) {
  namespace d = select_colour_detail;
  d::choose(d::kSingle, mode, colour);
}

void select_colour_pair(int mode, int& colour) {
  namespace d = select_colour_detail;
  d::choose(d::kPairs, mode, colour);
}

void fem_setcol() {
  namespace d = select_colour_detail;
  if (unattended_run()) return;  // the menu would wait for a choice nobody makes
  calc::ColourSet work{};
  // The copy has to be filled before the fields are shown. Edits stay in it until a call with the
  // apply or save mode hands it back.
  calc::colour_set(calc::kColourSetGet, work);
  msk::open_mask(d::kSetMask, d::kSetPlacement);
  std::vector<int> table;
  msk::mskmenu_display(d::kItemCount, d::kItems, table);
  for (int k = 1; k <= calc::kColourSetCount; ++k) {
    int c = work[static_cast<std::size_t>(k - 1)];
    int term = 0, status = 0;
    msk::mskchoice(d::set_field(k), msk::kEditShow, d::kColourNames, d::kNameWidth, 0, c, term, status);
  }
  // item lives outside the loop, so the menu bar comes back to the item chosen last.
  int item = d::kItemAll;
  for (;;) {
    int term = 0;
    msk::mskmenu(d::kItemCount, d::kItems, table, d::kBarWidth, d::kBarAttr, item, term);
    if (item == d::kItemReturn) {
      calc::colour_set(calc::kColourSetSave, work);
      return;
    }
    if (item > d::kItemAll && item < d::kItemReturn) {
      // LINES is item 4 and becomes colour 3, whose field is LINCOL.
      d::edit_one(item - 1, work);
      if (item == d::kItemBackground) calc::colour_set(calc::kColourSetApply, work);
      continue;
    }
    // Any item number not handled above ends here, not only ALL.
    d::edit_all(work);
    calc::colour_set(calc::kColourSetApply, work);
  }
}

}  // namespace quelm::ui
