#include "app/program_state.h"

#include "calc/control_state.h"
#include "calc/mc_spline.h"
#include "grf/grf_state.h"
#include "io/dir_search.h"
#include "io/file_dirs.h"
#include "io/unit_table.h"
#include "msk/msk_state.h"
#include "platform/console_screen.h"
#include "platform/terminal_device.h"
#include "app/startup_state.h"
#include "qsl/numeric_helpers.h"
#include "qsl/qsl_state.h"
#include "model/mc_curve_data.h"
#include "model/mc_key_curves.h"
#include "model/model_db.h"
#include "msk/lun_pool.h"
#include "ui/view_state.h"

namespace quelm {

ProgramState::ProgramState()
    : units(std::make_unique<io::UnitTable>()),
      dir_search(std::make_unique<io::DirSearch>()),
      file_dir_table(std::make_unique<io::FileDirTable>()),
      msk_lun_pool(std::make_unique<msk::LunPool>()),
      tty(std::make_unique<platform::TtyRestore>()),
      console(std::make_unique<platform::ConsoleState>()),
      msk(std::make_unique<msk::MskState>()),
      control(std::make_unique<calc::ControlState>()),
      startup(std::make_unique<app::StartupState>()),
      qsl(std::make_unique<qsl::QslState>()),
      qsl_numeric(std::make_unique<qsl::NumericHelperState>()),
      model_db(std::make_unique<model::ModelDb>()),
      mc_key_curves(std::make_unique<model::McKeyCurves>()),
      mc_curve_data(std::make_unique<model::McCurveData>()),
      mc_spline_store(std::make_unique<calc::McSplineStore>()),
      grf(std::make_unique<grf::GrfState>()),
      view(std::make_unique<ui::ViewState>()) {}

// The console goes first: it gives the terminal back while the rest still stands.
ProgramState::~ProgramState() { console.reset(); }

namespace {
// The only mutable static of the program: the current state object.
std::unique_ptr<ProgramState>& current_state() {
  static std::unique_ptr<ProgramState> current;
  return current;
}
}  // namespace

ProgramState& state() {
  auto& current = current_state();
  if (!current) current = std::make_unique<ProgramState>();
  return *current;
}

void reset_state() {
  auto& current = current_state();
  current.reset();  // closes what the old state had connected before the new one starts
  current = std::make_unique<ProgramState>();
}

}  // namespace quelm
