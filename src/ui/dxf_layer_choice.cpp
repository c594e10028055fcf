/*
 * Fills the flags of a layer list in one of three ways: a batch run flags all the names without
 * opening the mask, a set error_flag puts one typed name in place of the list, and otherwise
 * repeated menu picks flag names one at a time.
 */
#include "ui/dxf_layer_choice.h"

#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/cad/dxf_layers.h"
#include "model/templates/template_state.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "ui/files/file_pick_box.h"

namespace quelm::ui {

namespace dxf_layer_choice {

constexpr int kPlacement = 10;
constexpr int kLayerText = 40;

}  // namespace dxf_layer_choice

void select_dxf_layers(model::DxfLayerList& layers, int error_flag, int& status) {
  using namespace dxf_layer_choice;  // NOLINT(google-build-using-namespace)
  status = 0;
  // A reference into the program state: what is assigned below presets DXFLAY at the next typed
  // choice.
  std::string& remembered = state().model.cad_exchange->dxf_layer_text;
  const std::size_t count = layers.names.size();
  // Clears earlier choices and gives flags the length of names, which the index of a pick relies
  // on.
  layers.flags.assign(count, 0);
  if (control().batch_mode != 0) {
    layers.flags.assign(count, 1);
    return;
  }
  msk::open_mask("MFCADEX", kPlacement);
  int term = 0, done = 0;
  if (error_flag != 0) {
    write_mess_at(23, 1, 0, " Input layer of DXF-file:");
    std::string text = blank_pad(remembered, kLayerText);
    msk::mskchar("DXFLAY", msk::kEditShow, text, 0, term, done);
    msk::mskchar("DXFLAY", msk::kEditInput, text, 0, term, done);
    msk::mskchar("DXFLAY", msk::kEditShow, text, 0, term, done);
    write_mess_at(23, 1, -80, " ");
    layers.names = {std::string(trimmed(text))};
    layers.flags = {1};
    remembered = layers.names.front();
    return;
  }
  const std::string title = blank_pad("     *** SELECT LAYER ***", kLayerText);
  // Each pick starts next to the one before, on its page.
  NamePickPlace place;
  // Picking a layer again uses up a pass but sets no further flag.
  for (std::size_t pick = 0; pick < count; ++pick) {
    int chosen = 0, menu_status = 0;
    std::string name;
    name_list_select(layers.names, model::kDxfPickableLayers, title, chosen, name, menu_status,
                     &place);
    if (menu_status != 0) {
      if (pick == 0) {
        status = menu_status;
        return;
      }
      break;
    }
    // The menu counts from 1: choice 3 sets flags[2].
    layers.flags[static_cast<std::size_t>(chosen - 1)] = 1;
  }
  status = 0;
  if (count > 0) remembered = layers.names.front();
  std::string text = blank_pad(remembered, kLayerText);
  msk::mskchar("DXFLAY", msk::kEditShow, text, 0, term, done);
}

}  // namespace quelm::ui
