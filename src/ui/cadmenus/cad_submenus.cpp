/*
 * Turns picks from the CAD sub-menu masks into template dialog runs, undo steps or entry numbers
 * for the caller. The stator, rotor and magnet menus share one loop that runs dialogs until
 * RETURN, while the selection menus make a single pick and hand back its number. The holes menu
 * has a loop of its own, which also appends error-free runs to the model script. Script, template
 * and drawing state is global, but the argument records belong to the caller, so their values
 * carry over from one run in a loop to the next.
 */
#include "ui/cadmenus/cad_submenus.h"

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "grf/plot_settings.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/templates/magnets/magnet_bg_template.h"
#include "model/templates/script_export_state.h"
#include "model/templates/template_state.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "ui/field_plot_entry.h"
#include "ui/stagemenus/region_selection.h"
#include "ui/templates/cad_param_fetch.h"
#include "ui/templates/fem_slot_param.h"
#include "ui/templates/script_export.h"
#include "ui/templates/tmp_model_restore.h"

namespace quelm::ui {

namespace cad_submenus_detail {

constexpr int kItemWidth = 24;
constexpr int kItemAttr = 5;
constexpr int kMessageRow = 24;
constexpr int kRowWidth = 79;
constexpr const char* kWriting = " Writing Script file...";
constexpr const char* kWriteQuestion = " Write Script file ? ( Yes ) ";
constexpr int kFeContrGroup = 6, kFeContrEntry = 7;
constexpr int kSeOutlines = 4;        // `draw_all_se`: the outlines of all superelements
constexpr int kFieldLinesColour = 1;  // red for positive, blue for negative levels

model::ScriptExportState& script() { return state().model.templates->script_export; }

// The names form one string of fixed fields, six characters wide: n = 2 gives "MG1   MG2   ".
std::string item_names(int n) {
  std::string names;
  for (int k = 1; k <= n; ++k) names += blank_pad("MG" + std::to_string(k), 6);
  return names;
}

// The mask loaded, its `n` items shown, one pick from `item` on; 0 when nothing was picked.
int pick(const char* mask, int n, int item) {
  msk::open_mask(mask, 0);
  const std::string names = item_names(n);
  std::vector<int> table;
  msk::mskmenu_display(n, names, table);
  int term = 0;
  if (item < 1 || item > n) item = 1;
  msk::mskmenu(n, names, table, kItemWidth, kItemAttr, item, term);
  // A result outside 1..n becomes 0, which callers can tell from every real item and map to their
  // own RETURN.
  return item >= 1 && item <= n ? item : 0;
}

// Selects the bookkeeping that UNDO resets and the extra steps of the stator menu.
enum class Side { stator, rotor, magnet };

// `ret` doubles as the number of items on the mask, so RETURN has to be the last item.
struct TemplateMenu {
  const char* mask;
  int undo, ret;
  Side side;
};

// `last` holds the selection in force and `cursor` the item just picked. They are kept apart so
// that UNDO and RETURN move the cursor without replacing the template recorded in `c.entry`.
int template_menu(CadTemplateMenuCall& c, const TemplateMenu& m) {
  int runs = 0;
  c.changed = 0;
  c.par.fill(0.0f);
  int last = c.entry;
  int cursor = c.entry;
  const int n = m.ret;
  const std::string names = item_names(n);
  std::vector<int> table;
  msk::open_mask(m.mask, 0);
  msk::mskmenu_display(n, names, table);
  // Entered with RETURN already selected, the menu shows its mask and leaves at once, with 0 runs
  // and the recorded selection untouched.
  if (cursor == m.ret) return runs;
  for (;;) {
    int term = 0;
    if (cursor < 1 || cursor > n) cursor = 1;
    msk::mskmenu(n, names, table, kItemWidth, kItemAttr, cursor, term);
    // A choice broken off (no item) leaves the menu as RETURN does.
    if (cursor < 1 || cursor > n) cursor = m.ret;
    if (cursor == m.undo) {
      store::rest_wrkbuf_tmp_new();
      auto& tpl = model::ndchn_state().tpl;
      // Besides the buffers, the mark of the part this menu builds is cleared: index 0 for the
      // stator, 1 for the rotor. Otherwise a part taken back would still count as present.
      if (m.side == Side::stator && tpl.stator_rotor_present[0] != 0) tpl.stator_rotor_present[0] = 0;
      if (m.side == Side::rotor && tpl.stator_rotor_present[1] != 0) tpl.stator_rotor_present[1] = 0;
      if (m.side == Side::magnet) {
        c.gpar[2] = 0.0f;
        model::magnet_bg_progress().counter = 0;
      }
      model::redraw_pictures();
      model::draw_ndchn(1);
      continue;
    }
    // The test comes before `last` takes the new pick, so it compares the selection in force, not
    // the item chosen. With entry 2 and recorded entry 4 in the same group, picking 5 gives 3;
    // with both at 2 it leaves the value alone. RETURN passes through here too.
    if (c.group != c.last_group || last != c.last_entry) c.changed = 3;
    if (cursor != m.ret) {
      last = cursor;
      c.entry = cursor;
      // The dimension values are cleared on entry to the menu, not per run, so this one is reset
      // separately before stator item 3.
      if (m.side == Side::stator && cursor == 3 && c.group == 1) c.par[15] = 0.0f;
      int status = 0;
      // Copies go to the dialog, so whatever it does to them cannot shift the recorded selection.
      int group = c.group, entry = last;
      fem_slot_param(group, entry, status, c.changed, c.par, c.gpar, c.ipar);
      ++runs;
      if (m.side == Side::stator) store::save_wrkbuf_tmp();
    }
    msk::open_mask(m.mask, 0);
    msk::mskmenu_display(n, names, table);
    c.last_group = c.group;
    c.last_entry = last;
    if (cursor == m.ret) return runs;
  }
}

}  // namespace cad_submenus_detail

bool cad_script_recording() { return cad_submenus_detail::script().script_recording != 0; }

// The new-model word is set before the block is written and keeps its value afterwards, where
// `cad_motor_sim_menu` reads it to choose the proposed answer.
void cad_script_block(int group, int entry, int new_model, std::string_view file_text) {
  if (!cad_script_recording()) return;
  cad_submenus_detail::script().script_new_model = new_model;
  const std::string& name = state().io.model_file->model_name;
  write_cad_param_data_script(group, entry, name, file_text);
}

void cad_colour_gradation() {
  msk::open_mask("MFEVAL", 0);
  int cancel = 0, count = 0, range = 0, quantity = 1;
  select_region(cancel, count, range, quantity);
  // A cancelled selection leaves the earlier range and quantity in force.
  if (cancel == 0) state().model.templates->cgrad_settings = {range, quantity};
}

// The flux lines come last, on top of the redrawn model, and their colour must be set before they
// are drawn. It stays set after the return.
void cad_draw_field_lines() {
  model::redraw_pictures();
  model::draw_contour(0);
  model::draw_all_se(cad_submenus_detail::kSeOutlines);
  calc::flines_colour() = cad_submenus_detail::kFieldLinesColour;
  int lines = state().grf.flux_lines->num_flines;
  draw_flux_lines(lines);
}

// The call record is passed by value, but its reference members still carry the results back to
// the caller; `group` is a plain copy.
int cad_stator_menu(CadTemplateMenuCall c) {
  return cad_submenus_detail::template_menu(
      c, {"MFCADPAS", kStatorMenuUndo, kStatorMenuReturn, cad_submenus_detail::Side::stator});
}

int cad_rotor_menu(CadTemplateMenuCall c) {
  return cad_submenus_detail::template_menu(
      c, {"MFCADPRR", kRotorMenuUndo, kRotorMenuReturn, cad_submenus_detail::Side::rotor});
}

int cad_magnet_menu(CadTemplateMenuCall c) {
  return cad_submenus_detail::template_menu(
      c, {"MFCADPMM", kMagnetMenuUndo, kMagnetMenuReturn, cad_submenus_detail::Side::magnet});
}

void cad_material_menu(int& entry, int& return_item) {
  entry = 1;
  return_item = kMaterialMenuReturn;
  entry = cad_submenus_detail::pick("MFCADPARM", kMaterialMenuReturn, 1);
  // Without a pick, `entry` equals `return_item`, so one comparison covers both RETURN and a
  // broken-off choice.
  if (entry == 0) entry = return_item;
}

void cad_user_model_menu(int& entry, int& return_item) {
  return_item = kUserModelMenuReturn;
  entry = cad_submenus_detail::pick("MFCADPAUS", kUserModelMenuReturn, 1);
  if (entry == 0) entry = return_item;
}

void cad_motor_sim_menu(int& group, int& entry, int& return_item) {
  using namespace cad_submenus_detail;
  model::ScriptExportState& x = script();
  // Yes is proposed when no script is being recorded but the new-model word is set. Answering No
  // does not stop a recording already running.
  int answer = x.script_recording == 0 && x.script_new_model != 0 ? kAnswerYes : kAnswerNo;
  if (x.script_recording != 0 && x.script_new_model != 0) write_mess_at(kMessageRow, 1, 0, kWriting);
  write_mess_at(kMessageRow, 1, -kRowWidth, "");
  choice_dialog(kWriteQuestion, kChoiceNoYes, answer);
  if (answer == kAnswerYes) {
    x.script_recording = 1;
    write_mess_at(kMessageRow, 1, 0, kWriting);
    // The FE control data are fetched into fresh local records, so the caller's arguments stay as
    // they are.
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    CadLabels labels;
    std::string title;
    int g = kFeContrGroup, e = kFeContrEntry;
    get_cad_param(g, e, par, gpar, ipar, labels, 0, title, 0);
  } else {
    write_mess_at(kMessageRow, 1, -kRowWidth, "");
  }
  return_item = kMotorSimMenuReturn;
  const int item = pick("MFCADPAUS4", kMotorSimMenuReturn, 1);
  // Items 1 and 2 give entry 4 or 5 against a return item of 0, so they differ from it. Item 3
  // gives 0 and 0, a match just like the 13 and 13 of RETURN. Item 3 and the default leave `group`
  // unchanged.
  switch (item) {
    case 1: group = 15, entry = 4, return_item = 0; break;
    case 2: group = 15, entry = 5, return_item = 0; break;
    case 3: entry = 0, return_item = 0; break;
    case 4: group = 20, entry = 18; break;
    case 5: group = 20, entry = 19; break;
    default: entry = kMotorSimMenuReturn; break;  // RETURN, the empty lines, no pick
  }
  write_mess_at(kMessageRow, 1, -kRowWidth, "");
}

void user_model2_menu(int& item, int& count) {
  count = kUserModelMenuReturn;
  item = cad_submenus_detail::pick("MFCADPAU2", count, 1);
  if (item == 0) item = count;
}

void holes_menu(CadHolesMenuCall c) {
  using namespace cad_submenus_detail;
  c.par.fill(0.0f);
  c.changed = 0;
  c.error = 0;
  int item = c.last_item;
  // Starts at 1 whatever `last_item` is, so the first pick is compared as entry 1: a recorded
  // entry of 4 sets `changed` to 3 even if item 4 is picked again.
  int entry = 1;
  const int n = kHolesMenuReturn;
  const std::string names = item_names(n);
  std::vector<int> table;
  msk::open_mask("MFCADPHO", 0);
  msk::mskmenu_display(n, names, table);
  for (;;) {
    int term = 0;
    if (item < 1 || item > n) item = 1;
    msk::mskmenu(n, names, table, kItemWidth, kItemAttr, item, term);
    if (item < 1 || item > n) item = kHolesMenuReturn;
    if (item == kHolesMenuUndo) {
      store::rest_wrkbuf_tmp_new();
      model::redraw_pictures();
      model::draw_ndchn(1);
      // UNDO ends this menu, unlike in the template menus, and leaves the recorded group and entry
      // alone.
      c.last_item = 7;
      return;
    }
    if (c.group != c.last_group || entry != c.last_entry) c.changed = 3;
    if (item == kHolesMenuReturn) return;
    entry = item;
    c.last_item = item;
    c.error = 0;
    if (item == kHolesMenuUnturned) {
      // The turn of the rotation macro is over: its next run keeps the model as it stands then.
      rest_tmp_model(control().rotate_base_saved);
      model::redraw_pictures();
      model::draw_ndchn(1);
    } else {
      int group = c.group, e = entry;
      fem_slot_param(group, e, c.error, c.changed, c.par, c.gpar, c.ipar);
    }
    // A failed run is not recorded. Item 8 runs no dialog, so its error stays 0 and it is recorded
    // as well. Entries 1 to 3 write the new-model word 1, the later ones 0: entry 3 gives 1, entry
    // 4 gives 0.
    if (cad_script_recording() && c.error == 0) {
      cad_script_block(c.group, entry, entry <= 3 ? 1 : 0);
      script().script_fe_contr_pending = 0;
    }
    msk::open_mask("MFCADPHO", 0);
    msk::mskmenu_display(n, names, table);
    c.last_group = c.group;
    c.last_entry = entry;
  }
}

}  // namespace quelm::ui
