#include "app/app_view_hooks.h"

#include <memory>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/runs/multi_ctrl.h"
#include "grf/view_hooks.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_label_block.h"
#include "model/draw/picture_management.h"
#include "model/draw/winding_drawing.h"
#include "msk/input_log.h"
#include "msk/mask_library.h"
#include "store/modelfile/param_file.h"
#include "ui/cad_centring.h"
#include "ui/dialogs/graf_panels.h"
#include "ui/geometry_pick.h"
#include "ui/graphics_param.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "grf/plot_settings.h"
#include "ui/dialogs/hardcopy_dialogs.h"
#include "ui/files/cad_exchange_dialog.h"

namespace quelm::app {

namespace {

// The pointer picks' records of the input log (".MLO"): "GLOCAT: ", x, y and the key.
constexpr int kLocatorRecordLength = 50;

class AppViewHooks : public grf::ViewHooks {
 public:
  void message_ok(std::string_view text) override { model::message_ok_unless_script(text); }
  void close_inset_view() override { model::close_inset_view(); }
  void draw_view_frame(int clear) override { model::draw_view_frame(clear); }
  void save_par() override { store::save_par(); }
  void rest_par() override { store::rest_par(); }
  // While an input log is played back every pick comes from its next record; a line that is
  // none ends the playback (the mask library reports it) and the pick comes from the window.
  bool logged_locator(std::string& record) override {
    if (!msk::msk_replaying()) return false;
    int found = 0;
    msk::msklog_read(record, kLocatorRecordLength, found);
    return found != 0;
  }
  // While an input log is written every pick is recorded in it.
  void log_locator(std::string_view record) override { msk::msklog_write(record); }

  void graphics_menu() override { ui::fem_graf_param(); }
  void snap_point(float& x, float& y, int& status, int pick_mode) override {
    ui::snap_point(x, y, status, pick_mode);
  }
  void geom_point_near(float& x, float& y, int& status, int pick_mode) override {
    int last_point = 0, line_key = 0;
    ui::find_geom_point_near(x, y, status, pick_mode, last_point, line_key);
  }
  void toggle_coordinates() override { ui::reset_view_par(); }
  void shift_model_origin(float px, float py) override { ui::shift_model_origin(px, py, 1, 0); }
  int cad_exchange(int mode) override {
    int status = 0, refine = 1;
    std::string name(1023, ' ');
    ui::fem_cadex(mode, status, refine, name);
    return status;
  }
  void draw_flux_lines() override {
    int number = state().grf.flux_lines->num_flines;
    calc::draw_flux_lines(number);
  }
};

// The operating point of the label block from the results of the machine calculations: the
// current and current angle of the current load case of the multi-position run (its snapshot
// index, 1 to 3, else 1).
class CalcLabelSource : public model::PictureLabelSource {
 public:
  model::PictureOperatingPoint operating_point() override {
    const calc::CalcResults& r = *state().calc.results;
    const int last = state().calc.multi_ctrl->snapshot_index;
    const int load_case = last >= 1 && last <= 3 ? last : 1;
    const auto i = static_cast<std::size_t>(load_case - 1);
    model::PictureOperatingPoint p;
    p.current = r.snapshot_current[i];
    p.current_angle = r.snapshot_beta[i];
    p.unit_mode = state().calc.multi_ctrl->linear_flag;
    return p;
  }
};

// The hardcopy dialog of the mask screen for the calculations and drawings below the menus.
class ScreenHardcopyDialog : public model::HardcopyDialog {
 public:
  bool run() override {
    if (unattended_run()) return false;
    ui::hardcopy_menu();
    return true;
  }
  void script_hardcopy() override { ui::write_script_hardcopy(); }
};

}  // namespace

void install_app_view_hooks() {
  grf::install_view_hooks(std::make_unique<AppViewHooks>());
  state().model.picture_labels = std::make_unique<CalcLabelSource>();
  state().model.hardcopy_dialog = std::make_unique<ScreenHardcopyDialog>();
}

}  // namespace quelm::app
