/*
 * Runs the graphics parameter menu and the dialogues behind it. fem_graf_param loops over the
 * items of one mask; an item draws part of the model or leads into fem_window_param,
 * fem_flines_param or another dialogue, and the mask is reopened after those that replace it. The
 * window dialogues follow one pattern: a panel call with kPanelShow fetches the current values,
 * the fields are edited in local copies, and a call with kPanelApply hands them back. The
 * flux-line form instead writes straight into the shared flux-line parameters and then draws the
 * lines. Choice fields work with entry numbers counted from 1, so stored values are shifted by a
 * fixed offset on the way in and out.
 */
#include "ui/graphics_param.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/winding_flux.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "grf/grf_zoom.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_window.h"
#include "model/windings/winding_tables.h"
#include "base/text_helpers.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/geometry_lines.h"
#include "model/draw/hardcopy.h"
#include "model/draw/locator.h"
#include "model/draw/material_picture.h"
#include "model/draw/message_boxes.h"
#include "model/draw/model_contour.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_show_fill.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/punch_zones.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/modelfile/param_file.h"
#include "ui/cad_centring.h"
#include "ui/dialogs/graf_panels.h"
#include "ui/dialogs/info_panels.h"
#include "ui/dialogs/position_input.h"
#include "ui/flux_line_form.h"
#include "ui/pick_entity.h"
#include "ui/picture_frame_text.h"
#include "ui/select_colour.h"

namespace quelm::ui {

namespace graphics_param_menu {
namespace {

// fem_flines_param opens this mask by its literal name, so a change here has to be repeated there.
constexpr std::string_view kMask = "MFPARA";
// Tied to the names in item_names and to the switch in fem_graf_param: items 1 to 19 have a case,
// item 20 falls to the default and leaves the menu.
constexpr int kItemCount = 20;
constexpr int kReturn = 20;
constexpr int kHighlightWidth = 14;
constexpr int kHighlightAttr = 5;
constexpr int kEditAttr = 4;

// The texts of a choice field: the entries, each blank-padded to the width.
std::string choice_texts(std::initializer_list<std::string_view> entries, int width) {
  // Equal widths let an entry be found from its number alone: in a list of width 10, entry 8
  // begins at offset 70.
  std::string out;
  for (std::string_view e : entries) out += blank_pad(e, static_cast<std::size_t>(width));
  return out;
}

// The choice texts of the window boxes: 15 entries of 10 characters.
const std::string kWindowChoices =
    choice_texts({" x/y", " r/z", " r/ph", " Tablet", " Pointer", " Keyboard", " none",
                  " blow up", " zoom", " set/reset", " previous", " No", " Yes", " off", " on"},
                 10);
constexpr int kChoiceWidth = 10;
// Positions in kWindowChoices counted from 1, so inserting or reordering a text there shifts these
// constants. The offsets 4, 12 and 14 added to device, yes/no and off/on values in
// fem_window_param depend on the same order.
constexpr int kActionNone = 7, kActionBlow = 8, kActionZoom = 9, kActionSet = 10,
              kActionPrevious = 11;

// The flux-line choices: 12 characters each.
const std::string kFluxChoices = choice_texts(
    {" fine", " medium", " thick", " normal", " continuous", " TIME", " MODUL", " REAL", " IMAGINE"},
    12);
// In the list above, entries 1 to 3 are line widths, 4 and 5 line forms, 6 to 9 plot types;
// fem_flines_param relies on these positions through its offsets 3 and 5.
constexpr int kFluxWidth = 12;
// The limit is also written out in the message text of fem_flines_param.
constexpr int kMaxLines = 100;

// The item names are 6 characters each except FLTEXT's neighbours: the table as mskmenu reads
// it, 6 characters an item.
std::string item_names() {
  // The place of a name in this list is its item number, and so its case label in fem_graf_param.
  // No name may exceed 6 characters: 6 - n.size() is unsigned and would wrap to a huge blank
  // count. FLTEXT just fits and gets no blanks.
  std::string names;
  for (std::string_view n : {"MG2", "MG1", "MG3", "MG17", "MG4", "MG6", "MG11", "MG12", "MG7",
                             "MG13", "MG5", "MG14", "MG15", "MG8", "FLTEXT", "MG21", "MG19",
                             "MG16", "MG20", "MG9"})
    names += std::string(n) + std::string(6 - n.size(), ' ');
  return names;
}

// Shows or edits one choice field, with the edit attribute set only for input. The result comes
// back in value as an entry number; the termination key and status are dropped, so a caller can
// judge only by the value.
void show_choice(std::string_view field, int mode, std::string_view texts, int width, int& value) {
  int term = 0, status = 0;
  msk::mskchoice(field, mode, texts, width, mode == msk::kEditInput ? kEditAttr : 0, value, term,
                 status);
}

// The counterpart of show_choice for a real field; termination key and status are dropped here
// too.
void show_real(std::string_view field, int mode, float& value) {
  int term = 0, status = 0;
  msk::mskreal(field, mode, value, mode == msk::kEditInput ? kEditAttr : 0, term, status);
}

// A locator series until the user ends it with '.' (Clear Display).
void pick_series() {
  // The status is set back to 1 before each pick, so what one pick leaves in it does not carry
  // into the next. Only the end key stops the loop.
  float x = 0, y = 0, r = 0, phi = 0;
  int key = 0, status = 1;
  do {
    status = 1;
    model::locate_rph(-3, x, y, key, r, phi, status);
  } while (key != model::kLocEnd);
}

// Picks a region, reads its colour and lets the user choose another. Both colours are needed at
// the end, because the replacement is told the old and the new colour and not the region.
void replace_colour() {
  write_mess_at(23, 1, 0, " Select region to change its colour (only):");
  int key = 0, status = 1, term = 0;
  float x = 0, y = 0;
  pick_entity_xy(kPickSuperelement, 0, 1, key, x, y, status, term);
  write_mess_at(23, 1, 0, " ");
  // Reopened before the test below, so that the menu mask is back even when the pick was ended or
  // found nothing.
  msk::open_mask(kMask, 0);
  if (status != 0 || term == model::kLocEnd || key <= 0) return;
  int old_colour = 0;
  model::get_se_colour(key, old_colour);
  int colour = old_colour;
  select_colour(kColourChoose, colour);
  model::replace_se_colour(old_colour, colour);
}

void blank_message() { write_mess_at(24, 1, 0, " "); }

void set_action_title(std::string_view title) {
  model::windings().action_title = blank_pad(title, 60);
}

// The r-phi display turns about the origin: a model whose centre lies off it is offered to be
// moved, about a reference point typed in x-y (the centre proposed).
void offer_centre_to_origin() {
  // The panel proposes the centre in cx and cy, the input overwrites them with the chosen point,
  // and the shift uses that. Any answer but 1 leaves the model where it is.
  float cx = 0.0f, cy = 0.0f;
  int answer = 0;
  ask_centre_to_origin(cx, cy, answer);
  if (answer != 1) return;
  int saved_device = 0, saved_system = 0;
  // The two swap calls enclose the input and share the saved values: the user's device and
  // coordinate system have to be back before the model is shifted.
  cad_swap_coord_state(1, saved_device, saved_system);
  write_mess_at(23, 1, 0, " Input reference point beeing used as the origin of co-system:");
  float r = 0.0f, phi = 0.0f;
  int key = 0, pick_mode = 0;
  input_position(0, cx, cy, key, r, phi, pick_mode);
  write_mess_at(23, 1, -80, " ");
  cad_swap_coord_state(2, saved_device, saved_system);
  shift_model_origin(cx, cy, 1, 0);
}

}  // namespace
}  // namespace graphics_param_menu

// Handles one group of window parameters per call: 1 coordinate system, shrink factor and
// distance; 2 drawing window; 3 locator device; 4 hardcopy; 5 zoom switch; 6 nothing. Any other
// value resets the view to the whole model. The mode is taken by reference but not changed, so
// callers pass a variable.
void fem_window_param(int& mode) {
  namespace gm = graphics_param_menu;
  ControlState& c = control();
  switch (mode) {
    case 1: {
      int cosys = 1;
      GrafParamFields f;
      graf_param_panel(kPanelShow, cosys, f);
      const int old_cosys = cosys;
      // Three field names of 6 characters each, blanks included. The slots of the value lists
      // below follow this order: index 0 is the choice, 1 and 2 are the reals.
      std::string names = "COSYS DFACT DMAX  ";
      std::vector<int> table;
      msk::mskmenu_display(3, names, table);
      msk::FormValues values;
      values.ints = {cosys, 0, 0};
      values.reals = {0.0f, f.dfact, f.dmax};
      values.texts = {std::string(gm::kWindowChoices), "", ""};
      values.chars = "   ";
      int term = 0, status = 0;
      msk::mskanz(3, names, table, 0, values, status);
      msk::mskmut(3, names, table, 0, gm::kEditAttr, values, term);
      // The choice text holds 15 entries but only the first three are coordinate systems, so a
      // later one, such as 7, is taken as 3.
      cosys = std::clamp(values.ints[0], 1, 3);
      f.dfact = values.reals[1];
      f.dmax = values.reals[2];
      // Comes before the values are applied, and also when r-phi was already set, so the offer is
      // repeated on each pass through this dialogue with r-phi.
      if (cosys == 3) gm::offer_centre_to_origin();
      if (cosys != old_cosys) {
        graf_param_panel(kPanelApply, cosys, f);
      } else {
        // With the coordinate system unchanged it is enough to store the two numbers and save the
        // parameter file; the panel's apply step is skipped. The distance is kept as a fiftieth of
        // the field value: 25 typed is stored as 0.5.
        grf::view().draw_param.shrink = f.dfact;
        grf::view().max_dist = f.dmax / 50.0f;
        store::save_par();
      }
      return;
    }
    case 2: {
      GrafWindowFields w;
      int depth = 0;
      graf_window_panel(kPanelShow, depth, w, {0, 0}, {0, 0}, depth);
      for (;;) {
        // With earlier windows on the stack the field LWDACT is used and " previous" proposed;
        // otherwise it is WDACT with " none", so that a plain Return leaves the dialogue.
        int action = depth > 0 ? gm::kActionPrevious : gm::kActionNone;
        gm::show_choice(depth > 0 ? "LWDACT" : "WDACT", msk::kEditInput, gm::kWindowChoices,
                        gm::kChoiceWidth, action);
        PanelPoint first{0, 0}, second{0, 0};
        if (action == gm::kActionNone) return;
        if (action == gm::kActionBlow || action == gm::kActionZoom) {
          write_mess_at(24, 1, 0, action == gm::kActionBlow ? " Blow-up window, specify corners: "
                                                            : " Zoom-up window, specify corners: ");
          bool ended = false;
          // Both corners must be given. The end key at either one abandons the action before
          // anything is applied, but only after the prompt has been cleared.
          for (PanelPoint* p : {&first, &second}) {
            int key = 0;
            input_position_win(-2, (*p)[0], (*p)[1], key);
            if (key == model::kLocEnd) {
              ended = true;
              break;
            }
            model::draw_symbol((*p)[0], (*p)[1], 1, 2);
            model::mark_overview((*p)[0], (*p)[1]);
          }
          gm::blank_message();
          if (ended) return;
        } else if (action == gm::kActionSet) {
          model::redraw_pictures();
          model::set_window_ndchn(0);
          model::draw_model();
          model::redraw_points();
          write_mess("Window-values shown from the last SET-action");
          gm::show_real("CUXMIN", msk::kEditInput, w.x_min);
          gm::show_real("CUXMAX", msk::kEditInput, w.x_max);
          gm::show_real("CUYMIN", msk::kEditInput, w.y_min);
          // Proposes a square window: x from 0 to 0.2 and y_min 0.05 give y_max 0.25. The field is
          // still open to input, so the user may choose another height.
          w.y_max = w.y_min + (w.x_max - w.x_min);
          gm::show_real("CUYMAX", msk::kEditInput, w.y_max);
          gm::blank_message();
          store::save_par();
          // A window set by hand starts afresh, with no earlier zoom steps to go back to.
          grf::grf_state().zoom_stack_depth = 0;
        }
        int status = 0;
        int panel_action = action == gm::kActionBlow ? gm::kActionBlow : action;
        graf_window_panel(kPanelApply, panel_action, w, first, second, status);
        // Status 0 ends the dialogue; any other value asks for an action again.
        if (status == 0) return;
      }
    }
    case 3: {
      int locinp = 0, loterm = 0;
      graf_device_panel(kPanelShow, locinp, loterm);
      // Devices 0, 1 and 2 land on entries 4, 5 and 6: Tablet, Pointer, Keyboard. The device is
      // only displayed here; what can be edited is LOTERM, and that not for the keyboard.
      int shown = locinp + 4;
      gm::show_choice("LOCINP", msk::kEditShow, gm::kWindowChoices, gm::kChoiceWidth, shown);
      if (locinp != kDeviceKeyboard) {
        int entry = loterm + 12;
        gm::show_choice("LOTERM", msk::kEditInput, gm::kWindowChoices, gm::kChoiceWidth, entry);
        gm::show_choice("LOTERM", msk::kEditShow, gm::kWindowChoices, gm::kChoiceWidth, entry);
        // Entry 12 (No) becomes 0 and 13 (Yes) becomes 1; the clamp forces entries outside this
        // pair to the nearer of the two.
        loterm = std::clamp(entry - 12, 0, 1);
      }
      graf_device_panel(kPanelApply, locinp, loterm);
      return;
    }
    case 4:
      model::save_rest_views(0);
      model::hardcopy_menu();
      model::save_rest_views(1);
      return;
    case 5: {
      int zoomfl = 0;
      graf_zoom_panel(kPanelShow, zoomfl, 0, 0);
      int entry = zoomfl + 14;
      gm::show_choice("ZOOMFL", msk::kEditInput, gm::kWindowChoices, gm::kChoiceWidth, entry);
      // Only entry 15 (on) switches the zoom on. Otherwise no position is asked for and (0, 0) is
      // passed.
      zoomfl = entry == 15 ? 1 : 0;
      float x = 0, y = 0;
      if (zoomfl == 1) {
        int key = 0;
        input_position_win(-2, x, y, key);
      }
      graf_zoom_panel(kPanelApply, zoomfl, x, y);
      return;
    }
    case 6: return;
    default:
      // The view on the extent of the model, the inset view closed.
      model::set_window_ndchn(0);
      graf_window_redraw();
      return;
  }
  (void)c;
}

// Turns a step back into a number of lines. n lines divide the range into n + 1 steps, while a
// freely typed step gives as many lines as whole steps fit: range 1.0 and step 0.25 give 4, a step
// of 2.0 gives 0.
int flux_line_number(float vmin, float vmax, int number, float step) {
  const float computed = (vmax - vmin) / static_cast<float>(number + 1);
  // An untouched step must keep its number. For range 1.0 and 3 lines the step is 0.25, and the
  // division below would return 4, adding a line each time the form is passed. The tolerance is
  // relative, so it suits small and large potentials alike.
  if (std::fabs(step - computed) <= 1e-6f * std::fabs(computed)) return number;
  // Written as a negated comparison so that a NaN step is caught along with zero; the caller then
  // rejects the count as too large.
  if (!(std::fabs(step) > 0.0f)) return std::numeric_limits<int>::max();  // no end of lines
  const double lines = std::floor(std::fabs((vmax - vmin) / step));
  // Compared as double before the conversion, since converting a value beyond the int range is
  // undefined.
  return lines >= static_cast<double>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(lines);
}

// Asks for plot type, number of lines, step, width, form and colour, then draws. Number and step
// depend on each other: the number proposes a step, and the step typed over it decides the final
// number.
void fem_flines_param() {
  namespace gm = graphics_param_menu;
  grf::FluxLineParam& f = *state().grf.flux_lines;
  const bool magnetostatic = field_problem_type(control()) == kProblemMagnetostatic;
  msk::open_mask(magnetostatic ? "MFPARA" : "C_MFPARA", 0);
  // A static field has only its real part: the plot type of an eddy-current or thermal model
  // worked on before must not pick the potentials of the lines.
  if (magnetostatic) f.infplt = calc::kFlinesReal;
  if (!magnetostatic) {
    // Plot types 1 to 4 show as entries 6 to 9, so REAL is 3 + 5 = 8. The clamp brings a stored
    // value outside that range onto a valid entry.
    int type = std::clamp(f.infplt + 5, 6, 9);
    gm::show_choice("INFPLT", msk::kEditInput, gm::kFluxChoices, gm::kFluxWidth, type);
    f.infplt = type - 5;
    if (type == 6) gm::show_real("TIMPLO", msk::kEditInput, f.timplo);
  }
  float vmin = 0, vmax = 0;
  // Asked for only after the plot type is stored, because that type picks the potentials whose
  // range is needed here.
  if (calc::vp_min_max(vmin, vmax) != 0) return;
  // A previous visit may have stored 0 or 1 lines; the form then starts from 2.
  int number = std::clamp(f.num_flines, 2, gm::kMaxLines);
  for (;;) {
    float step = (vmax - vmin) / static_cast<float>(number + 1);
    int term = 0, status = 0;
    msk::mskint("NUMLN", msk::kEditShow, number, 0, term, status);
    gm::show_real("DIFFR", msk::kEditShow, step);
    msk::mskint("NUMLN", msk::kEditInput, number, gm::kEditAttr, term, status);
    step = (vmax - vmin) / static_cast<float>(number + 1);
    // With practically no difference in potential there are no lines to space, and the form ends
    // without drawing. The new number is not stored.
    if (std::fabs(step) < 1e-20f) return;
    // The step of the new number of lines stands in the field while it waits: Return takes it.
    gm::show_real("DIFFR", msk::kEditShow, step);
    gm::show_real("DIFFR", msk::kEditInput, step);
    // A step wider than the range leaves no line (0): taken, with nothing to draw.
    number = flux_line_number(vmin, vmax, number, step);
    // Only an accepted number reaches the stored parameters; one that is too large goes round the
    // loop again.
    if (number <= gm::kMaxLines) {
      msk::mskint("NUMLN", msk::kEditShow, number, 0, term, status);
      f.num_flines = number;
      // Width is entry 1 to 3 as stored. The form is shifted by 3: 1 is entry 4 (normal), 2 is
      // entry 5 (continuous).
      int width = std::clamp(f.line_density, 1, 3), form = std::clamp(f.words[0] + 3, 4, 5);
      gm::show_choice("FLWIDE", msk::kEditInput, gm::kFluxChoices, gm::kFluxWidth, width);
      gm::show_choice("FLFORM", msk::kEditInput, gm::kFluxChoices, gm::kFluxWidth, form);
      f.line_density = std::clamp(width, 1, 3);
      f.words[0] = form - 3;
      int colour = f.words[1];
      select_colour(kColourChoose, colour);
      f.words[1] = colour;
      FlinesSettings settings;
      float lower = vmin, upper = vmax;
      // Draws with the step as typed, not one recomputed from the number, so the spacing is the
      // one the user asked for.
      draw_flines_form(step, lower, upper, settings);
      return;
    }
    msk::mskint("NUMLN", msk::kEditShow, number, 0, term, status);
    write_mess("Number of lines exeeds maximum (100)!!");
    number = gm::kMaxLines;  // asked again from the largest count
  }
}

void fem_graf_param() {
  namespace gm = graphics_param_menu;
  // A reference to the live flag, not a copy: drawing is switched on for the whole visit, and the
  // former value is put back at the single exit in the default branch.
  int& graphics = grf::view().graphics_on;
  const int kept = graphics;
  graphics = 1;
  const std::string names = gm::item_names();
  msk::open_mask(gm::kMask, 0);
  std::vector<int> table;
  msk::mskmenu_display(gm::kItemCount, names, table);
  int item = 1;
  // Kept outside the loop, so the last answer is proposed the next time; it starts at 1 (No).
  int punch_answer = 1;
  for (;;) {
    int term = 0;
    msk::mskmenu(gm::kItemCount, names, table, gm::kHighlightWidth, gm::kHighlightAttr, item, term);
    // An item number out of range goes to the first item, so it cannot reach the default branch
    // and end the menu.
    if (item < 1 || item > gm::kItemCount) item = 1;
    bool reload = false;
    switch (item) {
      case 1: {
        int mode = 2;
        fem_window_param(mode);
        reload = true;
        break;
      }
      case 2: {
        // Two dialogues in a row: coordinate system and display values first, then the locator
        // device.
        int mode = 1;
        fem_window_param(mode);
        mode = 3;
        fem_window_param(mode);
        reload = true;
        break;
      }
      case 3:
        model::redraw_pictures();
        gm::set_action_title("GR-Functions");
        gm::pick_series();
        gm::set_action_title("");
        break;
      case 4: {
        int answer = 2;
        choice_dialog("Draw Current and Draw Magnetization Vectors only ? ( Yes/No )", kChoiceNoYes,
                      answer);
        // Answer 2 is Yes, vectors only, and leaves out the materials; the superelements and
        // windings are drawn either way.
        if (answer != 2) model::draw_materials();
        model::draw_all_se(4);
        model::draw_windings(2);
        break;
      }
      case 5: model::draw_windings(1); break;
      case 6: {
        int answer = 2;
        choice_dialog("Draw Current and Draw Magnetization Vectors ? ( Yes/No )", kChoiceNoYes,
                      answer);
        model::redraw_pictures();
        model::draw_contour(1);
        break;
      }
      case 7:
        fem_flines_param();
        reload = true;
        break;
      case 8: model::redraw_points(); break;
      case 9: model::draw_nodes_marked(); break;
      case 10: model::draw_ndchn(0); break;
      case 11: model::draw_mesh(); break;
      case 12:
        choice_dialog("Draw Punching Zones? ( Yes/No )", kChoiceNoYes, punch_answer);
        // The zones are calculated afresh before each drawing. On No the model is drawn instead.
        if (punch_answer == 2) {
          model::calc_punch_zones();
          model::draw_punch_zones();
        } else {
          model::draw_model();
        }
        break;
      case 13: draw_window_frame(); break;
      case 14: model::draw_title(); break;
      case 15:
        fem_text_param();
        reload = true;
        break;
      case 16:
        gm::replace_colour();
        break;
      case 17:
        fem_setcol();
        reload = true;
        break;
      case 18: model::draw_view_frame(1); break;
      case 19:
        model::draw_coord_axes(1, 0, 0);
        model::hardcopy_menu();
        reload = true;
        break;
      default:
        graphics = kept;
        return;
    }
    // Set by items that put up other masks or forms. Opening the mask is not enough: the items
    // have to be displayed again, which also refills the table the next mskmenu call reads.
    if (reload) {
      msk::open_mask(gm::kMask, 0);
      msk::mskmenu_display(gm::kItemCount, names, table);
    }
  }
}

}  // namespace quelm::ui
