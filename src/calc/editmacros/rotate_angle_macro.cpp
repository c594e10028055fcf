// rotate_angle: the moving part of a polar model (the rotor side or the stator side of the air
// gap) turned to an absolute angle and joined again with the fixed part. The unturned model is
// kept in the temporary model buffer as the base that every call starts from.
#include "calc/editmacros/edit_macros.h"

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/rotor_turn.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/transform/rotor_move.h"

namespace quelm::calc {

namespace {

constexpr int kRotateSlot = 26;
constexpr int kRotateMacroGroup = 4;
constexpr int kRotateEntry = 7;
constexpr int kLineLength = 53;
constexpr int kTitleLength = 40;
constexpr int kRotatePathColour = 1;

// The run in history slot 26: group, entry, run name, the catalogue title, and per parameter
// the first 40 characters of its catalogue line and its value; the catalogue lines and values
// also into the macro table. Name and counts of the slot stay as they are.
void record_rotation(const TplPar& par) {
  ControlState& c = control();
  c.model_part_idx = kRotateSlot;
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(kRotateMacroGroup, kRotateEntry, lines, title, nlines, kLineLength, kTitleLength);

  model::CadParamHistory::Slot& slot = state().model.cad_history->slot(kRotateSlot);
  slot.group = kRotateMacroGroup;
  slot.entry = kRotateEntry;
  slot.text = "rotate_angle";
  slot.text_1 = title;
  model::CadParamTable& table = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(kRotateMacroGroup, kRotateEntry);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    slot.labels[k] = std::string_view(lines[k]).substr(0, kTitleLength);
    slot.values[k] = par[k];
    table.param_line[k][cell] = lines[k];
    table.value[k][cell] = par[k];
  }
}

void redraw_all_chains() {
  model::redraw_pictures();
  model::set_window_ndchn(1);
  model::draw_model();
}

// The position of the last pointer input, read until the full stop ends the input.
void pick_air_gap_point(float& x, float& y) {
  state().calc.multi_ctrl->path_mode = 0;
  redraw_all_chains();
  constexpr const char* kAsk = " Pointer in airgap, terminate with < . >,";
  model::show_message_gr(23, 1, -80, kAsk);
  model::show_message_gr(23, 1, 5, kAsk);
  int key = model::kKeyEndPicking;
  do {
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(-6, x, y, key, pick_r, pick_phi, pick_status);
  } while (key != model::kKeyEndPicking);
  model::show_message_gr(23, 1, -80, kAsk);
  redraw_all_chains();
}

// Whether the move path parts the model into a moving and a fixed part that both hold elements.
bool both_sides_present() {
  const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  model::move_region_sets() = model::MoveRegionSets{};
  float cx = 0.0f, cy = 0.0f;
  int winding_side = 0;
  model::sel_moving_region(mc.n_path1, mc.path1_x, mc.path1_y, 0, {}, {}, cx, cy, winding_side);
  const model::MoveRegionSets& sets = model::move_region_sets();
  return !sets.inside.empty() && !sets.outside.empty() && !sets.nodes.empty();
}

}  // namespace

void makro_rotate_angle(TplPar& par, TplGpar&, TplIpar&, int& ierr, std::string&,
                        const EditMacroServices& io) {
  if (model::get_numel() <= 1) return;
  ControlState& c = control();
  const bool stator_moves = model::nint(par[1]) <= 0;
  model::set_move_outer_region(stator_moves ? 1 : 0);
  float radius = par[3] / 1000.0f;

  bool held = c.rotate_base_saved != 0;
  if (held) {
    io.restore_tmp();
  } else {
    io.save_tmp();
    // A save that kept nothing: the next turn starts from the model as it stands.
    held = state().io.model_file->saved(io::WorkBuffer::TempModel) != 0;
  }
  // Every exit from here on leaves the base marked as held when the buffer holds it.
  struct BaseHeld {
    bool held;
    ~BaseHeld() { control().rotate_base_saved = held ? 1 : 0; }
  } base_held{held};

  record_rotation(par);
  if (c.coord_system != kCoordPolar) return;
  if (radius == 0.0f) {
    if (c.batch_mode != 0) return;
    float x = 0.0f, y = 0.0f;
    pick_air_gap_point(x, y);
    radius = std::sqrt(x * x + y * y);
    par[3] = 1000.0f * radius;
    if (radius == 0.0f) return;
  }

  ierr = 0;
  calc::PathSpec spec;
  spec.kind = 1;
  spec.colour = kRotatePathColour;
  spec.x1 = radius;
  calc::new_move_path(spec);
  if (!both_sides_present()) return;

  // The turn of a single position: the join starts from polarity 1 with a one-degree period
  // tolerance; its status is the macro's.
  int polarity = 0;
  float tolerance = 0.0f;
  std::string reason;
  calc::rotate_rotor_airgap(radius, par[2], stator_moves ? 0 : 1, 0, polarity, tolerance, ierr,
                            reason);
  redraw_all_chains();
}

}  // namespace quelm::calc
