#include "ui/pmmotor/pm_motor_sim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/eval/run_side_files.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/grx_file.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/machine_data.h"
#include "msk/mask_front.h"
#include "qsl/backends/fast_script_services.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "ui/cadmenus/ldlq_menu_values.h"
#include "ui/dialogs/hardcopy_dialogs.h"
#include "ui/stagemenus/field_calc_menu.h"

namespace quelm::ui {

namespace pm_motor_sim_detail {
namespace {

constexpr const char* kResultTitle = " PM-Motor Simulation";
constexpr int kKeepModel = 100;

bool ask(const char* question, int preselected) {
  int answer = preselected;
  choice_dialog(question, kChoiceNoYes, answer);
  return answer == kAnswerYes;
}

// The pictures of the run closed: the picture file of the model again, which the end steps
// draw the model into.
void reopen_model_picture() {
  model::close_graphics();
  model::open_grx_file(state().io.file_units->model_file_name);
}

// 14. The end steps: time, the model copy after a failure, the files, the protocol, the model
// drawn again.
void end_steps(PmSimFlags& f, std::int32_t timer, int orientation) {
  ProgramState& s = state();
  io::FileUnits& units = *s.io.file_units;
  // `timer` holds the clock's reading at the start: the block gets the seconds since then.
  std::int32_t hour = 0, minute = 0;
  calc::time_calc(timer, hour, minute);
  if (units.result_unit > 0) calc::write_time_calc(units.result_unit, timer);
  if (f.error > 0 && f.error != kKeepModel) store::rest_wrkbuf_tmp();
  calc::close_fast_run_files(units, f.side_files, calc::RunFiles::Keep);
  pm_sim_clear_density_paths();
  write_protocol_line(kPmSimEndLine);
  model::redraw_pictures();
  model::set_window_ndchn(1);
  model::draw_model();
  model::draw_all_se(4);
  s.grf.hardcopy->orientation = orientation;
}

}  // namespace
}  // namespace pm_motor_sim_detail

void pm_sim_movie(PmSimFlags& f) {
  ProgramState& s = state();
  f.movie_kind = 0;
  s.calc.results->motor_sim.movie_kind = 0;
  if (!pm_motor_sim_detail::ask(kPmSimAskMovie, kAnswerNo)) return;
  int kind = 1;
  choice_dialog(" ( 1 ):Cont+F-lines, ( 2 ):|B|+F-lines, ( 3 ):De-Magn-H", -2, kind);
  f.movie_kind = std::clamp(kind, 1, 3);
  s.calc.results->motor_sim.movie_kind = f.movie_kind;
  int style = 1;
  choice_dialog(" Style of picture: portrait or landscape ", 7, style);
  s.grf.hardcopy->orientation = style;
}

void fem_pm_syn_motor_sim(float& pass_1, float& pass_2, std::string& title, float& current,
                          float& period) {
  using namespace pm_motor_sim_detail;  // NOLINT(google-build-using-namespace)
  (void)pass_1;
  (void)pass_2;
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  calc::MultiWdgTab& wdg = *s.calc.multi_wdg;
  calc::SolverControl& sc = *s.calc.solver;
  io::FileUnits& units = *s.io.file_units;
  if (title.find_first_not_of(' ') == std::string::npos) title = blank_pad(kResultTitle, 80);
  // 1. Start; the protocol's start line, which every road closes with its end line.
  write_protocol_line(blank_pad(kPmSimStartLine, 80));
  PmSimFlags f;
  current = 0.0f;
  period = 0.0f;
  units.result_unit = 0;
  mc.force_dens_eval = 0;
  s.calc.results->motor_sim.movie_kind = 0;
  pm_sim_clear_density_paths();
  grf::view().graphics_on = 1;
  if (sc.maxcop < 1e-6f) sc.maxcop = 1e-5f;
  if (mp.num_par_wdgs < 1.0f) mp.num_par_wdgs = 1.0f;
  sc.relax_fact = 0.2f;
  c.ctrl_word_block.set_integer(13, 1);
  {
    int key = sc.watch_element;
    if (!model::check_ele_key(key)) sc.watch_element = 0;
  }
  sc.maxit = 1;
  {
    int st = 0;
    std::string t1, t2;
    qsl::check_bcond_fast(st, t1, t2);
  }
  if (c.nonlin_flag != 0) sc.maxit = static_cast<int>(std::lround(s.calc.fe_contr->num_nonl_it));
  std::int32_t timer = 0, hour = 0, minute = 0;
  calc::time_calc(timer, hour, minute);
  const int orientation_before = s.grf.hardcopy->orientation;
  // 2. The kind of machine.
  f.linear = c.coord_system == kCoordCartesian || c.coord_system == kCoordRz ? 1 : 0;
  mc.linear_flag = f.linear;
  if (f.linear != 0) mp.speed = std::fabs(mp.speed);
  else if (!(mp.speed > 0.0f)) mp.speed = calc::kDefaultRunSpeed;
  f.speed = mp.speed;
  std::vector<std::int32_t> keys(200, 0);
  {
    int found = 0, armature = 0, st = 0, se_found = 0;
    float exc_current = 0.0f, radius = mp.fc_radius;
    model::winding_geometry(keys, found, armature, f.excited, exc_current, f.reluctance,
                            f.magnets, se_found, radius, st);
    mp.fc_radius = radius;
    model::airgap_radius_nodes(mp.fc_radius);
  }
  // 3. What to simulate.
  if (ask(kPmSimAskFe, kAnswerYes)) {
    if (ask(kPmSimAskNoLoad, kAnswerNo)) {
      f.noload = 1;
    } else {
      f.load = 1;
      f.noload = ask(kPmSimAskLoad, kAnswerNo) ? 0 : 1;
    }
    if (f.noload != 0 && f.load != 0 && f.linear == 0 && f.reluctance == 0)
      f.optimise = ask(kPmSimAskOptimise, kAnswerNo) ? 1 : 0;
  }
  // 4. The result file.
  {
    int unit = 0, flag = 1;
    std::string comment;
    calc::open_file_data(unit, flag, comment, 0, "BCH", blank_pad(kPmSimMagnetHeader, 80));
    if (flag == 0 && unit > 0) units.result_unit = unit;
  }
  // 5. From the stored results.
  if (f.noload == 0 && f.load == 0) {
    mc.ldlq_fixed_flag = 0;
    set_ldlq_menu_values();
    reopen_model_picture();
    end_steps(f, timer, orientation_before);
    return;
  }
  // 6. The current file and its check.
  f.error = 0;
  pm_sim_current_check(f, title);
  if (f.error != 0 || units.result_unit < 1) {
    f.error = 0;  // nothing has been changed that the model copy would have to undo
    end_steps(f, timer, orientation_before);
    return;
  }
  // 7. The result tables.
  mc.currents.fill(1.0f);
  if (f.noload != 0 && f.load != 0) *s.calc.results = calc::CalcResults{};
  // 8. Pictures.
  pm_sim_movie(f);
  const int orientation = orientation_before;  // put back at the end
  // 9. Force density.
  pm_sim_force_density(f);
  // 10. The motor data.
  for (std::size_t i = 0; i < f.saved_amplitudes.size(); ++i) wdg.amplitude[i] = f.saved_amplitudes[i];
  pm_sim_motor_data(f, title);
  current = f.current;
  period = f.period;
  // 11. Regions, movement, paths.
  pm_sim_paths(f, title);
  if (f.returned) return;
  if (f.error != 0 || mc.n_path1 < 3) {
    f.error = 0;
    end_steps(f, timer, orientation);
    return;
  }
  // 12. The simulation: the motor data once more into the catalogue (the paths may have
  // changed the period field), its three per-entry reals cleared.
  {
    msk::open_mask("MFFIELDD", 0);
    std::vector<int> menu;
    field_calc_option(menu);
  }
  pm_sim_store_motor_data(f);
  {
    model::CadParamTable& cat = *s.model.cad_params;
    const std::size_t own = model::CadParamTable::cell(f.group, f.entry);
    for (std::size_t k = 0; k < 3; ++k) cat.gvalue[k][own] = 0.0f;
  }
  calc::PmSimServices services;
  // The simulation's checkpoints of the model (around the phase windings of a short run) are
  // kept in memory: the model file stays as the user last saved it, and what the user has not
  // saved is neither written nor lost.
  auto checkpoint = std::make_shared<std::optional<store::StageEntryCopy>>();
  services.save_model = [checkpoint] {
    checkpoint->emplace();
    return 0;
  };
  services.restore_model = [checkpoint] {
    return checkpoint->has_value() ? (*checkpoint)->restore() : 0;
  };
  services.save_fast = [] { return store::save_wrkbuf_fast(); };
  services.restore_fast = [] { return store::rest_wrkbuf_fast(); };
  services.multi.save_undo = store::save_wrkbuf_tmp;
  services.multi.save_temp = store::save_wrkbuf_tmp_new;
  services.multi.protocol = qsl::fast_protocol_line;
  calc::pm_sim_dialog_simulate(f, std::move(services));
  if (f.noload != 0 && f.load == 0) ask_hardcopy();
  // 13. The result sections.
  if (calc::pm_sim_dialog_sections(f, units.result_unit)) {
    reopen_model_picture();
    if (f.load != 0 && c.batch_mode == 0) set_ldlq_menu_values();
  } else if (state().calc.multi_ctrl->num_move_pos != 0) {
    // A run of no position was refused and has said why.
    write_mess(kPmSimFewSteps);
  }
  end_steps(f, timer, orientation);
}

}  // namespace quelm::ui
