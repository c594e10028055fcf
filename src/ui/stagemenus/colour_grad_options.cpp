/*
 * Asks for the quantity in the menu of the problem type, then for region and value range, or a
 * demagnetisation limit, in the MFEVAL pane. `colour_grad_options` leads: `quantity_menu` opens
 * the quantity mask and passes through `cgrad_menu` or `cgrac_menu` to the shared driver
 * `run_quantity_menu`. Leaving by the last item ends the routine before the pane is opened. For
 * other than the three magnetic types no menu appears and the incoming quantity is used. The range
 * set for static |B| quantities lives in the plot state, so it outlasts the call.
 */
#include "ui/stagemenus/colour_grad_options.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/fieldplot/field_plot_state.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/stagemenus/mask_field_io.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace colour_grad_detail {

constexpr std::string_view kItems =
    "MG1   MG2   MG3   MG4   MG5   MG6   MG7   MG8   MG9   MG10  MG11  MG12  MG13  MG14  MG15  "
    "MG16  ";
constexpr int kItemWidth = 6;
constexpr int kHighlightWidth = 30;
constexpr int kHighlightAttr = 5;
constexpr int kChoiceWidth = 14;
constexpr std::string_view kStaticQuantities =
    " Absolute B   "
    " Demagnetizat "
    " Losses       "
    " Rel. Permeab."
    " B component 1"
    " B component 2"
    " Absolute H   "
    " H component 1"
    " H component 2"
    " Error in Ht  "
    " Error in Bt  "
    " Energy Distr."
    " B-Field Dev  "
    " Mr-Field Dev "
    " |Remanence|  ";
constexpr std::string_view kAcQuantities =
    " Absolute B   "
    " Eddy currents"
    " Losses       "
    " Rel. Permeab."
    " B component 1"
    " B component 2"
    " Absolute H   "
    " H component 1"
    " H component 2";
constexpr std::string_view kRegions =
    " Total        "
    " Subregion    "
    " Sup-element  "
    " Range        "
    " W.Coil       ";
constexpr std::string_view kRanges =
    " Default      "
    " Set          ";
constexpr int kDemagnetisation = 2;
constexpr float kDemagPreset = 0.3f;
constexpr const char* kDemagPrompt =
    "Input lower limit of  magn.intensity |H/Hc| for demag. evaluation,(Hc=Br/muep) ";
constexpr const char* kRangePrompt = "Input the range of value:";
constexpr const char* kRangeRefused = "Max. value must be greather than min. value!!";

// The menu driver of a quantity mask on the screen: `count` items, the cursor starting on
// `choice`, the item picked back in `choice`.
void run_quantity_menu(int count, int& choice) {
  // The item names sit side by side in six-character cells, so a shorter menu is a prefix: 10
  // items take the first 60 characters, MG1 to MG10.
  const std::string_view items = kItems.substr(0, static_cast<std::size_t>(count * kItemWidth));
  std::vector<int> table;
  msk::mskmenu_display(count, items, table);
  int term = 0;
  msk::mskmenu(count, items, table, kHighlightWidth, kHighlightAttr, choice, term);
}

// The quantity menu of the problem type; the item chosen.
int quantity_menu(std::string_view mask, int count, int preset) {
  msk::open_mask(mask, 0);
  // A preset beyond this menu falls back to item 1: 12 is a valid start among the 16 static items,
  // but not among the 10 time-harmonic ones.
  int item = preset >= 1 && preset <= count ? preset : 1;
  if (count == kGradReturnStatic)
    cgrad_menu(item);
  else
    cgrac_menu(item);
  return item;
}

// The |B| quantities of the static list, whose set range is remembered.
bool b_quantity(int type, int q) {
  // Absolute B and its two components in `kStaticQuantities`. All three write the same kept pair,
  // while only Absolute B reads it back as its proposal.
  return type == kProblemMagnetostatic && (q == 1 || q == 5 || q == 6);
}

}  // namespace colour_grad_detail

void cgrad_menu(int& choice) { colour_grad_detail::run_quantity_menu(kGradReturnStatic, choice); }

void cgrac_menu(int& choice) { colour_grad_detail::run_quantity_menu(kGradReturnAc, choice); }

void colour_grad_options(int& quantity, int& region, int& range, float& low, float& high,
                         float& demag_limit, int& cancel) {
  using namespace colour_grad_detail;
  // The quantities of the field held, as the plot reads them.
  const int type = field_problem_type(control());
  calc::ColourGradation& kept = calc::field_plots().gradation;
  // Stays 1 through the early returns below, which leave region, range and limits as they came in.
  cancel = 1;
  std::string_view texts = kStaticQuantities;
  if (type == kProblemMagnetostatic) {
    quantity = quantity_menu("MF_CGRAD", kGradReturnStatic, quantity);
    if (quantity > kGradReturnStatic - 1) return;
    if (quantity == 1) {
      // Range 1 makes the RANGE field open on "Set" with the kept limits; the user can still
      // change to "Default", which zeroes them.
      range = 1;
      low = kept.b_low;
      high = kept.b_high;
    }
  } else if (type == kProblemMagnetodynamic || type == kProblemTransient) {
    quantity = quantity_menu("MF_CGRAC", kGradReturnAc, quantity);
    if (quantity > kGradReturnAc - 1) return;
    texts = kAcQuantities;
  }
  cancel = 0;
  msk::open_mask("MFEVAL", 0);
  show_choice_field("QUANT", quantity, texts, kChoiceWidth);
  if (region < 1 || region > 5) region = 1;
  region = edit_choice_field("REGION", region, kRegions, kChoiceWidth);

  // No range is asked here, and `range`, `low` and `high` go back unchanged. Number 2 is "Eddy
  // currents" in the time-harmonic list, which takes this branch too and has LOW blanked as well.
  if (quantity == kDemagnetisation) {
    blank_choice_field("RANGE");
    blank_field("HIGH");
    if (type == kProblemMagnetostatic) {
      write_mess_at(23, 1, 0, kDemagPrompt);
      // The entry starts from 0.3 on every call, whatever `demag_limit` held. The sign is dropped,
      // so -0.4 gives 0.4.
      float limit = kDemagPreset;
      edit_real_field("LOW", limit);
      write_mess_at(23, 1, -78, "");
      demag_limit = std::abs(limit);
    } else {
      blank_field("LOW");
    }
    return;
  }
  // The flag is 0 or 1, the choice field counts from 1: flag 1 opens on entry 2, "Set", and entry
  // 2 comes back as 1.
  range = edit_choice_field("RANGE", range + 1, kRanges, kChoiceWidth) - 1;
  if (range == 1) {
    for (;;) {
      write_mess_at(23, 1, 0, kRangePrompt);
      edit_real_field("LOW", low);
      edit_real_field("HIGH", high);
      write_mess_at(23, 1, -78, "");
      // The comparison is strict, so equal limits are refused too, and both fields are asked again
      // starting from the values just entered.
      if (low < high) break;
      write_mess(kRangeRefused);
    }
    if (b_quantity(type, quantity)) {
      kept.b_low = low;
      kept.b_high = high;
    }
  } else {
    range = 0;
    low = 0.0f;
    high = 0.0f;
    blank_field("LOW");
    blank_field("HIGH");
  }
}

void show_low_high(float low, float high) {
  show_real_field("LOW", low);
  show_real_field("HIGH", high);
}

}  // namespace quelm::ui
