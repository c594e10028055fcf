/*
 * Runs the node menu as a loop in which fem_node reads an item and hands it to one of the four
 * actions of Visit. Each action picks with the locator, searches the node near the point and
 * repeats until the user ends the picking. Display and Change load the node into the shared record
 * through xchg_nod_mask, and Change stores it by the same call; Move and Delete pass the node key
 * straight to the node services. A copy taken on entry lets QUIT drop the visit's changes.
 */
#include "ui/stagemenus/node_menu.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/number_format.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/node_mask_data.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace node_menu_detail {

constexpr const char* kMask = "MFNODE";
constexpr std::string_view kItems = "DISPLACHANGEMOVE  DELETEQUIT  RETURN";
constexpr int kItemCount = 6;
// The values count the six-character names of kItems from 1, so kSave is the sixth, RETURN; a new
// or moved item has to change both.
enum Item { kDisplay = 1, kChange, kMove, kDelete, kQuit, kSave };
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;
constexpr std::string_view kFields = "NODKEYCOORD1COORD2CONSTRPERNODVP_RE VP_IM ";
constexpr int kFieldCount = 7;
constexpr int kChoiceWidth = 19;
constexpr std::string_view kKinds =
    "  No Constraint      Potential = 0      Potential const      Negativ period   "
    "  Positiv period   ";
constexpr int kChoicePotConst = 3;
constexpr int kChoicePeriodic = 4;
// Serves twice: as the last periodic kind (4 and 5 take a partner) and as the end of the list in
// kKinds. Kinds 6 to 9, which node_info_cells can name, have no entry there.
constexpr int kPeriodicChoices = 5;
// Locator modes: snapped and marked, raw, snapped to node-chain points, raw for the new place.
constexpr int kLocDisplay = -5;
constexpr int kLocChange = 6;
constexpr int kLocSnap = 5;
constexpr int kLocRaw = 8;
constexpr float kDisplayTolerance = 10.0f;
constexpr float kPickTolerance = 1.0f;
constexpr int kPromptRow = 23;
constexpr std::size_t kActionLength = 60;
constexpr int kMarkColour = 1;
constexpr int kMarkSymbol = 3;
constexpr float kDegPerRad = 57.29577951308232f;

constexpr const char* kNotSelectedDisplay = " Node has not been selected! Try again: ";
constexpr const char* kNotSelected = " Node has been not selected! Try again: ";

void prompt(std::string_view text, int attr) { write_mess_at(kPromptRow, 1, attr, text); }
void clear_prompt() { write_mess_at(kPromptRow, 1, -80, " "); }


void not_selected(const char* text) { model::message_ok(blank_pad(text, kActionLength)); }

// State shared by the actions of one visit. The record and the four integers after it go into both
// the fetch and the store of xchg_nod_mask, so a store belongs to the node fetched last.
struct Visit {
  int problem_type = 0;
  NodeMaskRecord rec;
  int word = 0, cosys = 0, old_marker = 0, old_partner = 0;
  std::vector<int> table, field_table;

  // Called when a pick gave no node, so that the data of the previous one do not stay on show.
  void clear_fields() {
    int status = 0;
    msk::mskmenu_display(kFieldCount, kFields, field_table);
    msk::mskclear(kFieldCount, kFields, field_table, 0, status);
  }
  void show_fields() {
    int term = 0, status = 0;
    msk::mskint("NODKEY", msk::kEditShow, rec.key, 1, term, status);
    msk::mskreal("COORD1", msk::kEditShow, rec.coord1, 1, term, status);
    msk::mskreal("COORD2", msk::kEditShow, rec.coord2, 1, term, status);
    msk::mskchoice("CONSTR", msk::kEditShow, kKinds, kChoiceWidth, 1, rec.choice, term, status);
    msk::mskint("PERNOD", msk::kEditShow, rec.partner, 1, term, status);
    msk::mskreal("VP_RE", msk::kEditShow, rec.vp_re, 1, term, status);
    msk::mskreal("VP_IM", msk::kEditShow, rec.vp_im, 1, term, status);
    if (problem_type == kProblemMagnetostatic) blank_im();
  }
  void blank_im() {
    int term = 0, status = 0;
    float none = 0;
    msk::mskreal("VP_IM", msk::kEditClear, none, 0, term, status);
  }
  // One pick of the locator in `mode`: false when the user ends the picking.
  static bool pick(int mode, float& x, float& y) {
    int key = 0, status = 1;
    float r = 0.0f, phi = 0.0f;
    model::locate_rph(mode, x, y, key, r, phi, status);
    return key != model::kKeyEndPicking;
  }
  bool fetch(int key) {
    rec.key = key;
    std::string message;
    return xchg_nod_mask(kNodeFetch, rec, word, cosys, old_marker, old_partner, message) == 0;
  }
  void edit_real(const char* name, float& value) {
    int term = 0, status = 0;
    msk::mskreal(name, msk::kEditInput, value, 4, term, status);
    msk::mskreal(name, msk::kEditShow, value, 1, term, status);
  }

  void display();
  void change();
  void move();
  void erase();
};

void Visit::display() {
  prompt(" Select node:", 5);
  set_action("Display ND Data");
  for (;;) {
    float x = 0, y = 0;
    if (!pick(kLocDisplay, x, y)) break;
    int node = 0, status = 1;
    model::find_nod_at_xy(x, y, kDisplayTolerance, node, status);
    if (status != 0 || !fetch(node)) {
      not_selected(kNotSelectedDisplay);
      clear_fields();
      continue;
    }
    show_node_info(rec.coord1, rec.coord2, rec.vp_re, rec.vp_im, rec.choice, 1, rec.key);
    // Done only after the info row is drawn, because the list of the mask ends at 5. A node of
    // kind 6 in a cartesian model reads x=0 y<>0 in the row and No Constraint in the mask; nothing
    // is stored here, so the node keeps its kind.
    if (rec.choice > kPeriodicChoices) rec.choice = 1;
    show_fields();
  }
  clear_prompt();
}

// Asks for the kind first because it decides what follows: 3 asks for the potential, 4 and 5 for a
// partner node, 1 and 2 for nothing more.
void Visit::change() {
  prompt(" Select node:", 5);
  set_action("Change ND Data");
  for (;;) {
    float x = 0, y = 0;
    if (!pick(kLocChange, x, y)) break;
    int node = 0, status = 1;
    model::find_nod_near(x, y, kPickTolerance, node, status);
    if (status != 0 || !fetch(node)) {
      clear_fields();
      continue;
    }
    show_fields();
    // Kept to tell a new choice from an untouched one. A node fetched with kind 7 and left at 7 is
    // not stored, with 2 chosen it is; one fetched with 3 and left at 3 is stored, since its
    // potential may have been edited.
    const int fetched = rec.choice;
    int term = 0;
    msk::mskchoice("CONSTR", msk::kEditInput, kKinds, kChoiceWidth, 5, rec.choice, term, status);
    msk::mskchoice("CONSTR", msk::kEditShow, kKinds, kChoiceWidth, 1, rec.choice, term, status);
    bool ended = false;
    if (rec.choice == kChoicePotConst) {
      edit_real("VP_RE", rec.vp_re);
      if (problem_type == kProblemMagnetodynamic) edit_real("VP_IM", rec.vp_im);
    } else if (rec.choice >= kChoicePeriodic && rec.choice <= kPeriodicChoices) {
      prompt(" Select periodicity node:", 5);
      float px = 0, py = 0;
      // Ending the picking here does not skip the store: the partner becomes 0, the service is
      // still called, and the loop is left afterwards.
      ended = !pick(kLocChange, px, py);
      int partner = 0, found = 1;
      if (!ended) model::find_nod_near(px, py, kPickTolerance, partner, found);
      rec.partner = found == 0 ? partner : 0;
      clear_prompt();
      msk::mskint("PERNOD", msk::kEditShow, rec.partner, 1, term, status);
    }
    // A periodic kind without a partner, or a partner that is the node itself, is refused
    // with its message and leaves the node as it was.
    std::string message;
    // A kind above the five of the list stays as it is until another alternative is chosen.
    if (rec.choice != fetched || fetched <= kPeriodicChoices)
      xchg_nod_mask(0, rec, word, cosys, old_marker, old_partner, message);
    if (ended) break;
    prompt(" Select node:", 5);
  }
  clear_prompt();
}

void Visit::move() {
  set_action("Move Node");
  for (;;) {
    prompt(" Select node:", 5);
    float x = 0, y = 0;
    const bool picked = pick(kLocSnap, x, y);
    int node = 0, status = 1;
    if (picked) model::find_nod_near(x, y, kPickTolerance, node, status);
    // Comes before the test for the end, so that the prompt row is empty when the loop is left.
    clear_prompt();
    if (!picked) break;
    if (status != 0) {
      not_selected(kNotSelected);
      continue;
    }
    model::draw_symbol(x, y, kMarkColour, kMarkSymbol);
    prompt(" Select new position:", 1);
    float nx = 0, ny = 0;
    const bool placed = pick(kLocRaw, nx, ny);
    clear_prompt();
    if (!placed) break;
    // Tested with the cartesian pick, before the conversion to polar. The test puts the old
    // coordinates back itself, so a refusal needs no undo here and the user goes on with another
    // node.
    if (const int element = element_turned_by_move(node, nx, ny); element != 0) {
      write_mess(" Node " + std::to_string(node) + " not moved: element " + std::to_string(element) +
                 " would be turned over !!");
      continue;
    }
    // The pick is cartesian; the node service takes radius and angle in a polar model.
    float a = nx, b = ny;
    if (control().coord_system == kCoordPolar) model::cart_to_pol(nx, ny, a, b);
    std::string message;
    move_nod_to(node, a, b, message);
  }
  msk::open_mask(kMask, 0);
  msk::mskmenu_display(kItemCount, kItems, table);
}

void Visit::erase() {
  set_action("Delete Node");
  for (;;) {
    prompt(" Select node:", 5);
    float x = 0, y = 0;
    if (!pick(kLocSnap, x, y)) break;
    int node = 0, status = 1;
    model::find_nod_near(x, y, kPickTolerance, node, status);
    if (status == 0) {
      std::string message;
      del_nod_erase(node, message);
    } else {
      not_selected(kNotSelected);
    }
    clear_prompt();
  }
  clear_prompt();
}

std::string cell(std::string_view text) { return blank_pad(text, model::kNumberTextLength); }

}  // namespace node_menu_detail

// Works from its arguments alone; show_node_info looks up the control state. The second
// coordinate's unit opens label5, so a thermal polar model gives "[degr];Temp set =" and a
// mechanical cartesian one "[mm];Fx =".
std::array<std::string, 12> node_info_cells(float coord1, float coord2, float value_re,
                                            float value_im, int choice, int key, int problem_type,
                                            int coord_system) {
  using namespace node_menu_detail;  // NOLINT(google-build-using-namespace)
  const bool polar = coord_system == kCoordPolar;
  const bool thermal = problem_type == kProblemThermal;
  const std::string lead = polar ? "[degr];" : "[mm];";
  std::string label5, label7, label9;
  if (problem_type == kProblemMechanical) {
    label5 = lead + (polar ? "Fr =" : "Fx =");
    label7 = polar ? "[N/mm];Fphi =" : "[N/mm];Fy =";
    label9 = "[N/mm];B-Cond:";
  } else if (thermal) {
    label5 = lead + "Temp set =";
    label7 = "[K];Temp =";
    label9 = "[K];B-Cond:";
  } else {
    label5 = lead + "V_re =";
    label7 = "[Vs/mm];V_im =";
    label9 = "[Vs/mm];B-Cond:";
  }
  std::string condition;
  switch (choice) {
    case 1: condition = "no cond"; break;
    case 2: condition = thermal ? "Temp = 0" : "VP = 0"; break;
    case 3: condition = thermal ? "Temp const" : "VP const"; break;
    case 4: condition = "neg. period"; break;
    case 5: condition = "pos. period"; break;
    case 6: condition = polar ? "r=0 phi<>0" : "x=0 y<>0"; break;
    case 7: condition = polar ? "phi=0 r<>0" : "y=0 x<>0"; break;
    case 8:
    case 9: condition = "Double pt"; break;
    default: break;
  }
  // The forces and the set temperature: the given value of a constrained node. The magnetic
  // problems show the node's potential, and its imaginary part where a time-harmonic solution
  // has one (the other problems keep their own data in that word).
  const bool magnetic = problem_type != kProblemMechanical && !thermal;
  // A thermal node of kind 1 gets dashes for the first value and a number for the second; a
  // magnetostatic node gets the reverse, and a time-harmonic one shows both.
  const bool first = magnetic || choice == kChoicePotConst;
  const bool second = !magnetic || problem_type == kProblemMagnetodynamic;
  return {cell(polar ? "R =" : "X ="),
          model::print_zahl(coord1),
          cell(polar ? "[mm];phi =" : "[mm];Y ="),
          model::print_zahl(coord2),
          cell(label5),
          first ? model::print_zahl(value_re) : cell("-----"),
          cell(label7),
          second ? model::print_zahl(value_im) : cell("-----"),
          cell(label9),
          cell(condition),
          cell("Nkey:"),
          model::print_zahl(static_cast<float>(key))};
}

// Closes the segment that is open before it touches the row, so a caller drawing into its own
// segment has to open that again afterwards.
void show_node_info(float coord1, float coord2, float value_re, float value_im, int choice,
                    int show, int key) {
  const ControlState& c = control();
  const std::array<std::string, 12> cells =
      node_info_cells(coord1, coord2, value_re, value_im, choice, key, field_problem_type(c),
                      c.coord_system);
  const std::array<int, 12> colours = {1, 8, 1, 8, 1, 8, 1, 8, 1, 8, 1, 8};
  grf::g_close_segment();
  if (show > 0) {
    model::text_table(cells, 12, 7, colours, 1);
    grf::g_flush();
  } else {
    model::text_table(cells, 12, 7, colours, 0);
  }
  grf::scratch_segment(1);
}

// Tries the move on the stored node: takes the signed areas of its elements, rewrites the node at
// the new place, takes the areas again and writes the old fields back. A changed sign means a
// turned element, an area of exactly 0 a flat one: going from 2 to -0.5 is reported, from -2 to
// -0.5 is not.
int element_turned_by_move(int node, float x, float y) {
  int key = node;
  std::vector<std::int32_t> elements;
  const int n = model::read_nd_ele(model::kByKey, key, model::kMaxEleNodes * 8, elements);
  // A node for which no elements are read has nothing to turn over, so its move is allowed.
  if (n <= 0) return 0;
  std::vector<float> before;
  before.reserve(static_cast<std::size_t>(n));
  auto area = [](int element) {
    int k = element, type = 0, se = 0;
    float r1 = 0, r2 = 0, m1 = 0, m2 = 0;
    model::read_ele(model::kByKey, k, type, se, r1, r2, m1, m2);
    return model::calc_ele_area(type, element);
  };
  // These areas must be taken before the node is rewritten, as they follow the stored coordinates.
  // Entry i belongs to element i of the list.
  for (int i = 0; i < n; ++i) before.push_back(area(elements[static_cast<std::size_t>(i)]));
  model::NodFields saved;
  int k = node;
  model::read_nod_raw(model::kByKey, k, saved);
  model::NodFields moved = saved;
  moved.x = x;
  moved.y = y;
  model::rewr_nod(node, moved);
  int turned = 0;
  // A hit ends the loop through its condition and not by a return, so that the old fields are
  // written back in that case too.
  for (int i = 0; i < n && turned == 0; ++i) {
    const float a = area(elements[static_cast<std::size_t>(i)]);
    const float b = before[static_cast<std::size_t>(i)];
    if (a == 0.0f || (a > 0.0f) != (b > 0.0f)) turned = elements[static_cast<std::size_t>(i)];
  }
  model::NodFields now;
  model::read_nod_raw(model::kByKey, k, now);
  model::rewr_nod(node, saved);
  return turned;
}

void fem_node() {
  using namespace node_menu_detail;  // NOLINT(google-build-using-namespace)
  // Has to exist before the first edit, because QUIT goes back to the state it was made from.
  const store::StageEntryCopy entry;
  Visit visit;
  // The imaginary potential is shown and edited for a time-harmonic field held.
  visit.problem_type = field_problem_type(control());
  int item = kDisplay;
  msk::open_mask(kMask, 0);
  msk::mskmenu_display(kItemCount, kItems, visit.table);
  for (;;) {
    int term = 0;
    // `item` keeps the last choice and goes into the next call with it; a number outside 1 to 6
    // falls to Display.
    msk::mskmenu(kItemCount, kItems, visit.table, kHighlightWidth, kHighlightAttr, item, term);
    if (item < 1 || item > kItemCount) item = kDisplay;
    switch (item) {
      case kChange: visit.change(); break;
      case kMove: visit.move(); break;
      case kDelete: visit.erase(); break;
      case kQuit:
        // The pointer is not held: nothing to end at the locator. This visit's changes go;
        // what earlier stages left unsaved stays.
        entry.restore();
        set_action("");
        return;
      case kSave:
        store::save_wrkbuf();
        store::save_par();
        set_action("");
        return;
      default: visit.display(); break;
    }
  }
}

}  // namespace quelm::ui
