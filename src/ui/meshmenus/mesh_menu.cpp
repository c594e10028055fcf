/*
 * Runs the mesh stage as a menu loop that generates, deletes, refines or reorders the mesh until
 * the user leaves. Two copies protect the model: a temporary one, taken before the first changing
 * item, serves UNDO, and one taken on entry serves QUIT. The items share the result of the last
 * mesh test, the element order in the control state and the temporary copy, so a changing item has
 * to request that copy before it touches the model. EXIT stores the parameters and the work
 * buffer, QUIT does not. After the menu a final check reports node chains that were left without a
 * mesh.
 */
#include "ui/meshmenus/mesh_menu.h"

#include <span>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_open_check.h"
#include "model/chains/ndchn_services.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/element_selection.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/locator.h"
#include "model/draw/logged_inputs.h"
#include "model/draw/message_boxes.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/element_order.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_def_at_point.h"
#include "model/mesh/mesh_delete.h"
#include "model/mesh/mesh_order.h"
#include "model/mesh/mesh_quality.h"
#include "model/mesh/mesh_refine_region.h"
#include "model/mesh/mesh_reset.h"
#include "model/regions/se_classify.h"
#include "model/regions/se_mesh_type.h"
#include "model/regions/velocity_nodes.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace mesh_menu_detail {

constexpr const char* kMask = "MFSUPEL";
// Twelve names of six characters each, with shorter ones such as "UNDO" filled up with blanks;
// `kItemCount` has to match.
constexpr std::string_view kItems =
    "DEFAUTDLMESHDEFMSHDELMSHUNDO  REFINEELEORDCLEAR DRWMSHDRWNCNQUIT  EXIT  ";
constexpr int kItemCount = 12;
constexpr int kHighlightWidth = 16;
constexpr int kHighlightAttr = 5;
constexpr std::string_view kRegions = " superelement  subregion     wind.-coil    range         ";
constexpr int kRegionWidth = 14;
constexpr std::string_view kRedraw = " Redraw    No Redraw";
constexpr std::string_view kOrders = "  linear        square      ";
constexpr std::string_view kLinearShapes = "lin. triangle lin. rectangle";
// The two names touch because each already fills its 14 characters; a blank between them would
// shift the second entry.
constexpr std::string_view kSquareShapes = "squa. trianglesqu. rectangle";
constexpr int kListWidth = 14;
constexpr std::size_t kWordMeshState2 = 22;
// Region numbers 5 to 8 belong to the entries 1 to 4 of the region field: superelement, subregion,
// winding coil, range.
constexpr int kRegionSuperelement = 5, kRegionRange = 8;

void row(int r, std::string_view text) { write_mess_at(r, 1, 1, text); }
void clear_row(int r) { write_mess_at(r, 1, -80, " "); }
void gr_message(std::string_view text) { model::show_message_gr(23, 1, 1, text); }
void gr_clear() { model::show_message_gr(23, 1, -1, " "); }
CtrlWordBlock& words() { return control().ctrl_word_block; }
void row_off() { model::show_mesh_size(1); }
// Makes the same call as row_off first and then the one that shows the size, so a figure already
// on display is renewed.
void row_on() {
  model::show_mesh_size(1);
  model::show_mesh_size(2);
}

// One point of the locator; false at the full stop.
bool pick(int mode, float& x, float& y) {
  int key = 0, status = 1;
  float r = 0.0f, phi = 0.0f;
  model::locate_rph(mode, x, y, key, r, phi, status);
  return key != model::kLocEnd;
}

// One visit to the stage. The items are methods that return to the loop in run(); only automatic()
// can tell the loop to end. The fields carry what one item leaves for the next.
class Menu {
 public:
  void run();

 private:
  int item_ = kMsDefaut;
  // True while the temporary buffer holds the state before the first change since entry or since
  // the last UNDO.
  bool copy_taken_ = false;
  bool undo_available_ = false;
  // Result of the last mesh test, 0 for no fault; a value of 1 makes the loop show the hint about
  // an incomplete mesh.
  int fault_ = 0;
  int region_ = kRegionRange;
  int cycles_ = 1;
  int redraw_ = 1;
  int recorded_graphics_ = 0;
  // Counts at entry: the elements tell at EXIT whether their number changed, the chains whether
  // there is anything to mesh.
  int entry_elements_ = 0, entry_chains_ = 0;
  // Spares the message on row 24 for one pass of the loop, so that the user can read it.
  bool last_error_ = false;
  std::vector<int> table_;

  void changing();
  void drawing();
  bool automatic();  // true: the routine leaves
  void delete_all();
  void define_single();
  void delete_single();
  void undo();
  void refine();
  void change_order();
  void leave();
  void exit_steps();
};

// To be called before the model is touched. The copy is taken once, not for each item: after a
// deletion and a refinement, UNDO goes back to the state before the deletion.
void Menu::changing() {
  if (!copy_taken_) {
    store::save_wrkbuf_tmp();
    copy_taken_ = true;
  }
  undo_available_ = true;
}

void Menu::drawing() {
  grf::view().graphics_on = 1;
  recorded_graphics_ = model::graphics_on();
}

void Menu::leave() {
  set_action("");
  row_off();
  grf::view().graphics_on = recorded_graphics_;
}

void Menu::exit_steps() {
  row_on();
  // Compares counts only: a change that ends with as many elements as at entry leaves these values
  // alone.
  if (model::get_numel() != entry_elements_) state().io.model_file->reserved_ints = {0, 0};
  // Both stores come before leave(), which only takes down the display and sets the graphics
  // switch.
  store::save_par();
  store::save_wrkbuf();
  leave();
}

// Meshes all regions in one go. Without node chains the stage is finished as by EXIT; with open
// chains it is left or the menu goes on, depending on the sign of the check.
bool Menu::automatic() {
  drawing();
  if (entry_chains_ == 0) {
    gr_message(" No node chains ");
    exit_steps();
    return true;
  }
  changing();
  gr_clear();
  model::get_ndchn_order();
  model::get_mesh_order();
  row_off();
  ControlState& c = control();
  // Existing elements fix the order, so new ones fit to them: a chain order flag of 2 gives square
  // elements, other values linear ones. Only an empty model asks.
  if (model::get_numel() > 0) {
    c.mesh_order_setting = c.ndchn_order_flag == 2.0f ? 2 : 1;
  } else {
    // Mid nodes of the chains are removed before the question, so that meshing starts from linear
    // chains whatever order is then chosen.
    if (c.ndchn_order_flag > 1.0f) model::del_ndchn_mid_nodes();
    int order = 1;
    model::input_num4(" Element Order:", 2, kOrders, kListWidth, order);
    c.mesh_order_setting = order;
  }
  gr_message(c.mesh_order_setting == 1 ? " linear elements" : " square elements");
  std::string message;
  const int open = model::check_open_ndchn(1, message);
  // A positive result leaves the stage without the stores of exit_steps(); a negative one returns
  // to the menu with nothing meshed.
  if (open > 0) {
    leave();
    return true;
  }
  if (open < 0) return false;
  // A region the generator refuses has been shown (" No Mesh_generation !!"); the menu keeps
  // the mesh made so far, whose quality it tests next.
  (void)model::mesh_all_se(c.mesh_order_setting, 1, 1);
  words().set_integer(kWordMeshState2, 1);
  store::save_par();
  fault_ = model::test_mesh_con();
  state().grf.locator->draw_flag = 1;
  row_on();
  int status = 0, count = 0;
  model::se_velocity_nodes(status, count);
  // Proposes EXIT as the next item, the usual step once everything is meshed.
  item_ = kMsExit;
  return false;
}

void Menu::delete_all() {
  drawing();
  row_off();
  // The copy is requested before the clearing below, since UNDO could not bring the mesh back
  // otherwise.
  changing();
  clear_row(24);
  model::clear_se_sr_wb();
  item_ = kMsDlmesh;
  if (fault_ != 0) {
    gr_clear();
    fault_ = 0;
  }
  row_on();
  // A solution belongs to the mesh it was computed on, so the solved flag goes with the deleted
  // mesh.
  model::ndchn_state().tpl.field_solved_flag = 0;
  state().base.machine->fc_radius = 0.0f;
}

// Meshes one closed loop of node chains for each point picked. The full stop ends the item, and so
// does the first loop that cannot be meshed; a point on an existing mesh is only refused and the
// picking goes on.
void Menu::define_single() {
  drawing();
  row_off();
  changing();
  clear_row(24);
  row(23, " Select area defined by a closed loop of node-chains:");
  set_action("Define SE Mesh");
  ControlState& c = control();
  for (;;) {
    float x = 0, y = 0;
    if (!pick(8, x, y)) {
      gr_clear();
      break;
    }
    model::draw_symbol(x, y, 1, 3);
    int se = 0, status = 1;
    model::find_se_at_xy(x, y, se, status);
    if (status == 0 && se > 0) {
      gr_message(" Mesh already defined here !!");
      continue;
    }
    gr_clear();
    model::get_ndchn_order();
    model::get_mesh_order();
    // Only the first superelement of an empty model asks for the order; the later ones follow it.
    // A setting outside 1 and 2 is offered as 1.
    if (model::get_numel() == 0) {
      words().set_integer(kWordMeshState2, 0);
      int order = c.mesh_order_setting < 1 || c.mesh_order_setting > 2 ? 1 : c.mesh_order_setting;
      model::input_num4(" Element Order:", 2, kOrders, kListWidth, order);
      c.mesh_order_setting = order;
    }
    const int order = c.mesh_order_setting == 2 ? 2 : 1;
    // The shape is asked once the superelement is found, and only of a mapped one: a free
    // outline is triangulated whatever the answer.
    // An answer that is neither entry (a replayed log can hold one) asks again.
    const auto ask_shape = [order] {
      // Starting from 0 makes the question come at least once, each time with entry 2, the
      // rectangle, proposed.
      int shape = 0;
      while (shape != 1 && shape != 2) {
        shape = 2;
        model::input_num4(" Element type:", 2, order == 1 ? kLinearShapes : kSquareShapes,
                          kListWidth, shape);
      }
      // Shapes are numbered across both orders: 1 and 2 are the linear triangle and rectangle, 3
      // and 4 the square ones. Entry 1 at order 2 gives 3.
      return order == 1 ? shape : shape + 2;
    };
    // The preset is the rectangle of the order in force, 2 or 4, and holds unless `ask_shape` is
    // called.
    int kind = order == 1 ? 2 : 4;
    int flag = 0, key = 0, result = 0;
    std::string text;
    result = model::def_mesh_se_xy(x, y, order, flag, kind, 1, key, 2.0f, text, ask_shape).code;
    if (result != 0) {
      write_mess_row(text.empty() ? std::string(" Closed loop of node-chains around of (+) not found !!")
                                  : text);
      // Without this flag the next pass of the loop in run() would clear row 24.
      last_error_ = true;
      break;
    }
    fault_ = model::test_mesh_con();
    // The size display is renewed only for a mesh that passed the test.
    if (fault_ == 0) row_on();
  }
  clear_row(23);
}

void Menu::delete_single() {
  changing();
  row_off();
  row(23, " Select superelement, exit with <.> :");
  set_action("Delete SE Mesh");
  if (fault_ != 0) {
    gr_clear();
    fault_ = 0;
  }
  for (;;) {
    float x = 0, y = 0;
    // The full stop ends the item; each other point deletes the superelement under it at once,
    // without a question.
    if (!pick(8, x, y)) break;
    int se = 0, status = 1;
    model::find_se_at_xy(x, y, se, status);
    if (status != 0) {
      // No element of a superelement here: either no mesh at all, or elements whose
      // superelement is gone, which only deleting all meshes clears.
      int orphan = 0, found = 1, ok = 1;
      model::find_orphan_ele_at_xy(x, y, orphan, found);
      if (found != 0) {
        // The prompt on line 23 stays: the item goes on asking for superelements.
        model::message_n(model::kNoMeshAtPointer, 4, ok);
        continue;
      }
      model::message_n("Data error: Delete all Mesh, Define Mesh or SE-Mesh again", 4, ok);
      // Proposes the item that deletes all meshes, the one way to get rid of such elements.
      item_ = kMsDlmesh;
      break;
    }
    // The area is painted in the background colour before the deletion, while the superelement
    // still exists to be drawn.
    model::draw_se_fill(model::kByKey, se, grf::view().background_colour, 0);
    model::del_se_mesh(se);
    row_on();
  }
  clear_row(23);
}

// Goes back one step only. The messages are cleared in any case, but a second UNDO without a
// change in between stops before the restore.
void Menu::undo() {
  if (fault_ != 0) gr_clear();
  clear_row(24);
  fault_ = 0;
  if (!undo_available_) return;
  store::rest_wrkbuf_tmp();
  undo_available_ = false;
  words().set_integer(kWordMeshState2, words().integer(model::kWordMeshComplete));
  int term = 0, status = 0;
  // The same field is shown, asked and cleared in turn. The answer stays in `redraw_` and is the
  // proposal of the next UNDO.
  for (int mode : {msk::kEditShow, msk::kEditInput, msk::kEditClear})
    msk::mskchoice("UMODE", mode, kRedraw, 10, 1, redraw_, term, status);
  if (redraw_ == 1) {
    model::redraw_pictures();
    model::draw_ndchn(0);
    model::draw_mesh();
    row_on();
  }
  // The next changing item has to take a new copy, of the state restored here.
  copy_taken_ = false;
}

void Menu::refine() {
  changing();
  clear_row(24);
  row_off();
  fault_ = 0;
  int term = 0, status = 0;
  // The field counts from 1 and `region_` from 5, so the range, region 8, is entry 4. The last
  // choice remains the proposal for the next refinement.
  int choice = region_ - 4;
  for (int mode : {msk::kEditShow, msk::kEditInput, msk::kEditShow})
    msk::mskchoice("REFREG", mode, kRegions, kRegionWidth, 1, choice, term, status);
  region_ = choice + 4;
  for (int mode : {msk::kEditShow, msk::kEditInput, msk::kEditShow})
    msk::mskint("REFLEV", mode, cycles_, 1, term, status);
  // The preset stays the number entered; the service refines each element that often.
  const int level = cycles_ + 1;
  std::vector<std::int32_t> elements;
  if (region_ < kRegionRange) {
    static constexpr const char* kPrompts[] = {"Select superelement: ", "Select subregion: ",
                                               "Select windings coil: "};
    // Region 5 takes the first prompt, region 7 the third; the range never gets here.
    row(23, kPrompts[region_ - kRegionSuperelement]);
    float x = 0, y = 0;
    // The action is set only once a first point was picked. Each point refines its region
    // immediately, before the next one is asked.
    if (pick(-6, x, y)) {
      set_action("Refine Mesh");
      do {
        int success = 1;
        // A refused refinement has put the mesh back and said why on the message line.
        (void)model::refine_region_mesh(x, y, region_, elements, success, level);
      } while (pick(-6, x, y));
    }
  } else {
    set_action("Refine Mesh");
    std::vector<float> px(kPolylineCapacity), py(kPolylineCapacity);
    int n = 0;
    for (;;) {
      float x = 0, y = 0, r = 0, phi = 0;
      int key = n == 0 ? 0 : 1, st = 1;
      model::locate_rph(-6, x, y, key, r, phi, st);
      // The end key is passed on to the polyline as well, before the loop is left; the order of
      // these two statements matters for that.
      add_polyline_pnt(n, x, y, px, py, st == model::kLocStatusInset ? 0 : 1, key, 0, 0, 3.0f);
      if (key == model::kLocEnd) break;
    }
    clear_row(23);
    // Fewer than three corners enclose no area, and nothing is refined. Otherwise the selection
    // fills `elements` and yields the point `xm`, `ym`, which stands in for a picked one.
    if (n >= 3) {
      float xm = 0, ym = 0;
      const auto m = static_cast<std::size_t>(n);
      model::sel_elements_region(std::span<const float>(px).first(m),
                                 std::span<const float>(py).first(m), elements, xm, ym);
      int success = 1;
      // A refused refinement has put the mesh back and said why on the message line.
      if (!elements.empty())
        (void)model::refine_region_mesh(xm, ym, kRegionRange, elements, success, level);
    }
  }
  clear_row(23);
  if (fault_ != 0) gr_clear();
  fault_ = 0;
  row_on();
}

// Switches between linear and square elements. A square mesh goes back to linear; a linear one is
// raised either as a whole or in picked superelements.
void Menu::change_order() {
  changing();
  model::get_mesh_order();
  row_off();
  model::get_ndchn_order();
  if (control().elem_order_flag == 2) {
    // A saved mesh, such as the branch for single superelements below takes, is put back as it
    // was; without one the elements are converted.
    if (state().io.model_file->saved(io::WorkBuffer::Mesh) != 0)
      store::rest_wrkbuf_tmp_mesh();
    else
      model::change_ele_order();
    model::redraw_pictures();
    model::draw_nodes_marked();
    model::draw_mesh();
  } else {
    int answer = kAnswerNo;
    model::message_n(" Change el.-order in all elements (Yes) or in SE only (No) ?", 1, answer);
    if (answer == kAnswerYes) {
      model::change_ele_order();
    } else {
      // Taken before the first pick, so that a later call of this item can return to the mesh as
      // it was before the selective change.
      store::save_wrkbuf_tmp_mesh();
      set_action("CHANGE ORDER");
      gr_message(" Select super-elements, terminate with < . >,");
      int status = 0;
      float x = 0, y = 0;
      while (pick(3, x, y)) {
        std::vector<std::int32_t> keys;
        int pick_mode = model::kPickOwn, found = 1;
        model::get_se_at_pos(x, y, 0, pick_mode, keys, found);
        // A point that hits no superelement is passed over and the picking goes on.
        if (found == 0 && !keys.empty()) {
          std::string message;
          status = model::se_to_second_order_at(x, y, message);
        }
      }
      if (status != 0) {
        store::rest_wrkbuf_tmp();
      } else {
        // The elements are raised first, then the node chains are adjusted to them, and only then
        // is the picture drawn.
        model::se_to_higher_order();
        model::ndchn_order_fixup();
        model::redraw_pictures();
        model::draw_nodes_marked();
        model::draw_mesh();
      }
    }
  }
  row_on();
}

void Menu::run() {
  // Has to stay the first step: the settings below already change the control state, and QUIT is
  // meant to return to what was there on entry.
  const store::StageEntryCopy entry;
  entry_elements_ = model::get_numel();
  entry_chains_ = model::get_numnc();
  // Order 1 is the starting value; get_mesh_order() runs after the words are set and looks at the
  // model itself.
  control().mesh_order_setting = 1;
  words().set_integer(model::kWordMeshComplete, 1);
  words().set_integer(kWordMeshState2, 1);
  model::get_mesh_order();
  recorded_graphics_ = model::graphics_on();
  msk::open_mask(kMask, 0);
  msk::mskmenu_display(kItemCount, kItems, table_);
  row_off();
  for (;;) {
    state().grf.locator->draw_flag = 1;
    // With fault 1 the hint is written again on each pass and rows 21 and 23 are left alone.
    // Otherwise both are cleared, and row 24 too unless the last item reported an error there.
    if (fault_ == 1) {
      write_mess_at(24, 1, 1, kMeshIncompleteHint);
    } else {
      clear_row(21);
      clear_row(23);
      if (!last_error_) clear_row(24);
    }
    last_error_ = false;
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table_, kHighlightWidth, kHighlightAttr, item_, term);
    // A number outside the menu is taken as the first item, so the automatic meshing runs.
    if (item_ < 1 || item_ > kItemCount) item_ = kMsDefaut;
    switch (item_) {
      case kMsDlmesh: delete_all(); break;
      case kMsDefmsh: define_single(); break;
      case kMsDelmsh: delete_single(); break;
      case kMsUndo: undo(); break;
      case kMsRefine: refine(); break;
      case kMsEleord: change_order(); break;
      case kMsClear:
        // Redrawing needs the graphics on; unlike the two drawing items below, this one leaves
        // them on.
        grf::view().graphics_on = 1;
        clear_row(24);
        model::redraw_pictures();
        break;
      case kMsDrwmsh:
        drawing();
        clear_row(24);
        model::draw_mesh();
        // Drawing the mesh also tests it again, so the hint about an incomplete mesh follows the
        // present state.
        fault_ = model::test_mesh_con();
        row_on();
        grf::view().graphics_on = recorded_graphics_;
        break;
      case kMsDrwncn:
        drawing();
        model::draw_ndchn(0);
        row_on();
        grf::view().graphics_on = recorded_graphics_;
        break;
      case kMsQuit:
        clear_row(24);
        // This visit's changes go; what earlier stages left unsaved stays.
        entry.restore();
        // Leaves without exit_steps(), so neither the parameters nor the work buffer are stored.
        leave();
        return;
      case kMsExit:
        clear_row(24);
        exit_steps();
        return;
      default:
        if (automatic()) return;
        break;
    }
    // Items may open fields and messages over the menu, so the mask is put up again before the
    // next choice.
    msk::open_mask(kMask, 0);
  }
}

}  // namespace mesh_menu_detail

// Writes the hint only when the mesh is marked incomplete and the chain check flag is 1. The row
// is cleared first, so no rest of a longer message stays behind the text.
void mesh_stage_check() {
  if (control().ctrl_word_block.integer(model::kWordMeshComplete) == 0 &&
      model::ndchn_state().ndchn_check_flag == 1) {
    write_mess_at(24, 1, -80, " ");
    write_mess_at(24, 1, 9, "Mesh incomplete. These node chains have no mesh !!");
  }
}

void fem_supel() {
  // A new object for each visit: flags such as `copy_taken_` never carry over from an earlier one.
  // The check afterwards runs for QUIT as well as for EXIT.
  mesh_menu_detail::Menu().run();
  mesh_stage_check();
}

}  // namespace quelm::ui
