/*
 * Keeps a copy of the model that a stage menu can put back, and gives the menus small helpers for
 * mask fields and pointer picks. The copy has two halves, the temporary work buffer, which lies
 * outside the object, and four columns held inside it; both are taken and put back together. The
 * pick helpers end on the key code of the full stop, not on the locator's status.
 */
#include "ui/stagemenus/menu_undo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "model/draw/locator.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/materials/material_assignment.h"
#include "model/materials/mech_model_data.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "store/buffers/work_buffer_tmp.h"

namespace quelm::ui {

namespace {

constexpr float kOverlapSlot = 0.001f;  // m
constexpr std::size_t kActionTitleLength = 60;
constexpr const char* kSelectRegion = " Select subregion/superelement, exit with <.>";

template <class Column, class T>
void copy_used(const Column& from, std::vector<T>& to, int hwm) {
  // Rows run from 0 to hwm inclusive, hence the + 1: hwm 3 copies four entries, hwm -1 none. The
  // column's size caps the count.
  to.assign(from.begin(), from.begin() + std::min<std::ptrdiff_t>(hwm + 1, static_cast<std::ptrdiff_t>(from.size())));
}

template <class T, class Column>
void put_back(const std::vector<T>& from, Column& to) {
  // The length comes from the copy, not from the present hwm, so entries beyond the copied rows
  // keep their values.
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) to[i] = from[i];
}

}  // namespace

void MenuUndo::take() {
  store::save_wrkbuf_tmp();
  const model::ModelDb& d = model::db();
  copy_used(d.se_table.expansion, expansion_, d.se_table.hwm);
  copy_used(d.se_table.temperature, temperature_, d.se_table.hwm);
  copy_used(d.se_table.fill_factor, fill_factor_, d.se_table.hwm);
  copy_used(d.ele_table.loss_density, loss_density_, d.ele_table.hwm);
  taken_ = true;
}

void MenuUndo::restore() const {
  // Without a copy of its own, the object would put back whatever the work buffer last held.
  if (!taken_) return;
  store::rest_wrkbuf_tmp();
  model::ModelDb& d = model::db();
  put_back(expansion_, d.se_table.expansion);
  put_back(temperature_, d.se_table.temperature);
  put_back(fill_factor_, d.se_table.fill_factor);
  put_back(loss_density_, d.ele_table.loss_density);
}

void reset_overlap_slots() { model::mech_state().overlap = {kOverlapSlot, kOverlapSlot}; }

// The old setting is read before the switch, so nested scopes unwind correctly.
GraphicsOnScope::GraphicsOnScope() : previous_(grf::view().graphics_on) { grf::view().graphics_on = 1; }
GraphicsOnScope::~GraphicsOnScope() { grf::view().graphics_on = previous_; }

void edit_real_field(const char* name, float& value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 5, term, status);
  msk::mskreal(name, msk::kEditInput, value, 0, term, status);
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}

void show_real_field(const char* name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}

void blank_field(const char* name) {
  int term = 0, status = 0;
  float none = 0.0f;
  msk::mskreal(name, msk::kEditClear, none, 0, term, status);
}

void set_action(std::string_view text) {
  state().model.windings->action_title = blank_pad(text, kActionTitleLength);
}

bool locate_point(int mode, float& x, float& y, int& key) {
  int status = 1;
  float r = 0.0f, phi = 0.0f;
  key = 0;
  model::locate_rph(mode, x, y, key, r, phi, status);
  // True only means that the full stop was not typed; the locator's status is dropped.
  return key != model::kKeyEndPicking;
}

bool pick_region(std::vector<int>& keys, float& x, float& y) {
  model::show_message_gr(23, 1, 5, kSelectRegion);
  for (;;) {
    int key = 0;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(-3, x, y, key, pick_r, pick_phi, pick_status);
    if (key == model::kKeyEndPicking) return false;
    std::vector<std::int32_t> found;
    int mode = model::kPickWinding, status = 0;
    model::get_se_at_pos(x, y, key, mode, found, status);
    // A miss asks for another point under the same message, and keys stays untouched until a
    // region is hit.
    if (status != 0) continue;
    keys.assign(found.begin(), found.end());
    return true;
  }
}

}  // namespace quelm::ui
