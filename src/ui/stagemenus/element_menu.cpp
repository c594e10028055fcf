/*
 * Shows the data of picked elements and deletes single elements, in a menu loop that ends with
 * QUIT or SAVE. `Menu::run` dispatches to `display` and `erase`, which both take their element
 * keys from `pick`. For the display, `element_view` gathers the element's own values and its
 * superelement's material into an `ElementView`, and `show` writes that to the mask, changing to
 * the other mask where the curve is oriented. The model data is reached through the database
 * calls, so a deletion acts on the model at once and is undone only by restoring the entry copy.
 */
#include "ui/stagemenus/element_menu.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fe/element_velocity.h"
#include "grf/view_state.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/draw/model_drawing.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/mc_calc_curves.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/dialogs/info_panels.h"
#include "msk/text_field_editors.h"
#include "ui/pick_entity.h"
#include "ui/select_colour.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace element_menu_detail {

constexpr const char* kMask = "MFELEM";
constexpr const char* kOrientedMask = "MFELEM1";
constexpr std::string_view kItems = "M1    M2    LIMITSM8    M9    ";
constexpr int kItemCount = 5;
// The numbers are the positions in `kItems`, 3 being LIMITS and 5 M9, so both lists have to be
// changed together.
enum Item { kDisplay = 1, kDelete, kLimits, kQuit, kSave };
constexpr int kHighlightWidth = 16;
constexpr int kHighlightAttr = 5;
constexpr int kPromptRow = 23;
constexpr int kPickTries = 5;
constexpr int kChoiceWidth = 17;
// Element types 1..5, then the winding types 0..4 as the choices 6..10.
constexpr std::string_view kChoices =
    " linear triangle  linear rectangle square triangle  square rectangle  6 DOF triangle "
    " No windings      Wires & Current  Wires & Voltage  Bar & Current    Bar & Voltage   ";
constexpr int kWindingChoiceBase = 6;
constexpr int kWindingTypeCount = 5;
constexpr int kFirstWindingCurrentBlanked = 2;  // winding types 2..4 show no current density
constexpr float kPercent = 100.0f;

constexpr const char* kDamageNotice =
    " NOTICE: You can damage data structure!!! Use it only in special cases!";
constexpr const char* kNoCurveFile = "This magnetic curve is not attached to file!!";

void prompt(std::string_view text) { write_mess_at(kPromptRow, 1, 5, text); }
void clear_prompt() { write_mess_at(kPromptRow, 1, -80, " "); }

}  // namespace element_menu_detail

// Reads the element first, because its superelement key leads to the material. Velocities, units
// and hidden fields are worked out here, so that `show` only has to write them.
ElementView element_view(int key) {
  using namespace element_menu_detail;  // NOLINT(google-build-using-namespace)
  ElementView v;
  v.key = key;
  int k = key, se = 0;
  float reluc_1 = 0.0f, reluc_2 = 0.0f;
  model::read_ele(model::kByKey, k, v.type, se, reluc_1, reluc_2, v.mag_1, v.mag_2);
  model::EleNodes nodes{};
  k = key;
  model::read_ele_nd(model::kByKey, k, nodes);
  // A reluctivity of 0 is taken as 1, as the assembly does.
  v.mu_r = reluc_1 == 0.0f ? 1.0f : 1.0f / std::abs(reluc_1);
  model::SeFields f;
  // An element without a superelement keeps the default-constructed fields, and the values below
  // are taken from those.
  if (se > 0) model::read_se(model::kByKey, se, f);
  // The sign of the curve key carries the orientation: -7 gives curve 7 with `oriented` set.
  v.oriented = f.mcv_typ < 0;
  v.curve = std::abs(f.mcv_typ);
  v.cd_re = f.curd_re;
  v.cd_im = f.curd_im;
  v.conductivity = f.conduc;
  v.colour = f.col;
  // A winding type outside 0..4 is shown as choice 6, "No windings", instead of pointing outside
  // the winding texts. Type 3 becomes choice 9, "Bar & Current".
  const bool known_winding = f.cond_typ >= 0 && f.cond_typ < kWindingTypeCount;
  v.winding_choice = kWindingChoiceBase + (known_winding ? f.cond_typ : 0);
  // Stored as a fraction and shown in percent: 0.85 appears as 85.
  v.length = control().coord_system == kCoordRz ? 0.0f : kPercent * f.rlength;
  if (control().problem_type == kProblemMagnetodynamic && f.vel_sys >= 0) {
    int type = 0;
    calc::calc_velocity_xy(key, type, f.vel_sys, f.velo_1, f.velo_2, v.velo_1, v.velo_2);
  }
  // Windings with a voltage or a bar carry no current density of their own.
  if (known_winding && f.cond_typ >= kFirstWindingCurrentBlanked) {
    v.show_cd_re = v.show_cd_im = false;
  } else if (control().problem_type == kProblemMagnetostatic) {
    // A static field has no phase, so only the real part is shown, unless the winding test above
    // has already hidden both.
    v.show_cd_im = false;
  }
  return v;
}

namespace element_menu_detail {

// Holds what one stay in the stage needs: the tables of the data fields and menu items, and which
// of the two masks is on the screen.
class Menu {
 public:
  void run();

 private:
  std::vector<int> fields_, items_;
  bool on_twin_ = false;  // MFELEM1 on the screen

  void open(bool twin);

  void show(const ElementView& v);
  void blank();
  bool pick(int& key);
  void display();
  void erase();
};

// Opens a mask and rebuilds `fields_` for it. The flag is set in the same place, so `show` can
// rely on it when deciding whether to change masks.
void Menu::open(bool twin) {
  msk::open_mask(twin ? kOrientedMask : kMask, 0);
  msk::mskmenu_display(kElementFieldCount, kElementFields, fields_);
  on_twin_ = twin;
}

void Menu::blank() {
  int status = 0;
  msk::mskclear(kElementFieldCount, kElementFields, fields_, 0, status);
  int colour = 0;
  // The colour and the curve name are not among the thirteen fields of `kElementFields`, so the
  // clear above misses them and each needs its own call.
  select_colour(kColourBlank, colour);
  std::string none;
  msk::show_text_field(msk::kFieldClear, "MCVNAM", none);
}

void Menu::show(const ElementView& v) {
  // Has to come before the fields are written, so that the values land on the mask that stays up.
  // Elements of the same kind reuse the open mask.
  if (v.oriented != on_twin_) open(v.oriented);
  int term = 0, status = 0;
  int key = v.key, type = v.type, curve = v.curve, winding = v.winding_choice;
  float mu_r = v.mu_r, cd_re = v.cd_re, cd_im = v.cd_im, mag_1 = v.mag_1, mag_2 = v.mag_2,
        conductivity = v.conductivity, velo_1 = v.velo_1, velo_2 = v.velo_2, length = v.length;
  msk::mskint("ELEKEY", msk::kEditShow, key, 1, term, status);
  msk::mskchoice("ELTYP", msk::kEditShow, kChoices, kChoiceWidth, 1, type, term, status);
  msk::mskreal("FEPERM", msk::kEditShow, mu_r, 1, term, status);
  msk::mskint("MGCURV", msk::kEditShow, curve, 1, term, status);
  msk::mskreal("CURD_R", msk::kEditShow, cd_re, 1, term, status);
  msk::mskreal("MAGN1", msk::kEditShow, mag_1, 1, term, status);
  msk::mskreal("MAGN2", msk::kEditShow, mag_2, 1, term, status);
  msk::mskreal("CURD_I", msk::kEditShow, cd_im, 1, term, status);
  msk::mskreal("COND", msk::kEditShow, conductivity, 1, term, status);
  msk::mskreal("VELO1", msk::kEditShow, velo_1, 1, term, status);
  msk::mskreal("VELO2", msk::kEditShow, velo_2, 1, term, status);
  msk::mskchoice("CNDTYP", msk::kEditShow, kChoices, kChoiceWidth, 1, winding, term, status);
  msk::mskreal("LENGHT", msk::kEditShow, length, 1, term, status);
  int colour = v.colour;
  select_colour(kColourShow, colour);
  float none = 0.0f;
  // Follows the writing of all the fields, because it wipes a value that was just shown.
  if (!v.show_cd_re) msk::mskreal("CURD_R", msk::kEditClear, none, 0, term, status);
  if (!v.show_cd_im) msk::mskreal("CURD_I", msk::kEditClear, none, 0, term, status);
  std::string name, path;
  // Starts as not found; 0 means that the curve has a name to show. The message appears only for a
  // nonzero curve key, so an element without a curve clears the field silently.
  int found = 1;
  model::copy_mc_name(v.curve, name, path, found);
  if (found == 0) {
    msk::show_text_field(msk::kFieldShow, "MCVNAM", path);
  } else {
    std::string blank_name;
    msk::show_text_field(msk::kFieldClear, "MCVNAM", blank_name);
    if (v.curve != 0) write_mess(kNoCurveFile);
  }
}

// One element picked (up to five tries); false at the full stop.
bool Menu::pick(int& key) {
  prompt(" Select element:");
  float x = 0.0f, y = 0.0f;
  int status = 1, code = 0;
  key = 0;
  pick_entity_xy(kPickElement, 0, kPickTries, key, x, y, status, code);
  clear_prompt();
  // Tested before the status, so that ending the picking is not taken for a miss. A miss returns
  // true with key 0, which callers have to check.
  if (code == model::kKeyEndPicking) return false;
  if (status != 0) key = 0;
  return true;
}

void Menu::display() {
  set_action("Display Element");
  int key = 0;
  while (pick(key)) {
    // A miss empties the mask, so that the data of the previous element does not stay beside a
    // failed pick.
    if (key == 0)
      blank();
    else
      show(element_view(key));
  }
}

void Menu::erase() {
  write_mess(kDamageNotice);
  set_action("Delete Element");
  int key = 0;
  while (pick(key)) {
    if (key == 0) continue;
    // The element is painted over in the background colour while its record still exists, since
    // the drawing call finds it by key.
    model::draw_ele_fill(model::kByKey, key, grf::view().background_colour, 0);
    model::del_ele(key);
  }
}

void Menu::run() {
  // Has to be taken before the loop: it is the state that QUIT goes back to, and any deletion
  // comes later.
  const store::StageEntryCopy entry;
  open(false);
  msk::mskmenu_display(kItemCount, kItems, items_);
  int item = kDisplay;
  for (;;) {
    // `show` may have left MFELEM1 on the screen, whereas `items_` was built once on MFELEM, so
    // each pass returns to that mask.
    open(false);
    int term = 0;
    msk::mskmenu(kItemCount, kItems, items_, kHighlightWidth, kHighlightAttr, item, term);
    // An item outside 1..5 counts as the display item. The variable outlives the pass, so the
    // cursor starts on the item used last.
    if (item < 1 || item > kItemCount) item = kDisplay;
    switch (item) {
      case kDelete: erase(); break;
      case kLimits: show_db_limits(); break;
      case kQuit:
        // The deletions of this stage go; what earlier stages left unsaved stays.
        entry.restore();
        set_action("");
        return;
      case kSave:
        store::save_wrkbuf();
        store::save_par();
        set_action("");
        return;
      default: display(); break;
    }
  }
}

}  // namespace element_menu_detail

void fem_elem() { element_menu_detail::Menu().run(); }

}  // namespace quelm::ui
