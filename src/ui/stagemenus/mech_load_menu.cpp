/*
 * Runs the two menus of a mechanical problem, one that defines the loads and one that starts the
 * calculations. Each pass of a menu loop opens its mask, lets one item be chosen and hands it to a
 * function; most of these loop on picks in the graphics window until the full stop. Load values
 * are typed in mask units, scaled once in load_item and passed to the back ends, while joint
 * overlaps go straight into the shared model state. The joint, temperature and reset items clear
 * results_valid here. An undo copy has to be taken before an edit, since UNDO and QUIT go back to
 * the last one.
 */
#include "ui/stagemenus/mech_load_menu.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/surface_force_import.h"
#include "model/chains/ndchn_conditions.h"
#include "model/db/db_access.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/result_bars.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/material_assignment.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"
#include "model/windings/winding_tables.h"
#include "model/mechload/mech_loads.h"
#include "model/mechload/mech_region_defs.h"
#include "model/pressfit/press_fit_joints.h"
#include "model/pressfit/press_fit_run.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "qsl/backends/lua_mech_displ.h"
#include "qsl/backends/lua_mech_pressfit.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/mech_result_menu.h"
#include "ui/select_colour.h"
#include "ui/stagemenus/bcond_menu.h"
#include "ui/stagemenus/mech_material_menu.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace mech_load_detail {

constexpr const char* kMask = "MESTRES";
// Six characters per item, padded with blanks, in the order of the Item enum: 17 items make 102
// characters. A new item needs its enumerator at the same position and a higher kItemCount.
constexpr std::string_view kItems =
    "NODFORSUFORCVOFORCSEBORDISPEEDTEMP  BCOND FNDFORFSFORCFVFORCRESET ADISPLCALCULRDISPLUNDO  QUIT  SAVE  ";
constexpr int kItemCount = 17;
enum Item { kNodfor = 1, kSuforc, kVoforc, kSebord, kIspeed, kTemp, kBcond, kFndfor, kFsforc,
            kFvforc, kReset, kAdispl, kCalcul, kRdispl, kUndo, kQuit, kSave };
constexpr int kHighlightWidth = 21;
constexpr int kHighlightAttr = 5;
constexpr const char* kCalcMask = "MF_MECH1";
// The first five entries start a calculation and the sixth leaves the menu, so kCalcCount is also
// the number of the exit item.
constexpr std::string_view kCalcItems = "MG1   MG2   MG3   MG4   MG5   MG6   ";
constexpr int kCalcCount = 6;
constexpr int kCalcWidth = 31;
// Fields emptied before each item runs, so that no value of the previous item stays on the mask.
// SPEED is not in the list: the speed shown on entry stays visible.
constexpr std::array<const char*, 11> kBlanked = {"TEMPER", "EMOD", "poisso", "SPECWE", "AREA",
                                                  "LENGHT", "DISPLA", "NFORR", "NFORP", "NFORX",
                                                  "NFORY"};
// The factors from the mask's units to those of the script back ends: node forces N/mm, surface
// pressures N/mm2, volume force densities N/mm3.
constexpr std::array<float, 3> kLoadFactor = {1000.0f, 1.0e6f, 1.0e9f};
constexpr float kResetSpeed = 3000.0f;
// The action titles of the pointer input, per load kind and item.
constexpr std::array<const char*, 3> kLoadTitle = {"Input Nodal forces", "Input surface forces",
                                                   "Input volume forces"};

bool polar() { return control().coord_system == kCoordPolar; }

void blank_all() {
  for (const char* f : kBlanked) blank_field(f);
}

// The message has to stay a reference. Callers write report(call(..., message), message), and the
// call fills that same string before this body runs; a by-value parameter could be copied before
// the call, as C++ does not fix the order in which arguments are evaluated.
void report(int status, const std::string& message) {
  if (status != 0) write_mess(trimmed(message));
}

// A node-chain node picked with the prompt; false at the full stop.
bool pick_chain_node(const char* prompt, int& node, float& x, float& y) {
  model::show_message_gr(23, 1, 5, prompt);
  for (;;) {
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
    if (key == model::kKeyEndPicking) return false;
    int status = 0;
    model::find_ndchn_of_nod(x, y, node, status);
    if (status == 0 && node > 0) {
      model::draw_node(model::kByKey, node, 1);
      return true;
    }
  }
}

// The first and second node of a node-chain definition and the path of chain end nodes between
// them; false when either pick ended with the full stop.
bool chain_path(std::vector<std::int32_t>& path, float& x1, float& y1, float& x2, float& y2) {
  int first = 0, second = 0;
  if (!pick_chain_node("Select first node", first, x1, y1)) return false;
  if (!pick_chain_node("Select second node", second, x2, y2)) return false;
  model::ndchn_nodes_ordered(first, second, path);
  return true;
}

// One object serves one visit to the menu. The item methods share the undo copy through it; the
// loads themselves live in the model state.
class Menu {
 public:
  void run();

 private:
  // A single copy, replaced by each take(). The joint and reset items take none, so an UNDO after
  // them goes back to the copy made on entry or by the last load, speed or temperature item.
  MenuUndo undo_;
  float temperature_ = 20.0f;

  void load_item(int kind);
  void node_forces(float v1, float v2);
  void surface_forces(float v1, float v2);
  void volume_forces(float v1, float v2);
  void select_joint();
  void speed();
  void temperature();
  void reset();
  void display();
};

// kind is 0 for node forces, 1 for surface forces and 2 for volume forces. It indexes the titles,
// the unit factors and the remembered last loads alike, so the three must keep the same order.
void Menu::load_item(int kind) {
  const auto k = static_cast<std::size_t>(kind);
  set_action(kLoadTitle[k]);
  // Node forces can be entered without any node chain, the other two kinds cannot. Leaving here,
  // ahead of take(), keeps the previous undo copy.
  if (kind > 0 && model::get_numnc() == 0) return;
  undo_.take();
  model::redraw_pictures();
  model::draw_model();
  model::draw_ndchn(0);
  model::draw_node_forces();
  model::MechMaterialInput in = model::mech_material_input();
  const char* f1 = polar() ? "NFORR" : "NFORX";
  const char* f2 = polar() ? "NFORP" : "NFORY";
  // Each kind remembers its own last load, and the fields open with it, so the same load can be
  // given again without typing.
  show_real_field(f1, in.last_load_x[k]);
  show_real_field(f2, in.last_load_y[k]);
  edit_real_field(f1, in.last_load_x[k]);
  edit_real_field(f2, in.last_load_y[k]);
  const float v1 = in.last_load_x[k] * kLoadFactor[k];
  // In polar coordinates only the first value carries the unit factor and the second goes on as
  // typed. Surface input of 2 and 30 becomes 2.0e6 and 30 in polar coordinates, but 2.0e6 and
  // 3.0e7 in Cartesian ones.
  const float v2 = polar() ? in.last_load_y[k] : in.last_load_y[k] * kLoadFactor[k];
  if (kind == 0) node_forces(v1, v2);
  if (kind == 1) surface_forces(v1, v2);
  if (kind == 2) volume_forces(v1, v2);
  // The input functions return here however their loop ended, so this one call clears the prompt
  // they left.
  model::show_message_gr(23, 1, -80, "");
}

// Puts the same force on nodes picked one by one, or on all nodes along a path between two picked
// chain nodes. v1 and v2 arrive already scaled by load_item.
void Menu::node_forces(float v1, float v2) {
  int answer = 1;
  // The choices are packed into one string of 12 characters each, so the padding blanks belong to
  // the text. The answer is 1 for the first and 2 for the second.
  model::input_num4("Select definiton type:", 2, "single node node chain  ", 12, answer);
  std::string message;
  float x = 0.0f, y = 0.0f;
  if (answer == 1) {
    model::show_message_gr(23, 1, 5, " Select node, exit with <.>");
    for (;;) {
      int key = 0;
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
      if (key == model::kKeyEndPicking) return;
      const int status = model::lua_set_node_force(x, y, v1, v2, message);
      if (status > 0) write_mess(trimmed(message));
    }
  }
  if (answer != 2) return;
  std::vector<std::int32_t> path;
  float x2 = 0.0f, y2 = 0.0f;
  if (!chain_path(path, x, y, x2, y2)) return;
  const model::NodTable& nt = model::db().nod_table;
  // Each node on the path gets the full values, not a share: a force of 100 over five nodes makes
  // five calls with 100. A failure is reported and the loop goes on, so the other nodes still get
  // theirs.
  for (std::int32_t node : path) {
    const auto u = static_cast<std::size_t>(node);
    report(model::lua_set_node_force(nt.x[u], nt.y[u], v1, v2, message), message);
  }
}

// Either picks single chain segments or takes two chain nodes as the ends of a longer stretch. In
// both cases the back end gets two end points and the pressure.
void Menu::surface_forces(float v1, float v2) {
  int answer = 1;
  // Here each choice takes 14 characters, the length of "single segment".
  model::input_num4("Select definiton type:", 2, "single segmentnode chain    ", 14, answer);
  std::string message;
  float x = 0.0f, y = 0.0f;
  const model::NdchnTable& ct = model::db().ndchn_table;
  const model::NodTable& nt = model::db().nod_table;
  if (answer == 1) {
    model::show_message_gr(23, 1, 5, " Select chain element, exit with <.>");
    for (;;) {
      int key = 0;
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
      if (key == model::kKeyEndPicking) return;
      int chain = 0, status = 0;
      model::find_ndchn_near(x, y, chain, status);
      // A pick with no chain nearby is ignored and the next one awaited; going on with chain 0
      // would read the nodes of no real segment.
      if (status != 0 || chain == 0) continue;
      // The end points come from the node table and not from the pick, so the pressure is set
      // exactly between the two nodes of the segment wherever the pointer hit it.
      const auto a = static_cast<std::size_t>(ct.ncnod1[static_cast<std::size_t>(chain)]);
      const auto b = static_cast<std::size_t>(ct.ncnod2[static_cast<std::size_t>(chain)]);
      report(model::lua_set_surface_pressure(nt.x[a], nt.y[a], nt.x[b], nt.y[b], v1, v2, message),
             message);
    }
  }
  if (answer != 2) return;
  std::vector<std::int32_t> path;
  float x2 = 0.0f, y2 = 0.0f;
  if (!chain_path(path, x, y, x2, y2)) return;
  // One call covers the whole stretch. The node path is not passed on; the back end gets only the
  // coordinates of the two picked ends.
  report(model::lua_set_surface_pressure(x, y, x2, y2, v1, v2, message), message);
}

void Menu::volume_forces(float v1, float v2) {
  std::vector<std::int32_t> keys;
  float x = 0.0f, y = 0.0f;
  std::string message;
  // The back end finds the region from the picked point, so keys only tells whether the pick hit
  // one. An empty list skips the call, and picking goes on until pick_region returns false.
  while (pick_region(keys, x, y))
    if (!keys.empty()) report(model::lua_set_force_density(x, y, v1, v2, message), message);
}

// Brings the joints up to date, then repeats: draw the joints, take the one nearest to the pick
// and edit its overlap. The joint number is also the index into mech_nodes->values, so the joints
// must not be found anew between pick and store.
void Menu::select_joint() {
  std::string message;
  model::update_press_fit_joints(message);
  for (;;) {
    model::redraw_pictures();
    model::draw_ndchn(0);
    const int n = model::joint_count();
    for (int j = 0; j < n; ++j)
      for (std::int32_t node : model::joint_nodes(j)) model::draw_node(model::kByKey, node, 2);
    float x = 0.0f, y = 0.0f;
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
    if (key == model::kKeyEndPicking) return;
    // The nearest joint is the one owning the node closest to the pick, however far away that is.
    // The strict comparison leaves a node shared by two joints, or an equal distance, to the lower
    // joint number.
    int best = 0;
    float best_d = 1e32f;
    const model::NodTable& nt = model::db().nod_table;
    for (int j = 0; j < n; ++j) {
      for (std::int32_t node : model::joint_nodes(j)) {
        const auto u = static_cast<std::size_t>(node);
        const float d = std::hypot(nt.x[u] - x, nt.y[u] - y);
        if (d < best_d) {
          best_d = d;
          best = j;
        }
      }
    }
    // Without joints best is still 0 but names nothing, so the pass ends before joint_nodes(0) and
    // joint_overlap(0) are asked for. Only the full stop leaves the loop.
    if (n == 0) continue;
    for (std::int32_t node : model::joint_nodes(best)) model::draw_node(model::kByKey, node, 1);
    // The overlap is kept in metres and edited in millimetres: 0.00005 shows as 0.05, and an entry
    // of 0.08 is stored as 0.00008.
    float mm = model::joint_overlap(best) * 1000.0f;
    // Taken after the conversion, so an untouched field compares exactly equal. Then neither the
    // stored overlap nor the validity of the results changes.
    const float before = mm;
    edit_real_field("DISPLA", mm);
    if (mm != before) {
      state().model.mech_nodes->values[static_cast<std::size_t>(best)] = mm / 1000.0f;
      model::mech_state().results_valid = 0;
    }
  }
}

// The undo copy is taken even if the speed then stays as it was. The back end is called only for a
// changed value.
void Menu::speed() {
  set_action("Input speed");
  undo_.take();
  float v = state().base.machine->speed;
  const float before = v;
  edit_real_field("SPEED", v);
  if (v != before) model::lua_set_speed(v, 0.0f);
}

void Menu::temperature() {
  set_action("Input temperature");
  undo_.take();
  model::MechMaterialInput in = model::mech_material_input();
  temperature_ = in.temperature;
  edit_real_field("TEMPER", temperature_);
  // set_se_temperature is given only the keys and the colour, so the typed temperature has to be
  // in the input values before the first region is picked.
  in.temperature = temperature_;
  int colour = 1;
  select_colour(kColourChoose, colour);
  std::vector<std::int32_t> keys;
  float x = 0.0f, y = 0.0f;
  while (pick_region(keys, x, y)) {
    model::set_se_temperature(keys, colour);
    model::mech_state().results_valid = 0;
  }
}

void Menu::reset() {
  // Every question starts at No, and only answer 2 counts as Yes. A Yes marks the results invalid
  // before the reset itself runs, which is why the reset functions called below need not do it.
  auto ask = [](const char* question) {
    int answer = 1;
    choice_dialog(question, kChoiceNoYes, answer);
    if (answer == 2) model::mech_state().results_valid = 0;
    return answer == 2;
  };
  if (ask(" Delete all forces? ( No/Yes )")) model::lua_del_forces();
  if (ask(" Delete all boundary conditions? ( No/Yes )")) model::clear_node_bconds();
  if (ask(" Reset all temperatures? ( No/Yes )")) reset_se_temperatures();
  if (ask(" Delete all displacements on I-S-Borders? ( No/Yes )")) reset_press_fit_joints();
  if (ask(" Reset speed? ( No/Yes )")) {
    state().base.machine->speed = kResetSpeed;
    show_real_field("SPEED", kResetSpeed);
  }
}

// Shows either region attributes or node forces, on picks until the full stop. Any answer but 2
// leads to the nodes.
void Menu::display() {
  model::redraw_pictures();
  model::draw_model();
  int answer = 1;
  model::message_n(" Select node (no) or Superelement (yes) ?", 1, answer);
  set_action("Display Mat Attr");
  if (answer == 2) {
    std::vector<std::int32_t> keys;
    // Declared outside the loop because the closing show_mech_table call needs the last region
    // again. If nothing was picked, that call gets zeros and superelement 0.
    std::array<float, 9> record{};
    float x = 0.0f, y = 0.0f;
    int se = 0;
    while (pick_region(keys, x, y)) {
      float rlength = 0.0f, area = 0.0f;
      read_se_mech_values(keys, rlength, area, record);
      show_real_field("EMOD", record[0]);
      show_real_field("poisso", record[1]);
      show_real_field("SPECWE", record[2]);
      // The area is shown times 1.0e6 and the length times 100: an area of 0.0004 appears as 400,
      // a length of 0.25 as 25.
      show_real_field("AREA", area * 1.0e6f);
      show_real_field("LENGHT", rlength * 100.0f);
      show_real_field("TEMPER", record[8]);
      show_real_field("SPEED", state().base.machine->speed);
      se = keys.empty() ? 0 : keys.back();
      model::show_mech_table(record, se, 1, 1);
    }
    model::show_mech_table(record, se, 1, 0);
    return;
  }
  model::draw_ndchn(0);
  model::show_message_gr(23, 1, 5, " Select node, exit with <.>");
  float reference = 0.0f;
  for (;;) {
    float x = 0.0f, y = 0.0f;
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
    if (key == model::kKeyEndPicking) return;
    int node = 0, status = 0;
    model::find_nod_near(x, y, 1.0f, node, status);
    if (status != 0 || node == 0) continue;
    float v1 = 0.0f, v2 = 0.0f, fx = 0.0f, fy = 0.0f;
    model::node_force_value(v1, v2, -node, fx, fy);
    // The first node with a force sets the reference for all later arrows of this round: after a
    // force of (3, 4) it stays 5. A node without force leaves it at 0, so the next one can still
    // set it.
    if (reference == 0.0f) reference = std::hypot(fx, fy);
    if (polar()) {
      blank_field("NFORX");
      blank_field("NFORY");
      show_real_field("NFORR", v1);
      show_real_field("NFORP", v2);
    } else {
      show_real_field("NFORX", v1);
      show_real_field("NFORY", v2);
      blank_field("NFORR");
      blank_field("NFORP");
    }
    const float values[] = {v1, v2};
    model::show_mech_results(values, node, 1);
    int colour = 1;
    model::draw_vector_arrow(x, y, fx, fy, reference, colour, 0);
  }
}

// Takes the first undo copy before any item can change the model, so QUIT has something to go back
// to even if no other item took one.
void Menu::run() {
  const GraphicsOnScope graphics;
  undo_.take();
  reset_overlap_slots();
  msk::open_mask(kMask, 0);
  blank_all();
  show_real_field("SPEED", state().base.machine->speed);
  // Kept outside the loop, so each pass hands mskmenu the item chosen last.
  int item = kNodfor;
  for (;;) {
    // Opened again on every pass, since an item such as CALCUL puts a mask of its own on the
    // screen.
    msk::open_mask(kMask, 0);
    std::vector<int> table;
    msk::mskmenu_display(kItemCount, kItems, table);
    write_mess_at(23, 1, -80, "");
    write_mess_at(24, 1, -80, "");
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
    blank_all();
    switch (item) {
      case kSuforc: load_item(1); break;
      case kVoforc: load_item(2); break;
      case kSebord: select_joint(); break;
      case kIspeed: speed(); break;
      case kTemp: temperature(); break;
      case kBcond:
        set_action("Input boundary conditions");
        fem_bcond();
        break;
      case kFndfor: import_surface_forces_menu(); break;
      case kFsforc:
      case kFvforc: write_mess(" Not implemented yet!!"); break;
      case kReset: reset(); break;
      case kAdispl: display(); break;
      case kCalcul: fem_mech_calc(); break;
      case kRdispl: mech_result_menu(); break;
      case kUndo: undo_.restore(); break;
      case kQuit:
        undo_.restore();
        store::rest_par();
        set_action("");
        return;
      case kSave:
        store::save_wrkbuf();
        store::save_par();
        set_action("");
        return;
      // NODFOR has no case of its own; it and any number not listed end up at the node forces.
      default: load_item(0); break;
    }
  }
}

}  // namespace mech_load_detail

void fem_mech_loads() {
  if (unattended_run()) return;
  mech_load_detail::Menu().run();
}

void fem_mech_calc() {
  using namespace mech_load_detail;
  if (unattended_run()) return;
  int item = 1;
  for (;;) {
    msk::open_mask(kCalcMask, 0);
    std::vector<int> table;
    msk::mskmenu_display(kCalcCount, kCalcItems, table);
    write_mess_at(23, 1, -80, "");
    write_mess_at(24, 1, -80, "");
    int term = 0;
    msk::mskmenu(kCalcCount, kCalcItems, table, kCalcWidth, kHighlightAttr, item, term);
    // Tested ahead of the redraw and the switch, because the default case would otherwise take the
    // exit item for the first calculation.
    if (item == kCalcCount) return;
    model::redraw_pictures();
    model::draw_model();
    std::string message;
    int status = 0;
    switch (item) {
      case 2: status = qsl::lua_calc_mech_pressfit(message); break;
      case 3: status = qsl::lua_calc_mech_extended(message); break;
      case 4: status = qsl::lua_calc_mech_pressfit_ftm(message); break;
      case 5: status = qsl::lua_calc_mech_extended_ftm(message); break;
      default: status = qsl::lua_calc_mech_displ(message); break;
    }
    if (status != 0) {
      // A failure message is framed for the message line: "no mesh" would appear as " no mesh!!".
      std::string line(1, ' ');
      line.append(trimmed(message));
      line.append("!!");
      write_mess(line);
    } else if (item >= 2 && item <= 5) {
      // The joints that opened, or are left under tension.
      const bool loaded = item >= 4;
      // Reached only after items 2 to 5 succeeded. Items 2 and 3 read their notes under one name,
      // 4 and 5 under the other; item 1 has none.
      for (const std::string& note :
           qsl::press_fit_notes(loaded ? "calc_mech_extended_ftm" : "calc_mech_extended"))
        write_mess(note);
    }
  }
}

void import_surface_forces_menu() {
  std::string message;
  if (calc::lua_get_surface_forces(message) != 0) write_mess(trimmed(message));
}

// Reaches the superelements through their elements, so one with many elements is set several times
// to the same value. One without elements in use is not reached. results_valid is left to the
// caller.
void reset_se_temperatures() {
  model::MechMaterialInput in = model::mech_material_input();
  in.temperature = 20.0f;
  model::redraw_pictures();
  model::ModelDb& d = model::db();
  for (int e = 1; e <= d.ele_table.hwm; ++e) {
    if (!d.ele_table.in_use(e)) continue;
    // The key can be stored with a negative sign, so its absolute value is the table index. Key 0
    // stands for no superelement; such an element is only redrawn.
    const int se = std::abs(static_cast<int>(d.ele_table.sekey[static_cast<std::size_t>(e)]));
    if (se > 0 && d.se_table.in_use(se)) d.se_table.temperature[static_cast<std::size_t>(se)] = 20.0f;
    model::draw_ele_fill_se(model::kByKey, e);
  }
}

// Empties the node lists, the nodes held fixed and the superelement lists first, and only then
// searches for joints, so the new ones cannot pick up old data. results_valid is left to the
// caller.
void reset_press_fit_joints() {
  *state().model.mech_nodes = model::MechNodeLists{};
  // The nodes the second method held for the joints go with them.
  model::press_fit_run().clear_fixed_nodes();
  model::MechSeLists& lists = *state().model.mech_se;
  lists.count = 0;
  for (auto& a : lists.arrays) a.fill(0);
  for (auto& l : lists.lists) l.fill(0);
  std::string message;
  model::update_press_fit_joints(message);
  model::draw_ndchn(0);
  const int n = model::joint_count();
  // Draws the joints in the same colour select_joint uses for those not chosen.
  for (int j = 0; j < n; ++j)
    for (std::int32_t node : model::joint_nodes(j)) model::draw_node(model::kByKey, node, 2);
}

}  // namespace quelm::ui
