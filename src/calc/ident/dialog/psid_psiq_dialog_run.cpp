#include "calc/ident/dialog/psid_psiq_dialog_run.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/eval/run_side_files.h"
#include "calc/ident/dialog/ident_run_reset.h"
#include "calc/magstat/calc_timer.h"
#include "calc/magstat/curve_loading.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/materials/magnet_defaults.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace psid_psiq_dialog_run_detail {
namespace {

constexpr std::size_t kTitleLength = 80;
constexpr float kRelaxation = 0.2f;
constexpr int kPasses = 300;
constexpr int kDialogPositions = 30;

}  // namespace
}  // namespace psid_psiq_dialog_run_detail

float psid_psiq_dialog_set_up(const PsidPsiqDialogServices& services) {
  using namespace psid_psiq_dialog_run_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  MultiCtrl& mc = *s.calc.multi_ctrl;
  SolverControl& sc = *s.calc.solver;
  FeContrData& fe = *s.calc.fe_contr;
  io::FileUnits& units = *s.io.file_units;
  grf::view().graphics_on = 1;
  if (units.result_unit > 0) io::file_close_keep(units.result_unit);
  units.result_unit = 0;
  services.protocol(blank_pad(kPsidPsiqProtocolStart, kTitleLength));
  sc.relax_fact = kRelaxation;
  mc.max_passes = kPasses;
  s.model.magnet->temp_factor = 1.0f;
  {
    int key = sc.watch_element;
    if (key != 0 && !model::check_ele_key(key)) sc.watch_element = 0;
  }
  if (mp.num_par_wdgs < 1.0f) mp.num_par_wdgs = 1.0f;
  const float demagn_kept = fe.allow_demagn;
  services.save_tmp();
  {
    // The curves read for the runs: a model opened with its curves attached has them not yet
    // in memory, and its no-load run would be refused for them. As in the Ld-Lq dialogue, a
    // model whose curves cannot be read goes on linear, the loader has said what it lacks.
    std::string curves, check;
    (void)load_mc_for_calc(curves, check);
  }
  if (c.nonlin_flag != 0) sc.maxit = static_cast<int>(std::lround(fe.num_nonl_it));
  if (c.coord_system != kCoordPolar) mc.linear_flag = 1;
  else if (mp.speed <= 0.0f) mp.speed = kDefaultRunSpeed;
  {
    int unit = 0, flag = 1;
    std::string text;
    open_file_data(unit, flag, text, 0, "BCH", blank_pad(kPsidPsiqResultHeading, kTitleLength));
    if (flag == 0) units.result_unit = unit;
  }
  mc.num_windings = 0;
  clear_ident_results();
  s.model.windings->action_title = blank_pad("Psid-Psiq-Id", 60);
  mc.num_move_pos = kDialogPositions;
  return demagn_kept;
}

void psid_psiq_dialog_end(const PsidPsiqDialogEnd& end, std::vector<int>& side_files,
                          const PsidPsiqDialogServices& services) {
  using namespace psid_psiq_dialog_run_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  io::FileUnits& units = *s.io.file_units;
  s.calc.fe_contr->allow_demagn = static_cast<float>(std::lround(end.allow_demagn));
  if (units.result_unit > 0) write_time_calc(units.result_unit, end.timer);
  close_fast_run_files(units, side_files, RunFiles::Keep);
  services.protocol(blank_pad(kPsidPsiqProtocolEnd, kTitleLength));
  // An end before the mask was read keeps the model's skew: nothing of this run has touched
  // it yet, and clearing it would lose the designer's skew to a dialogue given up.
  if (end.mask_read) {
    MachineParam& mp = *s.base.machine;
    mp.skew_angle = end.skew_angle;
    mp.nskew = static_cast<std::int32_t>(std::lround(end.skew_sections));
  }
}

}  // namespace quelm::calc
