/*
 * Runs the node-chain menu as a loop: an item is read from the mask, carried out by a Menu method
 * or a dialog, and the mesh size and mask are shown again until QUIT or EXIT. Items that change
 * chains first save the temporary work buffer, which gives one level of undo, and undoable_ tells
 * whether UNDO may restore it. A separate copy taken on entry lets QUIT drop the whole visit,
 * while EXIT saves the work buffer and the parameters. Construction settings and the last polygon
 * live in the Menu object and so pass from item to item within a visit.
 */
#include "ui/meshmenus/ndchn_menu.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/model_file_state.h"
#include "model/airgap/airgap_join.h"
#include "model/cad/cad_auto_setup.h"
#include "model/chains/ndchn_delete.h"
#include "model/chains/ndchn_open_check.h"
#include "model/chains/ndchn_services.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_room.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/geometry_lines.h"
#include "model/draw/locator.h"
#include "model/draw/logged_inputs.h"
#include "model/draw/message_boxes.h"
#include "model/draw/number_format.h"
#include "model/draw/picture_management.h"
#include "model/draw/sketch_lines.h"
#include "model/draw/text_bar.h"
#include "model/edit/ndchn_from_geometry.h"
#include "model/edit/refine_ndchn_area.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "msk/msk_state.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/cadmenus/cad_model_menu.h"
#include "ui/files/cad_exchange_dialog.h"
#include "ui/files/exchange_file_io.h"
#include "ui/meshmenus/ndchn_dialogs.h"
#include "ui/polyline_input.h"
#include "ui/templates/script_export.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace ndchn_menu_detail {

constexpr const char* kMask = "MFNDCHN";
// Sixteen names of six characters, padded with blanks. The position of a name is the choice number
// that run() compares with the kNd constants, so names, constants and kItemCount have to change
// together.
constexpr std::string_view kItems =
    "DEF_FLDEF_FRDEL_SQDEL_NCUNDO  SEL_AADEF_NCDEFAUTDEFNUTCAD   EXIMP CLEAR DRW_GEDRW_NCQUIT  EXIT  ";
constexpr int kItemCount = 16;
constexpr int kHighlightWidth = 21;
constexpr int kHighlightAttr = 5;
constexpr std::string_view kRedraw = " Redraw    No Redraw";
constexpr float kMenuPickDistance = 0.012f;
constexpr const char* kEncircle =
    " Encircle Nd-chains with pointer, terminate with < . >, correct with < 0 >";
constexpr int kImportGroup = 20, kImportEntry = 14, kRotateEntry = 13;
// The two model-state words the undo copy of this menu protects, and their backups.
constexpr std::size_t kWordMeshState = 21, kWordMeshStateBackup = 20;

void clear_rows() {
  write_mess_at(23, 1, -80, " ");
  write_mess_at(24, 3, -75, " ");
}
model::TplGeomState& tpl() { return model::ndchn_state().tpl; }
model::ScriptExportState& script() { return state().model.templates->script_export; }
CtrlWordBlock& words() { return control().ctrl_word_block; }
float& pick_distance() { return grf::view().max_dist; }

// The template words that refer to the model built so far.
void clear_template_words() {
  // With these words at zero, templates() sees no pair of parts to join, and QUIT skips its
  // clearing and redraw.
  tpl().stator_rotor_present = {0, 0};
  tpl().model_words = {0, 0, 0};
}

// One object serves one visit. group_ and entry_ refer to the caller's variables, so the template
// position chosen here outlives the object.
class Menu {
 public:
  Menu(int& group, int& entry) : group_(group), entry_(entry) {}
  void run();

 private:
  int& group_;
  int& entry_;
  int choice_ = kNdDefFl;
  // Set by the items that change the model and cleared by UNDO, so a second UNDO in a row does
  // nothing.
  bool undoable_ = false;
  int redraw_ = 1;
  int previous_entry_ = 1;
  int graphics_ = 0;
  int backup_word_ = 0;
  NdchnSettings settings_;
  // Allocated once at full capacity; npoly_ says how many points count. The polygon stays after
  // use, so refine() can offer again one that was drawn for delete_group().
  std::vector<float> px_ = std::vector<float>(kPolylineCapacity),
                     py_ = std::vector<float>(kPolylineCapacity);
  int npoly_ = 0;
  std::vector<int> table_;

  void enter();
  void delete_single();
  void delete_group();
  void undo();
  void automatic();
  void templates();
  void cad_import();
  void exchange();
  void refine();
  void write_block(int group, int entry, std::string_view file_text);
  int enter_polygon(int mode);
};

void Menu::enter() {
  io::ModelFileState& files = *state().io.model_file;
  // Cleared on entry and again on both ways out, so that the saved marks of the two temporary
  // buffers do not carry over from one visit to another.
  files.saved(io::WorkBuffer::Temporary) = 0;
  files.saved(io::WorkBuffer::TempModel) = 0;
  const model::NdchnMenuDefaults& d = model::ndchn_state().menu_defaults;
  settings_.nodes = d.nodes;
  settings_.frequency = d.frequency;
  settings_.mu_r = d.mu_r;
  // These words are backed up apart from the work buffer, and once per visit: UNDO puts back their
  // values at entry, whichever item it takes back.
  words().set_integer(kWordMeshStateBackup, words().integer(kWordMeshState));
  backup_word_ = control().order_word;
  pick_distance() = kMenuPickDistance;
  state().grf.disp_panel->after_bar = 0;
  graphics_ = model::graphics_on();
  msk::open_mask(kMask, 0);
  msk::mskmenu_display(kItemCount, kItems, table_);
}

void Menu::delete_single() {
  if (model::get_numnc() == 0) return;
  // This copy covers the case that the user leaves without a pick; the loop saves again at the
  // first pick after entry or after an undo.
  store::save_wrkbuf_tmp();
  set_action("Delete NC single");
  bool deleted = false;
  for (;;) {
    float x = 0, y = 0, r = 0, phi = 0;
    int key = 0, status = 1;
    model::locate_rph(3, x, y, key, r, phi, status);
    if (key == model::kLocEnd) break;
    // Takes back all deletions since the last save and stays in the loop. After the picks A and B
    // one undo key brings both chains back, and clearing the flag makes the next pick C save a new
    // copy.
    if (key == model::kLocUndo) {
      store::rest_wrkbuf_tmp();
      model::redraw_pictures();
      model::draw_ndchn(0);
      deleted = false;
      continue;
    }
    if (!deleted) {
      store::save_wrkbuf_tmp();
      deleted = true;
    }
    // found is a status: 0 means that a chain lies near the point, other values that there is
    // none.
    int chain = 0, found = 1;
    model::find_ndchn_near(x, y, chain, found);
    if (found == 0) {
      model::del_ndchn(chain);
    } else {
      int ok = 1;
      model::message_n(" Node-chain has been not selected! Try again:", 4, ok);
    }
  }
  undoable_ = true;
}

int Menu::enter_polygon(int mode) {
  int n = 0;
  for (;;) {
    float x = 0, y = 0, r = 0, phi = 0;
    // The key handed in is 0 for the first point and 1 for later ones.
    int key = n == 0 ? 0 : 1, status = 1;
    model::locate_rph(mode, x, y, key, r, phi, status);
    // The helper receives the end key as well, before the loop is left, and n is returned as it
    // leaves it. A point located in the inset is passed with 0 in place of 1.
    add_polyline_pnt(n, x, y, px_, py_, status == model::kLocStatusInset ? 0 : 1, key, 0, 0, 3.0f);
    if (key == model::kLocEnd) break;
  }
  return n;
}

void Menu::delete_group() {
  if (model::get_numnc() == 0) return;
  // Saved before the question, so UNDO covers both answers.
  store::save_wrkbuf_tmp();
  clear_rows();
  int answer = kAnswerNo;
  model::message_n(" Delete all node chains (Yes) or nodechains in range (No) ?", 1, answer);
  if (answer == kAnswerYes) {
    model::del_all_ndchns();
    model::redraw_pictures();
    clear_template_words();
    tpl().coil_ref_extra = {0.0f, 0.0f};
  } else {
    set_action("Delete NC group");
    model::show_message_gr(23, 1, 1, kEncircle);
    npoly_ = enter_polygon(3);
    // The vectors have full capacity, so they are cut to the points just entered; otherwise unused
    // elements would count as corners.
    model::del_ndchn_area(std::span<const float>(px_).first(static_cast<std::size_t>(npoly_)),
                          std::span<const float>(py_).first(static_cast<std::size_t>(npoly_)));
    clear_template_words();
    model::show_message_gr(23, 1, -1, " ");
  }
  undoable_ = true;
}

void Menu::undo() {
  clear_rows();
  if (!undoable_) return;
  // The two words are put back along with the buffer, so that model state and chains match again
  // after the undo.
  words().set_integer(kWordMeshState, words().integer(kWordMeshStateBackup));
  control().order_word = backup_word_;
  store::rest_wrkbuf_tmp();
  int term = 0, status = 0;
  // The redraw field is shown, asked and cleared in three passes on the same variable, which keeps
  // the answer as the proposal for the next UNDO.
  for (int mode : {msk::kEditShow, msk::kEditInput, msk::kEditClear})
    msk::mskchoice("UMODE", mode, kRedraw, 10, 1, redraw_, term, status);
  // The restored model may no longer hold the parts that these marks stand for, so the marks and a
  // pending join are dropped.
  if (tpl().stator_rotor_present[0] != 0 || tpl().stator_rotor_present[1] != 0) {
    clear_template_words();
    tpl().airgap_join_pending = 0;
  }
  if (redraw_ == 1) {
    model::redraw_pictures();
    model::draw_ndchn(0);
  }
  undoable_ = false;
}

void Menu::automatic() {
  // Comes before the deletion question, so one UNDO removes the generated chains and also brings
  // back the deleted ones.
  store::save_wrkbuf_tmp();
  if (model::get_numnc() > 0) {
    int answer = kAnswerNo;
    model::message_n(" Delete existing nodechains  ? ( Yes/No )", 1, answer);
    if (answer == kAnswerYes) model::del_all_ndchns();
  }
  int dense = kAnswerNo;
  // The answer code goes to ndchn_from_geometry as it is, without conversion to a flag.
  model::message_n(" High_Density Node-Chain distribution ?", 1, dense);
  int status = 0;
  model::ndchn_from_geometry(status, dense);
  std::string message;
  model::check_open_ndchn(1, message);
  model::redraw_pictures();
  model::draw_ndchn(0);
  undoable_ = true;
}

void Menu::templates() {
  clear_rows();
  store::save_wrkbuf_tmp();
  // A reference to the shared flag: it supplies the starting group and takes the group chosen in
  // the submenu at the end.
  int& run_mark = state().model.templates->tpl_recorded_flag;
  int group = run_mark, entry = entry_;
  // Kept here and put back after the submenu, so that picking in this menu works with the same
  // distance as before.
  const float kept_distance = pick_distance();
  int winding = 0, joined = 0;
  script().script_new_model = 1;
  tpl().model_words = {0, 0, 0};
  tpl().airgap_join_pending = 0;
  // Fewer than two chains count as an empty model. With two or more, the coil references and the
  // parameter history stay, so that a further part can be added to the model.
  if (model::get_numnc() < 2) {
    // A new model: nothing of a model built before refers to this one.
    clear_template_words();
    tpl().coil_ref_count = 0;
    tpl().coil_ref_extra = {0.0f, 0.0f};
    tpl().coil_ref_extra_2 = {0.0f, 0.0f};
    tpl().airgap_corner_words = {0.0f, 0.0f};
    *state().model.cad_history = model::CadParamHistory{};
    state().model.tpl_entries->reset_for_new_model();
  }
  script().script_recording = 0;
  std::string message;
  model::check_open_ndchn(0, message);
  // The submenu gets local copies of group and entry besides the caller's variables. The copies
  // are written back at the end and so decide the final position.
  cad_model_menu(group, entry, group_, entry_, previous_entry_, winding, joined);
  int flag = 0;
  model::test_boundary_chains(flag);
  // A join needs both parts and a pending request. Afterwards the marks are cleared whether it
  // worked or not, so the same join is not tried again on the next call.
  if (tpl().stator_rotor_present[0] != 0 && tpl().stator_rotor_present[1] != 0 &&
      tpl().airgap_join_pending != 0) {
    std::string text(60, ' ');
    int status = 0;
    model::join_airgap_models(text, status, 60, state().calc.fe_contr->el_order_ag);
    // A join that failed, or that the tables had no room for, has left the parts apart: the
    // reason is said.
    if (status > 0) write_mess(text);
    tpl().stator_rotor_present = {0, 0};
    tpl().airgap_join_pending = 0;
  }
  msk::open_mask(kMask, 0);
  run_mark = group;
  pick_distance() = kept_distance;
  group_ = group;
  entry_ = entry;
  undoable_ = true;
}

// The script block of the macro at (group, entry); `file_text` the file it names (the drawing
// of the DXF import).
void Menu::write_block(int group, int entry, std::string_view file_text) {
  // Both flags are set before the script is written, and the model name is padded with blanks to a
  // fixed 1023 characters.
  script().script_export_on = 1;
  script().script_new_model = 0;
  const std::string name = blank_pad(state().io.model_file->model_name, 1023);
  write_cad_param_data_script(group, entry, name, file_text);
}

void Menu::cad_import() {
  clear_rows();
  // Switched off before the question, so that a recording left on by an earlier item cannot
  // survive the answer No.
  script().script_recording = 0;
  int answer = kAnswerYes;
  choice_dialog("Write Script file read dxf ? ( Yes ) ", kChoiceNoYes, answer);
  if (answer == kAnswerYes) {
    script().script_recording = 1;
    write_mess_at(24, 1, 1, " Writing Script file...");
  } else {
    write_mess_at(24, 3, -75, " ");
  }
  // Saved before the import, so UNDO also works after the early returns below, which all set
  // undoable_.
  store::save_wrkbuf_tmp();
  int status = 0, refine = 1;
  std::string file_name;
  fem_cadex(2, status, refine, file_name);
  // Only a drawing taken is recorded: the replay of a refused import would refuse it again.
  const bool taken = status == 0;
  model::redraw_pictures();
  // The graphics state is kept around the drawing call and put back, so the redraw does not change
  // it for the steps that follow.
  const int kept = model::graphics_on();
  model::draw_ndchn(0);
  grf::view().graphics_on = kept;
  if (status == 0) {
    std::string message;
    model::check_open_ndchn(0, message);
    // Overwrites status, which is why the result of the import was copied into taken beforehand.
    model::auto_mesh_regions(0, 0, 0, status);
    // Automatic setup needs seed points from the drawing and polar coordinates. With seed points
    // in another system, an interactive run stops with the notice below and writes no script
    // block, while a batch run goes on.
    const bool seeds = words().integer(kWordDxfSeedPoints) > 0;
    std::string text(80, ' ');
    if (seeds && control().coord_system == kCoordPolar && status == 0) {
      model::auto_model_setup(text, status);
    }
    // The imported geometry stays in the model here; just the script block is skipped, and UNDO
    // can remove the import.
    if (status > 0) {
      // A join refused for want of room in a table names the table.
      write_mess_at(23, 1, 1, status == model::kStatusModelLimit
                                  ? std::string(trimmed(text)) + " "
                                  : std::string("dxf model has more than 4 corners in red "));
      undoable_ = true;
      return;
    }
    if (seeds && control().coord_system != kCoordPolar && control().batch_mode == 0) {
      write_mess("Complete dxf model: select co-system r/phi in menue graphics/param");
      undoable_ = true;
      return;
    }
  }
  if (taken && script().script_recording != 0) write_block(kImportGroup, kImportEntry, file_name);
  undoable_ = true;
}

void Menu::exchange() {
  clear_rows();
  store::save_wrkbuf_tmp();
  const float kept = pick_distance();
  int status = 0;
  ask_file_action(2, status);
  pick_distance() = kept;
  // A failed exchange is rolled back at once. The buffer then equals the model, so there is
  // nothing left for UNDO.
  if (status != 0) {
    store::rest_wrkbuf_tmp();
    undoable_ = false;
  } else {
    undoable_ = true;
  }
}

void Menu::refine() {
  store::save_wrkbuf_tmp();
  model::show_message_gr(23, 1, -1, " ");
  const int kept = model::graphics_on();
  set_action("Refine Nd-Chains");
  int answer = 1;
  choice_dialog("Refine/Unrefine/Rotate/Count Node Chains, Cancel", 11, answer);
  undoable_ = true;
  // Answers outside 1..kAreaCount, Cancel among them, leave before a polygon is asked, with the
  // graphics state put back.
  if (answer > model::kAreaCount || answer < 1) {
    grf::view().graphics_on = kept;
    return;
  }
  model::show_message_gr(23, 1, 1, kEncircle);
  bool fresh = true;
  if (npoly_ > 0) {
    int again = kAnswerYes;
    model::message_n("Define new range for Nd-chains  ?( Yes/No )", 1, again);
    if (again == kAnswerNo) {
      fresh = false;
      for (int i = 1; i < npoly_; ++i)
        model::draw_line_col(px_[static_cast<std::size_t>(i - 1)], py_[static_cast<std::size_t>(i - 1)],
                             px_[static_cast<std::size_t>(i)], py_[static_cast<std::size_t>(i)], 1);
    }
  }
  if (fresh) npoly_ = enter_polygon(7);
  {
    float x = 0, y = 0, r = 0, phi = 0;
    int key = 0, status = 1;
    model::locate_rph(40, x, y, key, r, phi, status);
  }
  if (answer == model::kAreaRotateAsk) {
    // Both script flags are cleared before the question, so the rotation is recorded on a fresh
    // Yes and not because of an earlier item.
    script().script_recording = 0;
    script().script_export_on = 0;
    int yes = kAnswerYes;
    choice_dialog(" Write Script file ROTATE ? ( Yes ) ", kChoiceNoYes, yes);
    if (yes == kAnswerYes) {
      script().script_recording = 1;
      write_mess_at(24, 1, 1, " Writing Script file...");
    } else {
      write_mess_at(24, 3, -75, " ");
    }
  }
  int status = 0, count = 0;
  float angle = 0.0f;
  std::string message;
  const auto n = static_cast<std::size_t>(npoly_);
  // answer selects the operation. The call hands back the count for the counting item and the
  // angle for the rotation, and both are used below.
  model::refine_ndchn_area(npoly_, std::span<const float>(px_).first(n),
                           std::span<const float>(py_).first(n), status, angle, count, answer,
                           message);
  if (!message.empty() && status != 0) write_mess(message);
  if (answer == model::kAreaCount) {
    model::show_message_gr(23, 1, -1, " ");
    const std::string text = "Number of Nodes in Range: " + std::string(trimmed(model::print_zahl(static_cast<float>(count))));
    // The line is cut to 40 characters. The label takes 26 of them, which leaves 14 for the
    // number.
    model::show_message_gr(23, 1, 1, text.substr(0, std::min<std::size_t>(text.size(), 40)));
  }
  // The angle and the number of polygon points go into the two parameter cells of this group and
  // entry. They have to be there before write_block, which writes the script for the same group
  // and entry.
  if (answer == model::kAreaRotateAsk && script().script_recording != 0) {
    model::CadParamTable& t = *state().model.cad_params;
    const std::size_t cell = model::CadParamTable::cell(kImportGroup, kRotateEntry);
    t.value[0].at(cell) = angle;
    t.value[1].at(cell) = static_cast<float>(npoly_);
    t.param_line[0].at(cell) = FixedText<53>("Angle of rotation  [Degr]             m.rot_ndchn");
    t.param_line[1].at(cell) = FixedText<53>("Number of polxgon points < 6          m.numpolgpts");
    model::show_message_gr(23, 1, -1, " ");
    write_block(kImportGroup, kRotateEntry, "");  // the turn names no file
  }
  grf::view().graphics_on = kept;
}

void Menu::run() {
  // Must be taken before enter(), which already changes the saved marks and a backup word. QUIT
  // restores from it; on EXIT it is left unused.
  const store::StageEntryCopy entry;
  enter();
  for (;;) {
    state().grf.locator->draw_flag = 1;
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table_, kHighlightWidth, kHighlightAttr, choice_, term);
    // A choice outside the list falls back to the first item, the free line.
    if (choice_ < 1 || choice_ > kItemCount) choice_ = kNdDefFl;
    switch (choice_) {
      case kNdDefFr:
        define_free_points(settings_);
        undoable_ = true;
        break;
      case kNdDelSq: delete_single(); break;
      case kNdDelNc: delete_group(); break;
      case kNdUndo: undo(); break;
      case kNdSelAa:
        // Selecting an area changes no chains and saves no buffer, so UNDO is switched off until
        // another item has made a change.
        undoable_ = false;
        if (select_geometry_area(settings_)) choice_ = kNdDefNc;
        break;
      case kNdDefNc:
        // The two area items lead to each other: a successful selection moves the cursor to
        // DEF_NC, and DEF_NC without an area moves it back to SEL_AA.
        if (define_on_geometry(settings_)) undoable_ = true;
        else choice_ = kNdSelAa;
        break;
      case kNdDefaut: automatic(); break;
      case kNdDefnut: templates(); break;
      case kNdCad: cad_import(); break;
      case kNdExImp: exchange(); break;
      case kNdClear: refine(); break;
      case kNdDrwGe:
      case kNdDrwNc: {
        const int kept = model::graphics_on();
        if (choice_ == kNdDrwGe) {
          model::redraw_points();
        } else {
          model::redraw_pictures();
          model::draw_ndchn(0);
        }
        grf::view().graphics_on = kept;
        break;
      }
      case kNdQuit: {
        if (tpl().stator_rotor_present[0] != 0 && tpl().stator_rotor_present[1] != 0) {
          clear_template_words();
          model::redraw_pictures();
        }
        io::ModelFileState& files = *state().io.model_file;
        files.saved(io::WorkBuffer::Temporary) = 0;
        files.saved(io::WorkBuffer::TempModel) = 0;
        // This visit's changes go; what earlier stages left unsaved stays.
        entry.restore();
        set_action("");
        grf::view().graphics_on = graphics_;
        return;
      }
      case kNdExit: {
        model::NdchnMenuDefaults& d = model::ndchn_state().menu_defaults;
        // Frequency and permeability reach the defaults on EXIT alone; QUIT drops them with the
        // Menu object. The node count and the conductivity are stored by define_free_line itself.
        d.frequency = settings_.frequency;
        d.mu_r = settings_.mu_r;
        io::ModelFileState& files = *state().io.model_file;
        files.saved(io::WorkBuffer::Temporary) = 0;
        files.saved(io::WorkBuffer::TempModel) = 0;
        // Runs before the two saves, so that anything it updates in the model is part of what is
        // written.
        model::min_node_distance();
        store::save_wrkbuf();
        store::save_par();
        set_action("");
        grf::view().graphics_on = graphics_;
        return;
      }
      default:
        define_free_line(settings_);
        undoable_ = true;
        break;
    }
    // Reached after all items but QUIT and EXIT. The chains may have changed and dialogs may have
    // drawn over the mask, so both displays are renewed before the next choice.
    model::show_mesh_size(0);
    msk::open_mask(kMask, 0);
  }
}

}  // namespace ndchn_menu_detail

void fem_ndchn(int& group, int& entry) { ndchn_menu_detail::Menu(group, entry).run(); }

void fem_ndchn() {
  // The stored group and entry are passed by reference, so the template position is remembered
  // from one call to the next.
  model::NdchnMenuDefaults& d = model::ndchn_state().menu_defaults;
  fem_ndchn(d.group, d.entry);
}

}  // namespace quelm::ui
