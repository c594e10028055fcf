/*
 * Runs the winding menu: a loop shows the mask, reads an item and calls its handler until QUIT or
 * EXIT. The handlers let the user pick windings or coil sides on the drawing, edit attributes in
 * the mask fields and store them in the winding and subregion records. Turns are held either once
 * per winding or separately per coil side, and many branches follow from that choice. The values
 * last used stay in the menu object and are offered by the next definition. Defining and deleting
 * first save a copy of the work buffer, which UNDO and QUIT restore.
 */
#include "ui/windings/branch_menu.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_open_check.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_attr_table.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/loss_data.h"
#include "model/mesh/element_geometry.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/wdg_region_pick.h"
#include "model/windings/winding_data.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/pick_entity.h"
#include "ui/select_colour.h"
#include "ui/stagemenus/menu_undo.h"
#include "ui/windings/coil_side_polarity.h"
#include "ui/windings/windings_menu.h"

namespace quelm::ui {

// Steps through the colours 1 to 15 but leaves out 4: 3 gives 5, 14 gives 15, and 15 starts again
// at 1.
int next_winding_colour(int colour) {
  if (colour > 14) return 1;
  const int next = colour + 1;
  return next == 4 ? 5 : next;
}

// Current per mm² of conductor. The area is turned into mm² and divided by the turns, and also by
// the coil sides when `area_m2` covers the whole winding. For 0.0004 m², 10 turns and 2 sides one
// conductor has 400 / 10 / 2 = 20 mm²; 100 A give 5 A/mm², or 12.5 with a fill factor of 0.4. In
// the individual case the area must be that of one coil side, and `coil_sides` is ignored.
float winding_current_density(float current, float area_m2, float turns, int coil_sides,
                              bool individual, float fill_factor) {
  float m = 0.0f;
  if (individual) {
    if (turns <= 0.0f) return 0.0f;
    m = area_m2 * 1e6f / turns;
  } else {
    // Less than one turn counts as one, so a stored 0 does not divide by zero. No coil sides give
    // an area of 0 and hence a density of 0.
    const float n = turns < 1.0f ? 1.0f : turns;
    m = coil_sides > 0 ? area_m2 * 1e6f / n / static_cast<float>(coil_sides) : 0.0f;
  }
  // A vanishing conductor area, such as that of an empty coil side list, answers 0 instead of a
  // huge or infinite density.
  if (m <= 1e-6f) return 0.0f;
  // A fill factor that was never set counts as a full slot.
  const float f = fill_factor > 0.0f ? fill_factor : 1.0f;
  return current / m / f;
}

namespace branch_menu_detail {

// Each name takes six characters, padded with blanks. The position is the item number and must
// match `Item`: the seventh name, DRWSBR, is kDrawSubregions. A new item needs a change here, in
// kItemCount, in the enum and in the switch of run().
constexpr std::string_view kItems =
    "DEFBR DELBR CHANGEUNDO  DELALLCLEAR DRWSBRDRWWINDRWDIRWEDIR DISPL INPPARQUIT  EXIT  ";
constexpr int kItemCount = 14;
enum Item {
  kDefine = 1, kDelete, kFunctions, kUndo, kDeleteAll, kClear, kDrawSubregions, kDrawWindings,
  kDrawPolarity, kPolarity, kDisplay, kAttributes, kQuit, kSave
};
constexpr int kHighlightWidth = 20;
constexpr int kHighlightAttr = 5;
constexpr int kPromptRow = 23, kHintRow = 24;
constexpr int kPromptAttr = 5, kHintAttr = 8;
constexpr int kLocPick = -6;
constexpr int kLocPrepare = -100;
constexpr int kLocEnd = 4;
constexpr int kPickTries = 5;
constexpr int kWhite = 7;
constexpr int kHistorySlot = 3;
constexpr std::size_t kNameBuffer = 17;
constexpr int kChoiceWidth = 17;
// Four texts of kChoiceWidth (17) characters each; the padding keeps every text at its place, so a
// reworded one must keep its length.
constexpr std::string_view kKinds =
    " WIRES & CURRENT  WIRES & FLUX     BAR & CURRENT    BAR & FLUX      ";
constexpr const char* kNoWindings = " This model has no windings ";

// The first region of an individual definition takes the count already asked for in define().
// pick_regions() then moves on to kIndividualRunning, where a count is asked for before each
// further region.
enum TurnsState { kSameTurns = 1, kIndividualChosen = 2, kIndividualRunning = 3 };

void prompt(std::string_view text) { write_mess_at(kPromptRow, 1, kPromptAttr, text); }
void clear_row(int row) { write_mess_at(row, 1, -80, " "); }
void graphics_message(std::string_view text) { model::show_message_gr(kPromptRow, 1, kPromptAttr, text); }
void clear_graphics_message() { model::show_message_gr(kPromptRow, 1, -80, ""); }
// Shows a message box; the answer is dropped, as there is nothing to choose.
void box(std::string_view text) {
  int answer = 1;
  model::message_n(text, 4, answer);
}

// Kinds whose turn count the user enters. The bar kinds have a fixed single turn instead.
bool wires(int kind) {
  return kind == model::kWdgWiresCurrent || kind == model::kWdgWiresFlux ||
         kind == model::kWdgWiresVoltage;
}
bool current_fed(int kind) { return kind == model::kWdgWiresCurrent || kind == model::kWdgBarCurrent; }
bool flux_or_voltage(int kind) { return kind == model::kWdgWiresFlux || kind == model::kWdgWiresVoltage; }
bool rz() { return control().coord_system == kCoordRz; }


// The field editors: shown highlighted, edited, shown as done.
void edit_text(const char* field, std::string& text) {
  int term = 0, status = 0;
  msk::mskchar(field, msk::kEditShow, text, 4, term, status);
  msk::mskchar(field, msk::kEditInput, text, 4, term, status);
  msk::mskchar(field, msk::kEditShow, text, 0, term, status);
}
void edit_real(const char* field, float& value) {
  int term = 0, status = 0;
  msk::mskreal(field, msk::kEditShow, value, 4, term, status);
  msk::mskreal(field, msk::kEditInput, value, 4, term, status);
  msk::mskreal(field, msk::kEditShow, value, 0, term, status);
}
void edit_int(const char* field, int& value) {
  int term = 0, status = 0;
  msk::mskint(field, msk::kEditShow, value, 4, term, status);
  msk::mskint(field, msk::kEditInput, value, 4, term, status);
  msk::mskint(field, msk::kEditShow, value, 0, term, status);
}
void edit_kind(const char* field, int& kind) {
  int term = 0, status = 0;
  msk::mskchoice(field, msk::kEditShow, kKinds, kChoiceWidth, 4, kind, term, status);
  msk::mskchoice(field, msk::kEditInput, kKinds, kChoiceWidth, 4, kind, term, status);
  msk::mskchoice(field, msk::kEditShow, kKinds, kChoiceWidth, 0, kind, term, status);
}
void show_real(const char* field, float value) {
  int term = 0, status = 0;
  msk::mskreal(field, msk::kEditShow, value, 0, term, status);
}
void show_int(const char* field, int value) {
  int term = 0, status = 0;
  msk::mskint(field, msk::kEditShow, value, 0, term, status);
}
void show_text(const char* field, const std::string& text) {
  int term = 0, status = 0;
  std::string t = text;
  msk::mskchar(field, msk::kEditShow, t, 0, term, status);
}
void show_kind(const char* field, int kind) {
  int term = 0, status = 0;
  msk::mskchoice(field, msk::kEditShow, kKinds, kChoiceWidth, 0, kind, term, status);
}

// Voltage and flux are entered in total in RZ coordinates and per unit of z otherwise, which is
// why the unit in the text changes. `with_peak` affects the flux texts only.
const char* flux_prompt(int kind, bool with_peak) {
  if (kind == model::kWdgWiresVoltage)
    return rz() ? " Input total voltage [V] (Peak) of winding:"
                : " Input total voltage [V/z] (Peak) of winding:";
  if (with_peak)
    return rz() ? " Input total flux [Vs] (Peak) of winding:"
                : " Input total flux [Vs/z] (Peak) of winding:";
  return rz() ? " Input total flux [Vs] of winding:" : " Input total flux [Vs/z] of winding:";
}
const char* inductance_prompt() {
  return rz() ? " Input external inductance [H] of winding:"
              : " Input external inductance [H/z] of winding:";
}

// May be 0 or negative when not set; winding_current_density() then calculates with 1.
float fill_factor() { return state().model.cu_loss->cufilfact[1]; }

// The element area of the listed coil sides, m^2.
float coil_side_area(const std::vector<std::int32_t>& subregions) {
  // Goes from subregion to superelements to elements and adds up the element areas. An empty list,
  // or regions without elements, give 0.
  float area = 0.0f;
  for (int sr : subregions) {
    std::vector<std::int32_t> ses;
    int s = sr;
    model::get_sr_se(model::kByKey, s, ses);
    for (int se : ses) {
      std::vector<std::int32_t> elements;
      int e = se;
      model::get_se_ele(model::kByKey, e, elements);
      area += model::calc_ele_area_sum(elements, 0);
    }
  }
  return area;
}

// The turn count kept with a single coil side, needed where the winding has individual turns.
int sr_turns(int sr) {
  model::SrFields f;
  int key = sr;
  model::read_sr(model::kByKey, key, f);
  return f.nturns;
}

// One visit to the menu. The members carry values from one item to the next: display() and
// change_one() leave the turns and current of the winding they showed, and define() offers these
// as its starting values.
class Menu {
 public:
  void run();

 private:
  // Filled by open() each time the mask is shown; the menu call and the clearing of the fields
  // need them.
  std::vector<int> fields_, items_;
  const char* mask_ = "MFCOIL";
  int key_ = 0, kind_ = 1, colour_ = 1;
  // 0 stands for turns given per coil side: define() stores turns mode 2 for it, and mode 1 for
  // other values.
  float turns_ = 1.0f;
  int iturns_ = 1;
  int turns_state_ = kSameTurns;
  float current_ = 0.0f, ext_ind_ = 0.0f, current_im_ = 0.0f, ext_res_ = 0.0f;
  std::string name_ = std::string(kNameBuffer, ' ');
  // Set by the handlers that save an undo copy, and cleared by undo(), which does nothing while it
  // is false.
  bool changed_ = false;
  WdgMenuArgs functions_;

  void open();
  // The state that undo() and QUIT go back to. It has to be taken before a handler's first change
  // to the model.
  void take_undo_copy() { store::save_wrkbuf_tmp(); }
  bool has_windings() const;
  void show_winding(const model::WdgData& d);
  void clear_winding_fields();
  void table(int key, const model::WdgData& d, float density);
  void record_history();

  void define();
  // The region loop of a definition, until the full stop.
  void pick_regions(model::WdgPickArgs& args);
  void erase();
  void functions();
  void undo();
  void erase_all();
  void polarity();
  void display();
  void attributes();
  void change_one(int key);
};

void Menu::open() {
  msk::open_mask(mask_, 0);
  msk::mskmenu_display(kBranchFieldCount, kBranchFields, fields_);
  msk::mskmenu_display(kItemCount, kItems, items_);
}

// Besides answering, it tells the user when there is nothing to work on, so callers just return.
bool Menu::has_windings() const {
  if (model::get_numwb() > 0) return true;
  write_mess(kNoWindings);
  return false;
}

void Menu::show_winding(const model::WdgData& d) {
  model::WdgData v = d;
  show_text("BRNAME", blank_pad(v.mask_text(model::kMaskWdgName), kNameBuffer));
  show_kind("DCCTYP", v.mask_int(model::kMaskWdgKind));
  show_real("GCUR_R", v.mask_real(model::kMaskValue1));
  show_real("OUT_X", v.mask_real(model::kMaskExtInd));
  int colour = v.colour;
  select_colour(kColourShow, colour);
}

// Used after a failed pick, so that the mask does not go on showing the data of a winding that is
// not selected.
void Menu::clear_winding_fields() {
  int status = 0;
  msk::mskclear(kBranchFieldCount, kBranchFields, fields_, 0, status);
  show_kind("CONTYP", kind_);
  select_colour(kColourShow, colour_);
}

// Shows the attributes in the table beside the drawing. The density is worked out by display();
// the number of coil sides is the length of the winding's subregion list.
void Menu::table(int key, const model::WdgData& d, float density) {
  model::WdgData v = d;
  model::WdgTableRow row;
  row.key = key;
  row.name = v.mask_text(model::kMaskWdgName);
  row.kind = v.mask_int(model::kMaskWdgKind);
  row.turns = v.mask_real(model::kMaskTurns);
  row.value_re = v.mask_real(model::kMaskValue1);
  row.value_im = v.mask_real(model::kMaskValue2);
  row.ext_inductance = v.mask_real(model::kMaskExtInd);
  row.current_density = density;
  row.coil_sides = static_cast<int>(v.sr_list.size());
  row.rz = rz();
  model::show_wdg_table(1, row);
}

// Makes slot 3 the current part and keeps the last turns and current there, in values 4 and 5.
// display() and attributes() call it when they finish.
void Menu::record_history() {
  control().model_part_idx = kHistorySlot;
  model::CadParamHistory::Slot& h = state().model.cad_history->slot(kHistorySlot);
  h.values[4] = turns_;
  h.values[5] = current_;
}

// All attributes are asked for first; pick_regions() then builds the winding region by region, and
// only afterwards are the attributes stored under the key it returned. When no region was taken
// the key is not positive and nothing is stored.
void Menu::define() {
  take_undo_copy();
  write_mess_at(kHintRow, 1, kHintAttr, " UNDO during selection with <0> !!!");
  int answer = 1;
  choice_dialog(" Define W-Elements with individual number of wires or turns ?", kChoiceNoYes,
                answer);
  // Answer 2 is Yes in these dialogs; the default of 1 keeps one turn count for the whole winding.
  turns_state_ = answer == 2 ? kIndividualChosen : kSameTurns;
  select_colour(kColourShow, colour_);
  prompt(" Input name of winding with <keyboard>:");
  edit_text("BRNAME", name_);
  prompt(" Input exciting conditions:");
  edit_kind("DCCTYP", kind_);

  prompt(" Input number of wires or turns:");
  if (wires(kind_)) {
    if (turns_state_ == kSameTurns) {
      // An individual definition leaves `turns_` at 0. The last whole count is then offered
      // instead: 12 becomes 12.0.
      if (turns_ == 0.0f && iturns_ != 0) turns_ = static_cast<float>(iturns_);
      edit_real("NTURNS", turns_);
      // The fraction is cut off: 12.5 turns are kept as 12.5 for the winding but as 12 for its
      // coil sides.
      iturns_ = static_cast<int>(turns_);
    } else {
      // The opposite case: after a bar winding `iturns_` is 0 and `turns_` is 1, so 1 is offered.
      if (turns_ != 0.0f && iturns_ == 0) iturns_ = static_cast<int>(turns_);
      edit_int("ITURNS", iturns_);
      turns_ = 0.0f;
    }
  } else {
    // A bar is a single conductor, so the count is shown but not edited.
    turns_ = 1.0f;
    iturns_ = 0;
    show_real("NTURNS", turns_);
  }

  if (current_fed(kind_)) {
    prompt(" Input exciting current [A] (Peak) in one turn:");
  } else if (flux_or_voltage(kind_)) {
    prompt(flux_prompt(kind_, true));
  }
  edit_real("GCUR_R", current_);
  // Only one value is asked for; the second one of the record is stored as 0.
  current_im_ = 0.0f;
  if (flux_or_voltage(kind_)) {
    prompt(inductance_prompt());
    edit_real("OUT_X", ext_ind_);
  }

  // Advanced before the choice, so each new winding is offered another colour than the last. The
  // first definition of a visit starts from 1 and offers 2.
  colour_ = next_winding_colour(colour_);
  select_colour(kColourChoose, colour_);
  set_action("Define Winding");
  graphics_message("Select region with cursor or terminate with <.>");

  model::WdgPickArgs args;
  args.colour = colour_;
  args.name = name_;
  pick_regions(args);
  clear_graphics_message();
  key_ = args.winding;
  // Without a picked region there is no winding to give directions or attributes to.
  if (key_ > 0) {
    def_wdg_polarity_all(key_);
    model::WdgData d;
    model::manage_wdg_data(0, key_, d);
    d.mask_int(model::kMaskWdgKey) = key_;
    d.mask_int(model::kMaskWdgKind) = kind_;
    d.mask_text(model::kMaskWdgName) = name_;
    d.mask_real(model::kMaskValue1) = current_;
    d.mask_real(model::kMaskValue2) = current_im_;
    d.mask_real(model::kMaskExtInd) = ext_ind_;
    d.mask_real(model::kMaskExtRes) = ext_res_;
    d.mask_real(model::kMaskTurns) = turns_;
    // display() and change_one() rely on this mode to decide whether the turns are read from the
    // winding or from its coil sides.
    d.turns_mode = turns_ == 0.0f ? 2 : 1;
    d.colour = colour_;
    model::manage_wdg_data(2, key_, d);
  }
  show_int("BRKEY", key_);
  clear_row(kHintRow);
  changed_ = true;
}

// Runs until locate_point() returns false. `args` lives through the whole loop, so
// pick_wdg_region() can add each region to the winding begun by the first one, and the key of that
// winding is left in it for define().
void Menu::pick_regions(model::WdgPickArgs& args) {
  float x = 0.0f, y = 0.0f;
  int key = 0;
  while (locate_point(kLocPick, x, y, key)) {
    if (wires(kind_) && turns_state_ == kIndividualRunning) {
      edit_int("ITURNS", iturns_);
      turns_ = 0.0f;
    }
    // The undo key takes a region back, so the place of the cursor does not matter and no mesh is
    // needed there.
    if (key != model::kLocUndo) {
      int element = 0, status = 1;
      model::find_ele_at_xy(x, y, element, status);
      if (status != 0) {
        // Answered and picked again: a winding is never left without its kind, current and
        // directions.
        graphics_message(" Area selected has no mesh");
        continue;
      }
    }
    // Set again for each pick, because the count may have been edited since the last region.
    args.sr_turns = iturns_;
    args.wb_turns = turns_;
    model::pick_wdg_region(x, y, key, args);
    // From here on the next region asks for its own count; `turns_` stays 0 so that define()
    // stores the individual mode.
    if (turns_state_ != kSameTurns) {
      turns_state_ = kIndividualRunning;
      turns_ = 0.0f;
    }
    if (args.winding > 0)
      graphics_message("Select next region or terminate with <.>, correct with <0>");
  }
}

// Deletes the winding under each picked point until <.>. The copy is taken once before the loop,
// so one UNDO brings back everything deleted in this visit.
void Menu::erase() {
  if (!has_windings()) return;
  take_undo_copy();
  set_action("Delete Winding");
  float x = 0.0f, y = 0.0f;
  int key = 0;
  for (;;) {
    prompt(" Select windings-coil, terminate with <.>:");
    if (!locate_point(kLocPick, x, y, key)) break;
    int wb = 0, status = 1;
    model::find_wb_at_xy(x, y, wb, status);
    // A miss shows 0, so the key of the winding picked before does not stay on the mask.
    show_int("BRKEY", status == 0 ? wb : 0);
    if (status == 0) {
      model::del_coil_sides(wb);
    } else {
      box(" Winding has been not selected! Try again:");
    }
  }
  clear_row(kPromptRow);
  changed_ = true;
}

void Menu::functions() {
  take_undo_copy();
  set_action("Change Winding");
  // Counted anew on each call, since windings may have been defined or deleted in between.
  functions_.num_windings = model::get_numwb();
  wdg_functions_menu(functions_);
  model::CoilRefPoints& p = state().model.windings->coil_ref_points;
  // The current reference points are zeroed after the submenu; the first ones, saved by run(), are
  // kept.
  p.x.fill(0.0f);
  p.y.fill(0.0f);
  changed_ = true;
}

// Goes back one step. The flag is cleared, so a second UNDO has no effect until another change has
// been made.
void Menu::undo() {
  if (!changed_) return;
  store::rest_wrkbuf_tmp();
  changed_ = false;
}

// Removes all windings, then redraws the pictures and the outline so that the fills disappear.
// Both sets of reference points are zeroed, and the colour starts again at 1.
void Menu::erase_all() {
  take_undo_copy();
  model::lua_del_all_coils();
  model::redraw_pictures();
  model::draw_contour(0);
  model::CoilRefPoints& p = state().model.windings->coil_ref_points;
  p.x.fill(0.0f);
  p.y.fill(0.0f);
  p.x_first.fill(0.0f);
  p.y_first.fill(0.0f);
  colour_ = 1;
  changed_ = true;
}

// Yes turns a whole winding, and a failed pick ends the item. No turns a single coil side, and
// there the picking is repeated until a side that belongs to a winding is hit or <.> is given.
void Menu::polarity() {
  if (!has_windings()) return;
  int answer = 2;
  choice_dialog(" Change direction in winding ( Yes ) or in coil-side ? ( No )", kChoiceNoYes,
                answer);
  float x = 0.0f, y = 0.0f;
  int status = 1, code = 0;
  if (answer == 2) {
    set_action("Change WD pol");
    prompt(" Select windings-coil with <locator> :");
    int wb = 0;
    pick_entity_xy(kPickWinding, 0, kPickTries, wb, x, y, status, code);
    clear_row(kPromptRow);
    if (status == 0 && code != model::kKeyEndPicking) {
      model::WdgData d;
      model::manage_wdg_data(1, wb, d);
      show_winding(d);
      change_wdg_polarity(wb);
    } else {
      clear_winding_fields();
    }
    return;
  }
  set_action("Change Coilsid pol");
  prompt(" Select coil side with <locator> :");
  for (;;) {
    int sr = 0;
    pick_entity_xy(kPickSubregion, 0, kPickTries, sr, x, y, status, code);
    if (code == model::kKeyEndPicking) break;
    if (status != 0) continue;
    model::SrFields f;
    int key = sr;
    model::read_sr(model::kByKey, key, f);
    // The winding key in a subregion can be negative; its absolute value is the key, so -3 and 3
    // both mean winding 3. 0 means that the region belongs to no winding.
    const int wb = f.wbkey < 0 ? -f.wbkey : f.wbkey;
    if (wb == 0) {
      box(" This coil side does not belong to a winding ! Try again:");
      continue;
    }
    // White marks the chosen side before its direction is changed.
    model::draw_sr_fill(sr, kWhite);
    model::WdgData d;
    model::manage_wdg_data(1, wb, d);
    show_winding(d);
    change_coil_side_polarity(wb, sr);
    break;
  }
  clear_row(kPromptRow);
}

// Shows one picked winding after another until <.>. The model is not changed, but `turns_`,
// `iturns_` and `current_` take the values shown and so become the starting values of the next
// definition.
void Menu::display() {
  if (!has_windings()) return;
  clear_row(kPromptRow);
  set_action("Display WD attr");
  for (;;) {
    prompt("Select windings-coil, terminate with <.>:");
    int wb = 0, status = 1, code = 0;
    float x = 0.0f, y = 0.0f;
    pick_entity_xy(kPickWinding, 0, kPickTries, wb, x, y, status, code);
    if (code == model::kKeyEndPicking) {
      model::show_wdg_table(0, {});
      break;
    }
    // After a miss the colour field returns to the menu's own colour, and the user picks again.
    if (status != 0) {
      select_colour(kColourShow, colour_);
      continue;
    }
    model::WdgData d;
    model::manage_wdg_data(1, wb, d);
    const bool individual = d.turns_mode == 2;
    std::vector<std::int32_t> areas = d.sr_list;
    float turns = d.mask_real(model::kMaskTurns);
    if (!individual) {
      model::draw_wdg_fill(wb, kWhite);
      model::draw_wdg_direction(wb);
      show_int("BRKEY", wb);
      show_real("NTURNS", turns);
    } else {
      // Turns differ from side to side here, so the display is for the coil side under the cursor:
      // its own count, and its own area alone for the density.
      write_mess_at(kHintRow, 1, kHintAttr, " Winding with individal number of wires or turns ");
      int sr = 0, found = 1;
      model::find_upkeys_at_xy(x, y, sr, found);
      if (found != 0) break;
      iturns_ = sr_turns(sr);
      show_int("ITURNS", iturns_);
      turns = static_cast<float>(iturns_);
      model::draw_sr_fill(sr, kWhite);
      model::draw_wdg_direction(wb);
      areas = {sr};
    }
    turns_ = turns;
    const int kind = d.mask_int(model::kMaskWdgKind);
    show_text("BRNAME", blank_pad(d.mask_text(model::kMaskWdgName), kNameBuffer));
    show_int("BRKEY", wb);
    show_kind("DCCTYP", kind);
    float density = 0.0f;
    // A density makes sense only where the current is given; for the other kinds the table
    // receives 0.
    if (current_fed(kind)) {
      density = winding_current_density(d.mask_real(model::kMaskValue1), coil_side_area(areas),
                                        turns, static_cast<int>(d.sr_list.size()), individual,
                                        fill_factor());
    }
    current_ = d.mask_real(model::kMaskValue1);
    show_real("GCUR_R", current_);
    show_real("OUT_X", d.mask_real(model::kMaskExtInd));
    int colour = d.colour;
    select_colour(kColourShow, colour);
    table(wb, d, density);
  }
  clear_row(kHintRow);
  record_history();
}

// Shows the stored attributes, lets the user edit them in place and writes the record back at the
// end. Whether the turns are individual is read from the record and cannot be changed here. The
// name is padded to the field's buffer length before editing.
void Menu::change_one(int wb) {
  model::draw_wdg_fill(wb, kWhite);
  model::WdgData d;
  model::manage_wdg_data(1, wb, d);
  show_real("NTURNS", d.mask_real(model::kMaskTurns));
  show_int("BRKEY", wb);
  model::draw_wdg_direction(wb);
  std::string name = blank_pad(d.mask_text(model::kMaskWdgName), kNameBuffer);
  show_text("BRNAME", name);
  select_colour(kColourChoose, d.colour);
  int kind = d.mask_int(model::kMaskWdgKind);
  show_kind("DCCTYP", kind);
  prompt(" Input name of coil with <keyboard>:");
  edit_text("BRNAME", name);
  prompt(" Input exciting conditions:");
  edit_kind("DCCTYP", kind);
  const bool individual = d.turns_mode == 2;
  float turns = d.mask_real(model::kMaskTurns);
  if (!individual) {
    prompt(" Input number of turns:");
    if (wires(kind)) {
      edit_real("NTURNS", turns);
    } else {
      turns = 1.0f;
      show_real("NTURNS", turns);
    }
  }
  float value = d.mask_real(model::kMaskValue1);
  // Edited only for flux and voltage windings; for other kinds the stored value is written back
  // unchanged.
  float inductance = d.mask_real(model::kMaskExtInd);
  if (current_fed(kind)) {
    prompt(" Input exciting current [A] ");
  } else if (flux_or_voltage(kind)) {
    prompt(flux_prompt(kind, false));
  }
  edit_real("GCUR_R", value);
  if (flux_or_voltage(kind)) {
    prompt(inductance_prompt());
    edit_real("OUT_X", inductance);
  }
  if (individual && wires(kind)) {
    prompt(" Input number of turns or wires:");
    // 0 in the winding record, because the real counts are held by the coil sides edited below.
    turns = 0.0f;
    for (int sr : d.sr_list) {
      // Painting the side in the winding's colour shows the user which one the next count belongs
      // to.
      model::draw_sr_fill(sr, d.colour);
      model::SrFields f;
      int key = sr;
      model::read_sr(model::kByKey, key, f);
      int n = f.nturns;
      edit_int("ITURNS", n);
      f.nturns = n;
      key = sr;
      model::set_sbrptr(model::kByKey, key);
      // The count goes straight into the subregion's record, where display() finds it through
      // sr_turns().
      model::rewr_sr(sr, f);
    }
  }
  d.mask_text(model::kMaskWdgName) = name;
  d.mask_int(model::kMaskWdgKind) = kind;
  d.mask_real(model::kMaskTurns) = turns;
  d.mask_real(model::kMaskValue1) = value;
  d.mask_real(model::kMaskExtInd) = inductance;
  model::manage_wdg_data(-2, wb, d);
  // Handed on to record_history() and to the next definition. With several windings, those of the
  // last one remain.
  turns_ = turns;
  current_ = value;
}

// The windings to edit are listed first, either the picked one or all of them, and change_one()
// then takes them in turn.
void Menu::attributes() {
  if (!has_windings()) return;
  clear_row(kPromptRow);
  set_action("Change WD attr");
  int answer = 1;
  choice_dialog(" Select with Pointer (Yes) or automatic (No)", kChoiceNoYes, answer);
  std::vector<int> list;
  if (answer == 2) {
    prompt("Select windings-coil:");
    int wb = 0, status = 1, code = 0;
    float x = 0.0f, y = 0.0f;
    pick_entity_xy(kPickWinding, 0, kPickTries, wb, x, y, status, code);
    // A missed or ended pick still records the history, with the values of the last winding
    // handled.
    if (status != 0 || code == model::kKeyEndPicking) {
      clear_winding_fields();
      record_history();
      return;
    }
    list.push_back(wb);
  } else {
    const model::ModelDb& db = model::db();
    // Keys need not be consecutive: with a top key of 5 and key 2 free, the list is 1, 3, 4, 5.
    for (int wb = 1; wb <= db.wb_table.hwm; ++wb)
      if (db.wb_table.in_use(wb)) list.push_back(wb);
  }
  for (int wb : list) change_one(wb);
  clear_row(kPromptRow);
  record_history();
}

// The closing check comes before anything is changed, so a stop there can simply return. After it,
// the loop ends only through QUIT or EXIT, which is where the locator is ended and the field
// frequency put back.
void Menu::run() {
  int stop = 0;
  model::check_nc_closed(stop);
  if (stop != 0) return;
  model::CoilRefPoints& p = state().model.windings->coil_ref_points;
  // Keeps the reference points found on entry, so that later changes to the current ones do not
  // lose them.
  p.x_first = p.x;
  p.y_first = p.y;
  const float field_freq = control().field_freq;
  control().field_freq = 0.0f;
  GraphicsOnScope graphics;
  const int problem = control().problem_type;
  // Magnetostatic and transient problems use the plain mask, the other problem types the AC one.
  mask_ = problem != kProblemMagnetostatic && problem != kProblemTransient ? "MFCOILAC" : "MFCOIL";
  clear_row(kPromptRow);
  clear_row(kHintRow);
  functions_.field_index = 3;
  int item = kDefine;
  bool first = true;
  for (;;) {
    open();
    // Taken on the first pass, so QUIT has a state to restore even when no item was used.
    if (first) take_undo_copy();
    first = false;
    {
      float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
      int key = 0, status = 1;
      model::locate_rph(kLocPrepare, x, y, key, r, phi, status);
    }
    int term = 0;
    msk::mskmenu(kItemCount, kItems, items_, kHighlightWidth, kHighlightAttr, item, term);
    // A number outside the menu is treated as the first item, which the switch handles in its
    // default branch.
    if (item < 1 || item > kItemCount) item = kDefine;
    switch (item) {
      case kDelete: erase(); break;
      case kFunctions: functions(); break;
      case kUndo: undo(); break;
      case kDeleteAll: erase_all(); break;
      case kClear: model::redraw_pictures(); break;
      case kDrawSubregions: model::draw_all_sr(); break;
      case kDrawWindings:
      case kDrawPolarity:
        model::redraw_pictures();
        model::draw_windings(item == kDrawWindings ? 2 : 1);
        model::draw_contour(0);
        break;
      case kPolarity: polarity(); break;
      case kDisplay: display(); break;
      case kAttributes: attributes(); break;
      case kQuit:
      case kSave: {
        // QUIT puts the saved copy back, while EXIT writes the work buffer and the parameters.
        // Both then share the same way out.
        if (item == kQuit) {
          store::rest_wrkbuf_tmp();
        } else {
          store::save_wrkbuf();
          store::save_par();
        }
        float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
        int key = 0, status = 1;
        model::locate_rph(kLocEnd, x, y, key, r, phi, status);
        set_action("");
        control().field_freq = field_freq;
        return;
      }
      default: define(); break;
    }
  }
}

}  // namespace branch_menu_detail

// Each call starts with a new menu object, so the starting values and the undo flag do not outlast
// one visit.
void fem_branch() { branch_menu_detail::Menu().run(); }

}  // namespace quelm::ui
