/*
 * Runs the plots of a finished mechanical calculation from one menu loop: deformed mesh, stress
 * quantities and joint forces. The displacement and stress plots take a copy of the model first
 * and restore it on each way out, so what they load for drawing does not stay behind. A stress
 * plot goes from the evaluation through the range mask and, if wanted, a region polygon to the
 * picture, or to a single text value when fewer than two elements are left. In batch mode the menu
 * answers RETURN and the masks keep their presets.
 */
#include "ui/mech_result_menu.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "calc/fieldplot/colour_plot.h"
#include "calc/mech/stress_hypotheses.h"
#include "grf/view_state.h"
#include "model/db/element_selection.h"
#include "model/draw/hardcopy.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/mech_model_data.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "qsl/backends/lua_eigenform.h"
#include "qsl/backends/lua_joint_compr.h"
#include "qsl/backends/lua_mech_displ.h"
#include "qsl/backends/lua_mech_stress.h"
#include "store/buffers/model_keep.h"
#include "ui/polyline_input.h"

namespace quelm::ui {

namespace mech_result_detail {

constexpr std::string_view kMenuMask = "MF_CGRME";
constexpr std::string_view kEvalMask = "MFMEEV";
// Twelve names of six characters each, filled up with blanks; the count and this padding have to
// stay in step.
constexpr std::string_view kItems = "MG1   MG2   MG3   MG4   MG5   MG6   MG7   MG8   MG9   MG10  MG11  MG12  ";
constexpr int kItemCount = 12;
constexpr int kReturn = 12;
constexpr int kJointForces = 11;
constexpr int kHighlightWidth = 36;
constexpr int kHighlightAttr = 5;
// Each entry fills 14 characters, the width handed to the choice field, and its place is the
// quantity number: the seventh is " Sh_mises".
constexpr std::string_view kQuantities =
    " Sigma_x       Sigma_y       Tau_xy        Sigma_r       Sigma_t       Tau_rphi      "
    " Sh_mises      Sh_tresca     Sh_rankin     Temperature   Losses distr  Heatflow dens ";
constexpr std::string_view kRegions = " Total         Range         ";
constexpr std::string_view kRanges = " Default       Set           ";
constexpr int kChoiceWidth = 14;

bool batch() { return control().batch_mode != 0; }

// Asked only while graphics are on, with the No/Yes buttons (No proposed; a run without a
// console answers No).
void hardcopy_question() {
  if (grf::view().graphics_on == 0) return;
  int answer = kAnswerNo;
  choice_dialog(" Hardcopy of picture ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == kAnswerYes) model::hardcopy_menu();
}

// The region polygon of a stress plot: the elements inside, or all with fewer than 3 corners.
void region_elements(std::vector<std::int32_t>& elements) {
  model::show_message_gr(1, 1, 0, "Select range");
  // Room for 10000 corners; only the first `n` are read afterwards.
  std::vector<float> xs(10000, 0.0f), ys(10000, 0.0f);
  int n = 0;
  for (;;) {
    float x = 0.0f, y = 0.0f;
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(0, x, y, key, pick_r, pick_phi, pick_status);
    // The end key is tested before the point is added, so the position where picking ends is no
    // corner.
    if (key == model::kKeyEndPicking) break;
    add_polyline_pnt(n, x, y, xs, ys, 1, key, 0, 0, 1.0f);
  }
  write_mess_row("");
  // One or two corners enclose nothing, and `elements` stays as the caller filled it. The caller
  // therefore passes the full list in.
  if (n <= 2) return;
  float xm = 0.0f, ym = 0.0f;
  model::sel_elements_region(std::span<const float>(xs.data(), static_cast<std::size_t>(n)),
                             std::span<const float>(ys.data(), static_cast<std::size_t>(n)), elements,
                             xm, ym);
}

}  // namespace mech_result_detail

int mech_gradation_menu(int item) {
  using namespace mech_result_detail;
  // RETURN makes the loop in mech_result_menu end at its first pass.
  if (batch()) return kReturn;
  msk::open_mask(kMenuMask, 0);
  std::vector<int> table;
  msk::mskmenu_display(kItemCount, kItems, table);
  int term = 0;
  msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
  return item;
}

int mech_eval_quant(int quantity, int& region, int& range, float& low, float& high) {
  using namespace mech_result_detail;
  range = 0;
  // Batch mode leaves `region`, `low` and `high` as the caller preset them, with the default
  // range.
  if (batch()) return 0;
  msk::open_mask(kEvalMask, 0);
  // The quantity is only displayed; the copy `q` gives the field a variable to work on.
  int term = 0, status = 0, q = quantity;
  msk::mskchoice("QUANT", msk::kEditShow, kQuantities, kChoiceWidth, 0, q, term, status);
  msk::mskreal("LOW", msk::kEditShow, low, 0, term, status);
  msk::mskreal("HIGH", msk::kEditShow, high, 0, term, status);
  msk::mskchoice("REGION", msk::kEditInput, kRegions, kChoiceWidth, 0, region, term, status);
  // The field counts its entries from 1 and `range` from 0: entry 2, " Set", becomes range 1.
  int entry = 1;
  msk::mskchoice("RANGE", msk::kEditInput, kRanges, kChoiceWidth, 0, entry, term, status);
  range = entry - 1;
  if (range == 1) {
    for (;;) {
      write_mess_row("Input the range of value:");
      msk::mskreal("LOW", msk::kEditInput, low, 0, term, status);
      msk::mskreal("HIGH", msk::kEditInput, high, 0, term, status);
      write_mess_row("");
      // Equal limits are refused too, since the gradation needs a width; both fields are then
      // asked again.
      if (high > low) break;
      write_mess("Max. value must be greather than min. value!!");
    }
  }
  write_mess_row("");
  return 0;
}

void draw_displacement_mech(float scale) {
  // The copy has to be taken before the displacements are loaded, or `restore` would bring back
  // the loaded state.
  const store::ModelKeep user;
  qsl::load_mech_displacements();
  // Zero or a negative scale asks for the automatic one; the menu passes -1.
  if (scale <= 0.0f) scale = qsl::deform_scale_auto();
  qsl::draw_deformed_mesh(1, scale, {}, 0.0f, 0.0f);
  mech_result_detail::hardcopy_question();
  user.restore();
}

void draw_tension_mech(int code) {
  const store::ModelKeep user;
  qsl::StressValues v;
  const int status = qsl::eval_stress_mech(code, v);
  // A failed evaluation draws nothing, but the kept model still has to be restored before leaving.
  if (status != 0) {
    write_mess(status == qsl::kStressBadCode ? "No hypotheses selected" : "Error in tension calculation");
    user.restore();
    return;
  }
  // The range in N/mm^2; Default keeps the extremes of the mechanical elements, so that the
  // elements outside the mechanical model (whose node column holds no stress) do not stretch
  // the gradation.
  float low = v.min / 1.0e6f, high = v.max / 1.0e6f;
  // Stress codes 21 to 29 are quantities 1 to 9 of the mask. The limits go in as N/mm2, so a
  // stress of 250000000 is offered as 250.
  int region = 1, range = 0;
  mech_eval_quant(code - 20, region, range, low, high);
  std::vector<std::int32_t> elements = calc::get_all_ele_keys();
  // The polygon is asked only with more than one element; otherwise there is nothing to choose
  // from.
  if (region == 2 && elements.size() > 1) mech_result_detail::region_elements(elements);
  // A single element, or none, gives no gradation, so its value is written as text. `v.value` is
  // indexed by element key, and an empty list reports 0.
  if (elements.size() < 2) {
    const float value = elements.empty() ? 0.0f : v.value[static_cast<std::size_t>(elements.front())];
    const std::string text = calc::stress_value_text(code, value / 1.0e6);
    if (!mech_result_detail::batch()) {
      msk::open_mask("MFYESNO", 0);
      write_mess_at(22, 2, 0, text);
      // The value stays on the screen until the user confirms it with OK.
      int answer = kAnswerOk;
      choice_dialog(text, kChoiceOkOnly, answer);
    } else {
      write_mess(text);
    }
    user.restore();
    return;
  }
  qsl::plot_stress_mech(code, elements, v, low, high);
  mech_result_detail::hardcopy_question();
  user.restore();
}

void draw_joint_forces_item() {
  qsl::plot_joint_compr();
  mech_result_detail::hardcopy_question();
}

void mech_result_menu() {
  using namespace mech_result_detail;
  if (model::mech_state().results_valid == 0) {
    write_mess(" No results, execute first calculation!!");
    return;
  }
  int item = 1;
  for (;;) {
    // The last item goes back in as the proposal, so the menu reopens on the plot just made.
    item = mech_gradation_menu(item);
    if (item == 1) {
      draw_displacement_mech(-1.0f);
    } else if (item >= 2 && item <= 10) {
      // Item 2 gives code 21, the first stress quantity, and item 10 gives 29, the ninth.
      draw_tension_mech(item + 19);
    } else if (item == kJointForces) {
      draw_joint_forces_item();
    } else {
      // RETURN and any number outside 1 to 11 end the loop.
      return;
    }
  }
}

}  // namespace quelm::ui
