/*
 * Puts part of the shared program state back to start values: layout numbers, plot window,
 * colours, control flags and a few model values. It works through the pointers that state() holds,
 * so the parts they point to must exist before the call. The model name is read here, not set; the
 * rotor input is cleared last.
 */
#include "store/defaults/main_settings.h"

#include <algorithm>

#include "base/zeroed_column.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/runs/multi_ctrl.h"
#include "grf/grf_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/windings/excitation.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/template_state.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"

namespace quelm {

namespace {

// Superelement outlines start black; saving a colour set gives them the contour colour.
constexpr int kStartOutlineColour = 8;

constexpr std::int32_t kStartColours[grf::kColourEntries] = {8, 2, 8, 8, 8, 8, 8, 10, 8, 8,
                                                            8, 3, 1, 1, 4, 8, 4, 3,  5};

void clear_sp_rotor_input(model::SpRotorCommon& sp) {
  sp.sp_ein_values.fill(0.0);
  // Only the first 32 values are cleared; any beyond them keep their contents.
  std::fill_n(sp.sp_extra_values.begin(), 32, 0.0);
  sp.sp_fem_values.fill(0.0);
  sp.sp_model_built = 0;
  sp.sp_ein_file.clear();
  sp.sp_fem_file.clear();
  for (auto& name : sp.sp_curve_names) name.clear();
  fill_column(sp.work, 0);
}

}  // namespace

void init_main_settings() {
  ProgramState& s = state();

  io::ModelFileState& mf = *s.io.model_file;
  grf::ViewState& view = *s.grf.view;
  view.model_title = mf.model_name.substr(0, io::kModelTitleLength);
  // read_into_state takes this number as the layout of the file it reads, so a different layout
  // must be set after this call.
  mf.data_layout_no = io::kDataLayoutNo;
  mf.read_layout_no = io::kDataLayoutNo;

  s.grf.kernel->zoom_window = {-1.0f, 1.0f, -1.0f, 1.0f};
  grf::DrawParam& draw = view.draw_param;
  draw.prev_window = {-1.0f, 1.0f, -1.0f, 1.0f};
  draw.locator_word = 0;
  view.max_dist = 0.012f;
  draw.shrink = 1.0f;

  view.colour_count = grf::kColourEntries;
  view.background_colour = 7;
  view.locator_colour = 5;
  s.grf.kernel->outline_colour = kStartOutlineColour;
  s.grf.plot->curve_colour = 7;
  s.grf.plot->plot_word = 8;
  // colour_var counts from 1 and the table from 0: colour 8 takes kStartColours[7], which is 10.
  for (int k = 1; k <= grf::kColourEntries; ++k) grf::colour_var(k) = kStartColours[k - 1];

  ControlState& control = *s.base.control;
  control.device = kDevicePointer;
  control.coord_system = kCoordCartesian;  // `init_defaults` sets its own value
  control.field_freq = 0.0f;
  control.nonlin_flag = 0;
  control.field_solution_switch = false;

  // correct_values replaces non-positive frequencies in entries 1 and 2 only, so a 0 in entry 3
  // stays 0.
  s.model.fe_loss->basfreq[3] = 0.0f;
  s.base.machine->num_pol_pair = 0;
  s.base.machine->move_period = 0.0f;
  s.model.excitation->t1 = 0.0f;
  s.calc.multi_ctrl->switches.fill(false);
  s.model.templates->main_switch = false;
  control.ctrl_word_block.set_logical(kWordTemplateLogical, false);

  // model_unit is untouched, and save_wrkbuf asks the unit table for its file name, so clearing
  // this one does not stop a save.
  s.io.file_units->model_file_name.clear();
  clear_sp_rotor_input(*s.model.sp_rotor);
}

}  // namespace quelm
