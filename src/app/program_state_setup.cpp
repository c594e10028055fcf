/*
 * Builds the record groups that make up a run's state and owns the pointer to the current one.
 * Group constructors give every record its start object; the model and calculation groups also
 * receive functions of other layers, through which their code calls back. ProgramState joins the
 * groups, and start_new_state exchanges one whole state for another before applying the defaults.
 * first_state does this when no state exists, reset_state on every call. A record's constructor
 * must not ask for the state, which is installed only after all groups are built.
 */
#include "base/program_state.h"

#include "app/exit_roads.h"
#include "base/startup_state.h"
#include "calc/multi/calc_results.h"
#include "base/control_state.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/multi_results.h"
#include "calc/fe/element_state.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/eval_menu.h"
#include "calc/fieldplot/field_plot_state.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/draw/picture_label_block.h"
#include "model/draw/hardcopy.h"
#include "base/messages.h"
#include "base/work_control.h"
#include "calc/losses/demag_check.h"
#include "calc/losses/loss_state.h"
#include "model/materials/mc_spline.h"
#include "calc/mech/mech_records.h"
#include "calc/thermal/therm_records.h"
#include "calc/pmsim/pm_sim_current_curves.h"
#include "model/runs/multi_ctrl.h"
#include "calc/ident/dialog/ident_currents.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "calc/fe/ele_integration.h"
#include "calc/fe/element_flux.h"
#include "calc/eval/flux_linkage.h"
#include "calc/magstat/node_vp_local.h"
#include "calc/eval/path_trace.h"
#include "calc/eval/smx_matrix.h"
#include "calc/eval/run_report.h"
#include "calc/parallel/position_farm.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"
#include "calc/magstat/calc_timer.h"
#include "calc/solver/sparse_state.h"
#include "calc/turbo/sm_run_steps.h"
#include "calc/magstat/static_field_state.h"
#include "calc/ident/template/load_tables.h"
#include "calc/ident/rotor/rotid_state.h"
#include "store/defaults/default_state.h"
#include "store/buffers/work_buffers.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffer_frame.h"
#include "store/buffers/mech_work_buffer.h"
#include "store/buffers/ts_work_buffer.h"
#include "io/files/dir_search.h"
#include "model/draw/drawing_work.h"
#include "model/cad/geometry_edit_state.h"
#include "model/draw/dxf_entities.h"
#include "calc/solver/elemat_file.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "store/modelfile/model_file_image.h"
#include "store/modelfile/param_file.h"
#include "io/files/run_scratch.h"
#include "io/files/model_lock.h"
#include "io/units/unit_table.h"
#include "io/units/write_checks.h"
#include "model/templates/cad_param_table.h"
#include "grf/gd_device.h"
#include "grf/grf_state.h"
#include "model/materials/curve_data.h"
#include "model/windings/excitation.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/db_snapshots.h"
#include "model/db/field_routines.h"
#include "model/chains/ndchn_state.h"
#include "model/windings/winding_tables.h"
#include "model/windings/machine_data.h"
#include "model/regions/magnet_scan.h"
#include "model/materials/material_state.h"
#include "model/materials/mech_therm_data.h"
#include "model/materials/mech_model_data.h"
#include "model/pressfit/press_fit_run.h"
#include "model/templates/sp_rotor_common.h"
#include "model/turbo/sm_model_common.h"
#include "model/regions/superel_state.h"
#include "model/templates/template_state.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/range_transform.h"
#include "model/transform/rotor_move.h"
#include "model/windings/winding_branches.h"
#include "model/templates/tpl_param_rec.h"
#include "model/transform/transf_work.h"
#include "io/units/lun_pool.h"
#include "msk/msk_state.h"
#include "platform/console_screen.h"
#include "platform/mq_front.h"
#include "platform/terminal_device.h"
#include "platform/worker_processes.h"
#include "qsl/backends/lua_displace.h"
#include "qsl/commands/move_direct.h"
#include "qsl/backends/numeric_helpers.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/qcl/qcl_line_editor.h"
#include "model/mesh/mesh_settings.h"
#include "calc/asyn/induction_motor.h"
#include "grf/view_state.h"
#include "grf/plot_settings.h"
#include "calc/makro/makro_auto_state.h"
#include "ui/stagemenus/bcond_menu.h"
#include "ui/stagemenus/force_integ_menu.h"
#include "ui/stagemenus/transf_menu.h"
#include "ui/stagemenus/analysis_menu.h"
#include "ui/polyline_input.h"
#include "model/materials/punch_zones.h"
#include "ui/asyn_path_entry.h"
#include "ui/field_masks.h"
#include "ui/files/screen_file_questions.h"

namespace quelm {

// Members are initialised in the order the struct declares them, not in the order of this list. If
// one record's constructor throws, the records already built are destroyed and no state comes into
// being.
BaseRecords::BaseRecords()
    : messages(std::make_unique<MessageSink>()),
      startup(std::make_unique<StartupState>()),
      control(std::make_unique<ControlState>()),
      machine(std::make_unique<MachineParam>()),
      motor_sim(std::make_unique<MotorSimParam>()),
      work(std::make_unique<WorkControl>()) {}
// Defaulted here because std::unique_ptr can delete a record only where its type is complete, and
// the includes above supply the full types. The same holds for the other group destructors.
BaseRecords::~BaseRecords() = default;

// tty is a record apart from console, so it still stands while ~ProgramState destroys the console
// ahead of everything else.
PlatformRecords::PlatformRecords()
    : tty(std::make_unique<platform::TtyRestore>()),
      console(std::make_unique<platform::ConsoleState>()),
      mq(std::make_unique<platform::MqFrontState>()),
      workers(std::make_unique<platform::WorkerRegistry>()) {}
// Within a ProgramState the console pointer is already null by now, as the body of ~ProgramState
// runs before the destructors of its members; the console is therefore not destroyed twice.
PlatformRecords::~PlatformRecords() = default;

// file_questions comes from a ui factory, so its concrete type is chosen there. wqmain closes
// units explicitly with close_all, because a failure met only in this destructor at process end
// could no longer change the status it returns.
IoRecords::IoRecords()
    : writes(std::make_unique<io::WriteChecks>()),
      units(std::make_unique<io::UnitTable>()),
      dir_search(std::make_unique<io::DirSearch>()),
      file_dir_table(std::make_unique<io::FileDirTable>()),
      lun_pool(std::make_unique<io::LunPool>()),
      file_units(std::make_unique<io::FileUnits>()),
      model_file(std::make_unique<io::ModelFileState>()),
      scratch(std::make_unique<io::RunScratch>()),
      model_lock(std::make_unique<io::ModelLock>()),
      file_questions(ui::make_screen_file_questions()) {}
IoRecords::~IoRecords() = default;

MskRecords::MskRecords()
    : masks(std::make_unique<msk::MskState>()) {}
MskRecords::~MskRecords() = default;

// wqmain fetches the state before it installs the graphics window, so these records stand when
// gd_install runs.
GrfRecords::GrfRecords()
    : kernel(std::make_unique<grf::GrfState>()),
      device(std::make_unique<grf::GdState>()),
      view(std::make_unique<grf::ViewState>()),
      plot(std::make_unique<grf::PlotState>()),
      disp_panel(std::make_unique<grf::DispPanelState>()),
      locator(std::make_unique<grf::LocatorState>()),
      flux_lines(std::make_unique<grf::FluxLineParam>()),
      hardcopy(std::make_unique<grf::HardcopyParam>()),
      field_eval_plot(std::make_unique<grf::FieldEvalPlot>()),
      plot_buffers(std::make_unique<grf::PlotBuffers>()) {}
GrfRecords::~GrfRecords() = default;

// snapshots and field_routines are filled with functions by position, so a changed field order in
// DbSnapshots or FieldRoutines must be followed here; two entries of equal signature could be
// exchanged without a compile error. snapshots takes save and restore pairs for tmp, fast and
// memory, in that order. The static_cast picks the ele_induc overload with an int and two float
// references. The lambda looks up the state when called, not now while it is still being built, so
// after reset_state it acts on the new solver record.
ModelRecords::ModelRecords()
    : db(std::make_unique<model::ModelDb>()),
      snapshots(std::make_unique<model::DbSnapshots>(
          model::DbSnapshots{store::save_wrkbuf_tmp, store::rest_wrkbuf_tmp,
                             store::save_wrkbuf_fast, store::rest_wrkbuf_fast,
                             store::save_wrkbuf_memory, store::rest_wrkbuf_memory})),
      field_routines(std::make_unique<model::FieldRoutines>(model::FieldRoutines{
          calc::calc_ele_int_vp, calc::calc_node_vp_local,
          static_cast<void (*)(int, float&, float&)>(calc::ele_induc), calc::calc_flux_wdg_sr,
          [] { state().calc.solver->nonlin_mode = 1; }, calc::trace_circle_mesh})),
      mesh_index(std::make_unique<model::MeshIndex>()),
      mc_key_curves(std::make_unique<model::McKeyCurves>()),
      mc_splines(std::make_unique<model::McSplineStore>()),
      ndchn(std::make_unique<model::NdchnState>()),
      dxf_capture(std::make_unique<model::DxfCaptureState>()),
      transf_work(std::make_unique<model::TransfWork>()),
      drawing(std::make_unique<model::ModelDrawingWork>()),
      mc_curve_data(std::make_unique<model::McCurveData>()),
      magnet(std::make_unique<model::MagnetDefaults>()),
      curves(std::make_unique<model::CurveSettings>()),
      mech_materials(std::make_unique<model::MechMaterialSets>()),
      therm_materials(std::make_unique<model::ThermMaterialTable>()),
      mech_nodes(std::make_unique<model::MechNodeLists>()),
      mech_state(std::make_unique<model::MechState>()),
      excitation(std::make_unique<model::ExcitationParams>()),
      templates(std::make_unique<model::TemplateState>()),
      tpl_entries(std::make_unique<model::TplEntryList>()),
      teeth_feet(std::make_unique<model::TeethFootNodes>()),
      move_region(std::make_unique<model::MoveRegionSets>()),
      airgap_cut(std::make_unique<model::AirgapCutState>()),
      transf_range(std::make_unique<model::TransfRangeState>()),
      cad_exchange(std::make_unique<model::CadExchangeSettings>()),
      geometry_edit(std::make_unique<model::GeometryEditState>()),
      tpl_params(std::make_unique<model::TplParamRec>()),
      cad_params(std::make_unique<model::CadParamTable>()),
      cad_history(std::make_unique<model::CadParamHistory>()),
      sp_rotor(std::make_unique<model::SpRotorCommon>()),
      turbo(std::make_unique<model::SmModelCommon>()),
      superel(std::make_unique<model::SuperelState>()),
      mech_se(std::make_unique<model::MechSeLists>()),
      press_fit(std::make_unique<model::PressFitRun>()),
      slot_sides(std::make_unique<model::SlotSideLists>()),
      winding_branches(std::make_unique<model::WindingBranches>()),
      mesh(std::make_unique<model::MeshSettings>()),
      punch_zones(std::make_unique<model::PunchZones>()),
      windings(std::make_unique<model::WindingState>()),
      machine_data(std::make_unique<model::MachineData>()),
      magnet_scan(std::make_unique<model::MagnetScan>()),
      motion_scan(std::make_unique<model::MotionScan>()),
      materials(std::make_unique<model::MaterialState>()),
      fe_loss(std::make_unique<model::FeLossCoeffs>()),
      cu_loss(std::make_unique<model::CuLossParams>()) {
  // The open node-chain check keeps its flag in the parameter file.
  ndchn->save_params = store::save_par;
}
ModelRecords::~ModelRecords() = default;

// progress and asyn come from ui factories. The body runs once all records exist, so ts_state and
// losses can be dereferenced there. services is assigned by position: buffer save and restore,
// keeping the model and putting it back, its signature, then the direct, iter and dcur steps. Only
// addresses are stored; none of these functions runs here. The assignments belong in the
// constructor because reset_state discards the old records together with their function tables.
CalcRecords::CalcRecords()
    : progress(ui::make_field_mask_progress()),
      solver(std::make_unique<calc::SolverControl>()),
      nonlin(std::make_unique<calc::NonlinState>()),
      asyn(ui::make_asyn_state()),
      fe_contr(std::make_unique<calc::FeContrData>()),
      multi_ctrl(std::make_unique<calc::MultiCtrl>()),
      ident_grid(std::make_unique<calc::IdentGrid>()),
      makro_auto(std::make_unique<calc::MakroAutoState>()),
      ident_currents(std::make_unique<calc::IdentCurrents>()),
      multi_pos(std::make_unique<calc::MultiPosTab>()),
      multi_wdg(std::make_unique<calc::MultiWdgTab>()),
      results(std::make_unique<calc::CalcResults>()),
      result_values(std::make_unique<calc::CalcResultValues>()),
      move_paths(std::make_unique<calc::MovePathTab>()),
      fc_path(std::make_unique<calc::FcPathPoints>()),
      force_paths(std::make_unique<calc::ForcePathTab>()),
      multi_mu(std::make_unique<calc::MultiMuTab>()),
      multi_loss(std::make_unique<calc::MultiLossTab>()),
      force_dens(std::make_unique<calc::ForceDens2dTab>()),
      loss_arrays(std::make_unique<calc::LossArrays>()),
      loss_lists(std::make_unique<calc::LossLists>()),
      demag(std::make_unique<calc::DemagArrays>()),
      losses(std::make_unique<calc::LossState>()),
      mech(std::make_unique<calc::MechRecords>()),
      therm(std::make_unique<calc::ThermRecords>()),
      sparse(std::make_unique<calc::SparseState>()),
      element_state(std::make_unique<calc::ElementState>()),
      static_field(std::make_unique<calc::StaticFieldState>()),
      sm_display(std::make_unique<calc::SmRunDisplay>()),
      elemat_scratch(std::make_unique<calc::ElematScratch>()),
      eval_menu(std::make_unique<calc::EvalMenuState>()),
      clock(std::make_unique<calc::CalcClock>()),
      run_report(std::make_unique<calc::RunReport>()),
      parallel(std::make_unique<calc::ParallelState>()),
      ts_state(std::make_unique<ts::TsState>()) {
  // The time stepping reaches its work buffer and the kept model through its state.
  ts_state->services = {store::save_wrkbuf_ts, store::rest_wrkbuf_ts, store::ts_keep_model,
                        store::ts_put_back_model, store::ts_model_signature,
                        ts::ts_run_step_direct, ts::ts_run_step_iter, ts::ts_run_step_dcur};
  // The runs reach the material buffer of the work files through the loss state.
  losses->material_buffer = {store::save_wrkbuf_mat, store::rest_wrkbuf_mat};
}
CalcRecords::~CalcRecords() = default;

// The model and calculation groups take only the addresses of store functions while they are
// built, so they do not depend on this group being constructed first.
StoreRecords::StoreRecords()
    : param_words(std::make_unique<store::ParamFileWords>()),
      mech_buffer(std::make_unique<store::MechWorkBuffer>()),
      ts_buffer(std::make_unique<store::TsWorkBuffer>()),
      kept_image(std::make_unique<store::mf::KeptModelImage>()),
      fast_copy(std::make_unique<store::FastBufferCopy>()),
      memory_buffers(std::make_unique<store::MemoryWorkBuffers>()) {}
StoreRecords::~StoreRecords() = default;

QslRecords::QslRecords()
    : run(std::make_unique<qsl::QslState>()),
      numeric(std::make_unique<qsl::NumericHelperState>()),
      line_editor(std::make_unique<qsl::QclLineEditorState>()),
      displace_region(std::make_unique<qsl::DisplaceRegion>()),
      rotate_state(std::make_unique<qsl::RotateState>()),
      displace_state(std::make_unique<qsl::DisplaceState>()) {}
QslRecords::~QslRecords() = default;

// eval_menu is a ui::EvalMenuState here, a different type from the calc::EvalMenuState that the
// calculation group holds under the same member name.
UiRecords::UiRecords()
    : polyline_input(std::make_unique<ui::PolylineInput>()),
      field_masks(std::make_unique<ui::FieldMaskValues>()),
      bcond_menu(std::make_unique<ui::BcondMenuState>()),
      force_integ(std::make_unique<ui::ForceIntegOpts>()),
      transf_menu(std::make_unique<ui::TransfMenuState>()),
      eval_menu(std::make_unique<ui::EvalMenuState>()),
      pm_sim_current_plot(std::make_unique<calc::PmSimCurrentPlot>()) {}
UiRecords::~UiRecords() = default;

// The exit roads exist before wqmain calls install_close_handlers, since fetching the state is its
// first step.
AppRecords::AppRecords()
    : exit_roads(std::make_unique<app::ExitRoads>()) {}
AppRecords::~AppRecords() = default;

// The groups construct themselves in declaration order and, apart from the console, are destroyed
// in the reverse order.
ProgramState::ProgramState() = default;

// The console goes first: it gives the terminal back while the rest still stands.
ProgramState::~ProgramState() { platform.console.reset(); }

// Null until a state is first asked for. An empty std::unique_ptr is constant-initialised, so the
// null test in first_state holds even while static objects of other files are being set up. At a
// normal process end it is destroyed like other static objects, which runs ~ProgramState.
std::unique_ptr<ProgramState> the_state;

namespace {
// A new state with the start-up initialisation of the main routine applied.
void start_new_state() {
  // reset() empties the pointer before deleting the old object, so the destructors of the records
  // find the_state null; one that called first_state() would start a new state in the middle of
  // the teardown.
  the_state.reset();  // closes what the old state had connected before the new one starts
  // The pointer is set only after the constructor has finished. If that throws, the_state stays
  // null and the next first_state() tries again.
  the_state = std::make_unique<ProgramState>();
  // Comes last because init_defaults is given no state and can reach the new one only once it is
  // installed. A first_state() call made from within it finds the pointer set and does not start
  // over.
  store::init_defaults();
}
}  // namespace

// Later calls return the same object until reset_state replaces it. The null test takes no lock,
// so the first call has to be complete before a second thread asks.
ProgramState& first_state() {
  if (!the_state) start_new_state();
  return *the_state;
}

// References into the old records, like the StartupState reference that wqmain keeps in a local,
// dangle after this call, and what the entry stored there, such as arg_list, is gone. Without an
// earlier state it simply builds the first one.
void reset_state() { start_new_state(); }

}  // namespace quelm
