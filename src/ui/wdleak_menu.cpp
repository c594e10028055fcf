/*
 * Offers the four leakage items, and separately gives iron with an attached curve to superelements
 * picked on the drawing. The two functions are independent of each other and report through their
 * reference parameters. Picking starts only when the curve check has returned status 0.
 */
#include "ui/wdleak_menu.h"

#include <cstdint>

#include "base/messages.h"
#include "model/cad/geometry_edit_state.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/materials/mc_attach.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "msk/menus.h"

namespace quelm::ui {

namespace wdleak_menu_detail {

constexpr int kItems = 4;
constexpr std::string_view kItemNames = "MG1   MG2   MG3   MG4   ";
constexpr int kHighlightWidth = 30;
constexpr int kHighlightAttr = 1;
constexpr int kPromptRow = 23;
constexpr int kPromptAttr = 5;
constexpr int kMessageLength = 60;
constexpr int kLocateMode = -3;
constexpr int kShowMessageAbove = 13000;

}  // namespace wdleak_menu_detail

void wdleak_menu(int& item) {
  using namespace wdleak_menu_detail;  // NOLINT(google-build-using-namespace)
  // Set before the early return, so an unattended run gets 4 without a mask being opened.
  item = kWdleakNone;
  if (unattended_run()) return;
  msk::open_mask("WDLEAK", 0);
  std::vector<int> table;
  msk::mskmenu_display(kItems, kItemNames, table);
  int term = 0;
  msk::mskmenu(kItems, kItemNames, table, kHighlightWidth, kHighlightAttr, item, term);
  if (item < 1 || item > kItems) item = kWdleakNone;
}

void pick_fe_material(std::vector<float>& xs, std::vector<float>& ys, std::string& curve,
                      int& status, int& key, int& count) {
  using namespace wdleak_menu_detail;  // NOLINT(google-build-using-namespace)
  // The outputs are emptied before the curve check, so a failed check leaves no points from an
  // earlier call. The curve name and the key are set only after it passes.
  count = 0;
  xs.clear();
  ys.clear();
  std::string title = "Input FE - Mat";
  title.resize(kMessageLength, ' ');
  model::geometry_edit().fe_mat_title = title;
  model::MatRecord rec;
  int calc_mode = model::kCalcNonlinear;
  model::def_mat_data(model::kMatDefaults, model::kMatTypeIron, calc_mode, rec, {});
  // The defaults are those of linear iron; the regions picked here take the curve attached.
  calc_mode = model::kCalcNonlinear;
  float mu_r = 0, remanence = 0;
  std::string file_name, message;
  status = 0;
  model::attach_mc_check(1, rec.curve_key, mu_r, remanence, file_name, status, message, kMessageLength);
  if (status > kShowMessageAbove) {
    write_mess(message);
    return;
  }
  // Codes from 1 to 13000, and negative ones, end the call without a message here; the caller sees
  // them in `status`.
  if (status != 0) return;
  curve = file_name;
  // A key left over from the caller's last picking would otherwise end the loop at its first test.
  key = 0;
  for (;;) {
    model::show_message_gr(kPromptRow, 1, kPromptAttr, " Select subregion/superelement, exit with <.>");
    status = 1;
    if (key == model::kKeyEndPicking) break;
    float x = 0, y = 0;
    std::vector<std::int32_t> keys;
    int search = 1;
    // Points are located until the search returns 0 or the end key comes; the end key must then
    // leave the outer loop as well.
    while (search != 0) {
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = 1;
      model::locate_rph(kLocateMode, x, y, key, pick_r, pick_phi, pick_status);
      if (key == model::kKeyEndPicking) break;
      int pick_mode = model::kPickOwnOnly;
      model::get_se_at_pos(x, y, key, pick_mode, keys, search);
    }
    if (key == model::kKeyEndPicking) break;
    // A search can end without a superelement. Such a pick is not counted, so `count`, `xs` and
    // `ys` stay equal in length.
    if (!keys.empty()) {
      ++count;
      xs.push_back(x);
      ys.push_back(y);
      model::def_mat_data(model::kMatApply, model::kMatTypeIron, calc_mode, rec, keys);
    }
  }
  model::show_message_gr(kPromptRow, 1, -80, " ");
}

}  // namespace quelm::ui
