// The one program-state object: every table and record of a run lives here, reached through
// `state()`, one group per source folder (`state().model.db`, `state().calc.solver`). Each
// subsystem keeps its records in a struct of its own, declared in its folder; this header only
// names them, so that a change of one subsystem's records recompiles only the files that use
// them. The constructors live in app/, the one place that sees every folder.
//
// `reset_state()` replaces the whole state by a default one (tests start from it).
#pragma once

#include <memory>

namespace quelm {

class MessageSink;
struct ControlState;
struct MachineParam;
struct MotorSimParam;
struct StartupState;
struct WorkControl;
namespace platform {
struct ConsoleState;
struct MqFrontState;
struct TtyRestore;
struct WorkerRegistry;
}  // namespace platform
namespace io {
struct DirSearch;
struct FileDirTable;
class FileQuestions;
struct FileUnits;
struct LunPool;
struct ModelFileState;
struct ModelLock;
struct RunScratch;
class UnitTable;
struct WriteChecks;
}  // namespace io
namespace msk {
struct MskState;
}  // namespace msk
namespace grf {
struct DispPanelState;
struct LocatorState;
struct FieldEvalPlot;
struct FluxLineParam;
struct GdState;
struct GrfState;
struct HardcopyParam;
struct PlotBuffers;
struct PlotState;
struct ViewState;
}  // namespace grf
namespace model {
struct McSplineStore;
struct CadExchangeSettings;
struct GeometryEditState;
struct CadParamHistory;
struct CadParamTable;
struct CuLossParams;
struct CurveSettings;
struct DbSnapshots;
struct FieldRoutines;
struct DxfCaptureState;
struct ExcitationParams;
struct FeLossCoeffs;
struct MachineData;
struct MagnetDefaults;
struct MagnetScan;
struct MaterialState;
struct McCurveData;
struct McKeyCurves;
struct MechMaterialSets;
struct MechNodeLists;
struct MechState;
struct MechSeLists;
struct PressFitRun;
struct MeshIndex;
struct MeshSettings;
struct ModelDb;
struct ModelDrawingWork;
class HardcopyDialog;
class PictureLabelSource;
struct MoveRegionSets;
struct AirgapCutState;
struct TransfRangeState;
struct MotionScan;
struct NdchnState;
struct PunchZones;
struct SlotSideLists;
struct SmModelCommon;
struct SpRotorCommon;
struct SuperelState;
struct TeethFootNodes;
struct TemplateState;
struct ThermMaterialTable;
struct TplEntryList;
struct TplParamRec;
struct TransfWork;
struct WindingBranches;
struct WindingState;
}  // namespace model
namespace calc {
class CalcClock;
class ProgressSink;
struct CalcResultValues;
struct CalcResults;
struct DemagArrays;
struct ElematScratch;
struct ElementState;
struct EvalMenuState;
struct EvalState;
struct FieldPlotState;
struct FcPathPoints;
struct FeContrData;
struct ForceDens2dTab;
struct ForcePathTab;
struct IdentCurrents;
struct IdentGrid;
struct LossArrays;
struct MakroAutoState;
struct LossLists;
struct LossState;
struct MechRecords;
struct ThermRecords;
struct MovePathTab;
struct MultiCtrl;
struct MultiLossTab;
struct MultiMuTab;
struct MultiPosTab;
struct MultiWdgTab;
struct NonlinState;
struct ParallelState;
struct AsynState;
struct RunReport;
struct RotidState;
struct LoadTables;
struct SmRunDisplay;
struct SmxState;
struct SolverControl;
struct SparseState;
struct StaticFieldState;
struct PmSimCurrentPlot;
}  // namespace calc
namespace ts {
struct TsState;
}  // namespace ts
namespace store {
namespace mf {
struct KeptModelImage;
}  // namespace mf
struct FastBufferCopy;
struct MechWorkBuffer;
struct MemoryWorkBuffers;
struct TsWorkBuffer;
struct ParamFileWords;
}  // namespace store
namespace qsl {
struct DisplaceRegion;
struct DisplaceState;
struct NumericHelperState;
struct QclLineEditorState;
struct QslState;
struct RotateState;
}  // namespace qsl
namespace ui {
struct FieldMaskValues;
struct PolylineInput;
struct BcondMenuState;
struct ForceIntegOpts;
struct TransfMenuState;
struct EvalMenuState;
}  // namespace ui
namespace app {
struct ExitRoads;
}  // namespace app

// Records of the floor: the message door, the start of the run, the calculation control words
// and the machine data.
struct BaseRecords {
  BaseRecords();
  ~BaseRecords();
  BaseRecords(const BaseRecords&) = delete;
  BaseRecords& operator=(const BaseRecords&) = delete;
  // Where messages and questions go (base/messages.h): standard error until the program
  // installs the mask screen's sink.
  std::unique_ptr<MessageSink> messages;
  // What the program entry keeps of its start: arguments, start directory, run mode.
  std::unique_ptr<StartupState> startup;
  // Control state: coordinate system, problem type, solver choice, frequency, batch mode,
  // control words.
  std::unique_ptr<ControlState> control;
  // `machine_param`
  std::unique_ptr<MachineParam> machine;
  // `motor_sim_param`
  std::unique_ptr<MotorSimParam> motor_sim;
  // Close requests seen by long work, and computations that stopped on a limit.
  std::unique_ptr<WorkControl> work;
};

// The terminal modes to give back, the console screen and the message-queue front.
struct PlatformRecords {
  PlatformRecords();
  ~PlatformRecords();
  PlatformRecords(const PlatformRecords&) = delete;
  PlatformRecords& operator=(const PlatformRecords&) = delete;
  // The terminal modes to give back (read by signal handlers).
  std::unique_ptr<platform::TtyRestore> tty;
  // The console screen emulator and its terminal.
  std::unique_ptr<platform::ConsoleState> console;
  // The message-queue front.
  std::unique_ptr<platform::MqFrontState> mq;
  // The worker processes not reaped yet (read by signal handlers).
  std::unique_ptr<platform::WorkerRegistry> workers;
};

// The file layer: units, directory search, file kinds, unit pool, the model's files and the scratch folder.
struct IoRecords {
  IoRecords();
  ~IoRecords();
  IoRecords(const IoRecords&) = delete;
  IoRecords& operator=(const IoRecords&) = delete;
  // The writes that failed, and the test seam of a disk that fills up (before the units, which
  // may note a failure while they are closed at the end).
  std::unique_ptr<io::WriteChecks> writes;
  // File layer: the units connected to files.
  std::unique_ptr<io::UnitTable> units;
  // The single directory search of `findfile`.
  std::unique_ptr<io::DirSearch> dir_search;
  // Directory pairs and form flags per file kind (`file_dir_table`).
  std::unique_ptr<io::FileDirTable> file_dir_table;
  // Unit numbers 99 down to 60 handed out to the program's files.
  std::unique_ptr<io::LunPool> lun_pool;
  // Units and names of the model's files (`file_units`).
  std::unique_ptr<io::FileUnits> file_units;
  // Name, title and layout number of the model, work-buffer flags.
  std::unique_ptr<io::ModelFileState> model_file;
  // The scratch folder of this run.
  std::unique_ptr<io::RunScratch> scratch;
  // The lock of the open model's file, which tells other programs that it is open here.
  std::unique_ptr<io::ModelLock> model_lock;
  // Where the lower layers ask the user about files (io/files/file_questions.h): the mask
  // screen's dialogs, which the construction of the state installs.
  std::unique_ptr<io::FileQuestions> file_questions;
};

// The mask library.
struct MskRecords {
  MskRecords();
  ~MskRecords();
  MskRecords(const MskRecords&) = delete;
  MskRecords& operator=(const MskRecords&) = delete;
  // The mask library.
  std::unique_ptr<msk::MskState> masks;
};

// Graphics kernel, model view and plot settings.
struct GrfRecords {
  GrfRecords();
  ~GrfRecords();
  GrfRecords(const GrfRecords&) = delete;
  GrfRecords& operator=(const GrfRecords&) = delete;
  // Graphics kernel: current window, model view window.
  std::unique_ptr<grf::GrfState> kernel;
  // Screen device of the kernel (`gd_state`): switched-off flag and the installed device.
  std::unique_ptr<grf::GdState> device;
  // Model drawing and view (`graph_state`, `draw_param`): graphics on, colours, drawing
  // parameters, pick distance, model title.
  std::unique_ptr<grf::ViewState> view;
  // `plot_state`
  std::unique_ptr<grf::PlotState> plot;
  // `disp_panel_state`
  std::unique_ptr<grf::DispPanelState> disp_panel;
  // `locator_state`
  std::unique_ptr<grf::LocatorState> locator;
  // `flux_line_param`
  std::unique_ptr<grf::FluxLineParam> flux_lines;
  // `hardcopy_param`
  std::unique_ptr<grf::HardcopyParam> hardcopy;
  std::unique_ptr<grf::FieldEvalPlot> field_eval_plot;
  std::unique_ptr<grf::PlotBuffers> plot_buffers;
};

// The model: database, node chains, materials and curves, templates, superelements, mesh, windings.
struct ModelRecords {
  ModelRecords();
  ~ModelRecords();
  ModelRecords(const ModelRecords&) = delete;
  ModelRecords& operator=(const ModelRecords&) = delete;
  // The model database: tables, link pools, counters.
  std::unique_ptr<model::ModelDb> db;
  // The work buffers that the database's snapshots are taken in (model/db/db_snapshots.h): the
  // store layer's routines, which the construction of the state installs.
  std::unique_ptr<model::DbSnapshots> snapshots;
  // What the model asks of the field numerics (model/db/field_routines.h): the calculation
  // layer's routines, which the construction of the state installs.
  std::unique_ptr<model::FieldRoutines> field_routines;
  // The index of the mesh for the point searches (derived from the database, never saved).
  std::unique_ptr<model::MeshIndex> mesh_index;
  // Per-key curve data of the magnetisation curves read for the calculation, with their loss
  // parameters and loss tables (`mc_key_curves`).
  std::unique_ptr<model::McKeyCurves> mc_key_curves;
  // The splines of the curves read for the calculation, built on first use.
  std::unique_ptr<model::McSplineStore> mc_splines;
  // Node-chain geometry: store mode and work lists, chain extent, template geometry words.
  std::unique_ptr<model::NdchnState> ndchn;
  // DXF capture of the contour drawing.
  std::unique_ptr<model::DxfCaptureState> dxf_capture;
  // Work lists of the transformation core (copies, mirror), overwritten by every call.
  std::unique_ptr<model::TransfWork> transf_work;
  // Work arrays of the model drawing and the segments of the model contour.
  std::unique_ptr<model::ModelDrawingWork> drawing;
  // Where the label block of the model picture takes the operating point from (the program
  // installs it; none: all zeros).
  std::unique_ptr<model::PictureLabelSource> picture_labels;
  // The hardcopy dialog of the mask screen (the program installs it; none: the picture is
  // written without questions).
  std::unique_ptr<model::HardcopyDialog> hardcopy_dialog;
  // The magnetisation-curve file being worked on.
  std::unique_ptr<model::McCurveData> mc_curve_data;
  // `magnet_defaults`
  std::unique_ptr<model::MagnetDefaults> magnet;
  std::unique_ptr<model::CurveSettings> curves;
  // `mech_material_sets`
  std::unique_ptr<model::MechMaterialSets> mech_materials;
  // `therm_material_table`
  std::unique_ptr<model::ThermMaterialTable> therm_materials;
  // `mech_node_lists`
  std::unique_ptr<model::MechNodeLists> mech_nodes;
  // `mech_state`, the press-fit closures and node shifts (model/materials/mech_model_data.h)
  std::unique_ptr<model::MechState> mech_state;
  std::unique_ptr<model::ExcitationParams> excitation;
  std::unique_ptr<model::TemplateState> templates;
  // `tpl_entry_list`
  std::unique_ptr<model::TplEntryList> tpl_entries;
  // `teeth_foot_nodes`
  std::unique_ptr<model::TeethFootNodes> teeth_feet;
  // What the last selection of a moving region found (`move_region_sets`).
  std::unique_ptr<model::MoveRegionSets> move_region;
  // The cuts of the air gap kept between the positions of a rotor-move sequence.
  std::unique_ptr<model::AirgapCutState> airgap_cut;
  // The room of the database copy a rotor move takes before it begins (to put back when it
  // fails), kept from one move to the next so that each copy writes into pages it has; none
  // before the first move.
  std::unique_ptr<model::ModelDb> move_snapshot;
  // What the transformation of a meshed range keeps between the calls of a driver.
  std::unique_ptr<model::TransfRangeState> transf_range;
  std::unique_ptr<model::CadExchangeSettings> cad_exchange;
  // What the interactive geometry construction keeps between calls (`geomt_state`,
  // `spline_state`, the CAD menu's choices).
  std::unique_ptr<model::GeometryEditState> geometry_edit;
  // `tpl_param_rec`
  std::unique_ptr<model::TplParamRec> tpl_params;
  // `cad_param_table`
  std::unique_ptr<model::CadParamTable> cad_params;
  // `cad_param_history`
  std::unique_ptr<model::CadParamHistory> cad_history;
  // `sp_rotor_common`
  std::unique_ptr<model::SpRotorCommon> sp_rotor;
  // `sm_model_common`, the turbogenerator record (model/turbo/sm_model_common.h)
  std::unique_ptr<model::SmModelCommon> turbo;
  // Superelements, boundary conditions and mesh care: their words and work lists.
  std::unique_ptr<model::SuperelState> superel;
  // `mech_se_lists`
  std::unique_ptr<model::MechSeLists> mech_se;
  // Fixed nodes, open nodes and twins of the press-fit runs (model/pressfit/press_fit_run.h).
  std::unique_ptr<model::PressFitRun> press_fit;
  // `slot_side_lists`
  std::unique_ptr<model::SlotSideLists> slot_sides;
  // Bookkeeping of the winding-branch database (`wn_table`, `wn_sw_pool`).
  std::unique_ptr<model::WindingBranches> winding_branches;
  // Settings of the mesh generators: drawing switch, pairing switch, mesh parameter.
  std::unique_ptr<model::MeshSettings> mesh;
  // Distances of punched iron elements to their punched edges.
  std::unique_ptr<model::PunchZones> punch_zones;
  // Winding tables and words of the winding routines.
  std::unique_ptr<model::WindingState> windings;
  // Machine data derived from the winding layout (`winding_geometry`).
  std::unique_ptr<model::MachineData> machine_data;
  // `magnet_scan`
  std::unique_ptr<model::MagnetScan> magnet_scan;
  // `motion_scan`
  std::unique_ptr<model::MotionScan> motion_scan;
  // Remembered material defaults and the words of the material setters.
  std::unique_ptr<model::MaterialState> materials;
  // `fe_loss_coeffs`
  std::unique_ptr<model::FeLossCoeffs> fe_loss;
  // `cu_loss_params`
  std::unique_ptr<model::CuLossParams> cu_loss;
};

// Calculations: solver controls, sparse systems, field solutions, evaluations, multi-position tables and losses.
struct CalcRecords {
  CalcRecords();
  ~CalcRecords();
  CalcRecords(const CalcRecords&) = delete;
  CalcRecords& operator=(const CalcRecords&) = delete;
  // Where the field solutions report their progress (calc/solver/progress_sink.h): the field
  // masks and the model picture.
  std::unique_ptr<calc::ProgressSink> progress;
  std::unique_ptr<calc::SolverControl> solver;
  // `nonlin_state`
  std::unique_ptr<calc::NonlinState> nonlin;
  // The induction-machine calculation: voltage table, force path, results.
  std::unique_ptr<calc::AsynState> asyn;
  // `fe_contr_data`
  std::unique_ptr<calc::FeContrData> fe_contr;
  // `multi_ctrl`
  std::unique_ptr<calc::MultiCtrl> multi_ctrl;
  // `ident_grid`
  std::unique_ptr<calc::IdentGrid> ident_grid;
  // The design macros' run flags, previous input and shared points.
  std::unique_ptr<calc::MakroAutoState> makro_auto;
  // The current words of the interactive identifications (`ident_ref_current`, `pu_current`,
  // `calc_loss_flag`, `ident_from_file`).
  std::unique_ptr<calc::IdentCurrents> ident_currents;
  // `multi_pos_tab`
  std::unique_ptr<calc::MultiPosTab> multi_pos;
  // `multi_wdg_tab`
  std::unique_ptr<calc::MultiWdgTab> multi_wdg;
  // `calc_results`
  std::unique_ptr<calc::CalcResults> results;
  // `calc_result_values`
  std::unique_ptr<calc::CalcResultValues> result_values;
  // `move_path_tab`
  std::unique_ptr<calc::MovePathTab> move_paths;
  // `fc_path_points`
  std::unique_ptr<calc::FcPathPoints> fc_path;
  // `force_path_tab`
  std::unique_ptr<calc::ForcePathTab> force_paths;
  // `multi_mu_tab`
  std::unique_ptr<calc::MultiMuTab> multi_mu;
  // `multi_loss_tab`
  std::unique_ptr<calc::MultiLossTab> multi_loss;
  // `force_dens_2d_tab`
  std::unique_ptr<calc::ForceDens2dTab> force_dens;
  // Per-element loss arrays of the multi-position runs, their positions and magnet lists.
  std::unique_ptr<calc::LossArrays> loss_arrays;
  std::unique_ptr<calc::LossLists> loss_lists;
  // The material record of the material menus.
  // The demagnetisation results of the magnets per position and magnet class.
  std::unique_ptr<calc::DemagArrays> demag;
  // What the loss engines share: period count, magnet values, grid losses, the `pfe` sink.
  std::unique_ptr<calc::LossState> losses;
  // The mechanical solution: node directions, numbering, contact pairs, displacements.
  std::unique_ptr<calc::MechRecords> mech;
  // The thermal solution: element list, equation numbering, element heat-flow densities.
  std::unique_ptr<calc::ThermRecords> therm;
  // Sparse systems: stores, triplet lists, kept factorisations, NELO and NEQNS.
  std::unique_ptr<calc::SparseState> sparse;
  // Field-solution element records: element list, kept element matrices, curve splines.
  std::unique_ptr<calc::ElementState> element_state;
  // Static field solution: numbering, coupled windings, entry words, convergence plot.
  std::unique_ptr<calc::StaticFieldState> static_field;
  // Sub-winding table and inductance matrix of the synchronous-machine winding analysis; made
  // on first use (`smx()`).
  std::unique_ptr<calc::SmxState> smx;
  // What the interactive turbogenerator menus show of their runs' field solutions.
  std::unique_ptr<calc::SmRunDisplay> sm_display;
  // Field evaluations: paths, their trace, journal kind, kept force-integration settings; made
  // on first use (`evals()`).
  std::unique_ptr<calc::EvalState> evals;
  // The element-matrix scratch file of the field solution.
  std::unique_ptr<calc::ElematScratch> elemat_scratch;
  // The kept region selection of the evaluation menu.
  std::unique_ptr<calc::EvalMenuState> eval_menu;
  // The level tables and work buffers of the field plots and their globals; made on first use
  // (`field_plots()`).
  std::unique_ptr<calc::FieldPlotState> field_plots;
  // The clock of the calculation timer.
  std::unique_ptr<calc::CalcClock> clock;
  // Run quantities that the result-file blocks report.
  std::unique_ptr<calc::RunReport> run_report;
  // The worker processes of the runs over many positions: whether this process is one, and
  // what the last run's workers did.
  std::unique_ptr<calc::ParallelState> parallel;
  // `rotid_state`: orders, progress and Ld/Lq tables of the rotor identification; made on
  // first use (`rotid()`).
  std::unique_ptr<calc::RotidState> rotid;
  // The means of the last Ld/Lq identification of the session; made on first use
  // (`identified_tables()`).
  std::unique_ptr<calc::LoadTables> ident_means;
  // The time-step value and time of the time stepping (`ts_state`).
  std::unique_ptr<ts::TsState> ts_state;
};

// The parameter-file words and the mechanical work buffer.
struct StoreRecords {
  StoreRecords();
  ~StoreRecords();
  StoreRecords(const StoreRecords&) = delete;
  StoreRecords& operator=(const StoreRecords&) = delete;
  std::unique_ptr<store::ParamFileWords> param_words;
  // The state of the last mechanical calculation, kept in memory.
  std::unique_ptr<store::MechWorkBuffer> mech_buffer;
  // The time-stepping buffer while no model file is open, and the model a run keeps.
  std::unique_ptr<store::TsWorkBuffer> ts_buffer;
  // The records the last reading of a model file left behind, the storage of the next one.
  std::unique_ptr<store::mf::KeptModelImage> kept_image;
  // The last fast snapshot, also kept in memory beside its work file.
  std::unique_ptr<store::FastBufferCopy> fast_copy;
  // The snapshot buffers' records while no model file (and so no work file) is open.
  std::unique_ptr<store::MemoryWorkBuffers> memory_buffers;
};

// The script runtime.
struct QslRecords {
  QslRecords();
  ~QslRecords();
  QslRecords(const QslRecords&) = delete;
  QslRecords& operator=(const QslRecords&) = delete;
  // The script runtime: the Lua state, its run state, log and journal.
  std::unique_ptr<qsl::QslState> run;
  // The running values of the script layer's numeric helpers.
  std::unique_ptr<qsl::NumericHelperState> numeric;
  // The console line editor of the command line: its key handlers and the line history.
  std::unique_ptr<qsl::QclLineEditorState> line_editor;
  // The region of the last displacement that took a polygon.
  std::unique_ptr<qsl::DisplaceRegion> displace_region;
  // The movement settings of the commands `rotate` and `displace`.
  std::unique_ptr<qsl::RotateState> rotate_state;
  std::unique_ptr<qsl::DisplaceState> displace_state;
};

// Pointer input and the field masks.
struct UiRecords {
  UiRecords();
  ~UiRecords();
  UiRecords(const UiRecords&) = delete;
  UiRecords& operator=(const UiRecords&) = delete;
  // The polyline being entered by pointer and the spacings of its points.
  std::unique_ptr<ui::PolylineInput> polyline_input;
  // What the field masks last showed of a field calculation.
  std::unique_ptr<ui::FieldMaskValues> field_masks;
  // The boundary-condition menu's values and work lists, kept for the run.
  std::unique_ptr<ui::BcondMenuState> bcond_menu;
  // The options of the force and torque menu, kept for the run.
  std::unique_ptr<ui::ForceIntegOpts> force_integ;
  // The transformation menu's angle value and work lists, kept for the run.
  std::unique_ptr<ui::TransfMenuState> transf_menu;
  // The evaluation stage's settings, polyline and contour, kept for the run.
  std::unique_ptr<ui::EvalMenuState> eval_menu;
  // The currents the PM motor simulation's current check drew last, with their factors.
  std::unique_ptr<calc::PmSimCurrentPlot> pm_sim_current_plot;
};

// The exit roads of the process.
struct AppRecords {
  AppRecords();
  ~AppRecords();
  AppRecords(const AppRecords&) = delete;
  AppRecords& operator=(const AppRecords&) = delete;
  // The exit roads of the process: its flags and the requests the signal handlers record.
  std::unique_ptr<app::ExitRoads> exit_roads;
};

struct ProgramState {
  ProgramState();
  ~ProgramState();
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  BaseRecords base;
  PlatformRecords platform;
  IoRecords io;
  MskRecords msk;
  GrfRecords grf;
  ModelRecords model;
  CalcRecords calc;
  StoreRecords store;
  QslRecords qsl;
  UiRecords ui;
  AppRecords app;
};

// The only mutable static of the program: the state of this run, made on first use. Reached
// through `state()` alone.
extern std::unique_ptr<ProgramState> the_state;
ProgramState& first_state();

// The state of this run. Inline, as it is called in every inner loop: one test of the pointer.
inline ProgramState& state() { return the_state ? *the_state : first_state(); }

// Replaces the state of this run by the default state, the state after the start-up
// initialisation (`init_main_settings`, `init_defaults`); everything connected is closed.
void reset_state();

}  // namespace quelm
