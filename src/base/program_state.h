// The one program-state object: every table and record of a run lives here, reached through
// `state()`. Each subsystem keeps its records in a struct of its own, declared in its folder;
// this header only names them, so that a change of one subsystem's records recompiles only
// the files that use them.
//
// `reset_state()` replaces the whole state by a default one (tests start from it).
#pragma once

#include <memory>

namespace quelm {

namespace io {
class UnitTable;
struct DirSearch;
struct FileUnits;
struct FileDirTable;
struct DxfCaptureState;
struct ElematScratch;
struct ModelFileState;
struct ParamFileWords;
struct RunScratch;
}  // namespace io
namespace msk {
struct LunPool;
struct MskState;
}  // namespace msk
namespace platform {
struct ConsoleState;
struct TtyRestore;
}  // namespace platform
namespace app {
struct StartupState;
struct ExitRoads;
}  // namespace app
namespace qsl {
struct QslState;
struct NumericHelperState;
}  // namespace qsl
namespace calc {
struct ControlState;
struct SolverControl;
struct NonlinState;
struct FeContrData;
struct MachineParam;
struct MotorSimParam;
struct FeLossCoeffs;
struct CuLossParams;
struct MultiCtrl;
struct IdentGrid;
struct MultiPosTab;
struct MultiWdgTab;
struct CalcResults;
struct CalcResultValues;
struct MovePathTab;
struct FcPathPoints;
struct MultiMuTab;
struct MultiLossTab;
struct ForceDens2dTab;
struct LossArrays;
struct LossLists;
struct SparseState;
struct ElementState;
struct StaticFieldState;
struct SmxState;
struct EvalMenuState;
struct LossResults;
struct EvalState;
}  // namespace calc
namespace model {
struct ModelDb;
struct McKeyCurves;
struct NdchnState;
struct WindingState;
struct McCurveData;
struct MagnetDefaults;
struct CurveSettings;
struct MechMaterialSets;
struct ThermMaterialTable;
struct MechNodeLists;
struct ExcitationParams;
struct TemplateState;
struct TplEntryList;
struct TeethFootNodes;
struct CadExchangeSettings;
struct TplParamRec;
struct CadParamTable;
struct CadParamHistory;
struct SpRotorCommon;
struct SuperelState;
struct MeshSettings;
struct MechSeLists;
struct SlotSideLists;
struct WindingBranches;
struct MachineData;
struct MagnetScan;
struct MotionScan;
struct MaterialState;
}  // namespace model
namespace grf {
struct GrfState;
}  // namespace grf
namespace ui {
struct ViewState;
struct PlotState;
struct DispPanelState;
struct FluxLineParam;
struct HardcopyParam;
struct FieldEvalPlot;
struct PlotBuffers;
struct PunchZones;
struct PolylineInput;
struct FieldMaskValues;
}  // namespace ui

struct ProgramState {
  ProgramState();
  ~ProgramState();
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // File layer: the units connected to files.
  std::unique_ptr<io::UnitTable> units;
  // The single directory search of `findfile`.
  std::unique_ptr<io::DirSearch> dir_search;
  // Directory pairs and form flags per file kind (`file_dir_table`).
  std::unique_ptr<io::FileDirTable> file_dir_table;
  // Unit numbers 99 down to 60 handed out to the program's files.
  std::unique_ptr<msk::LunPool> msk_lun_pool;
  // The terminal modes to give back (read by signal handlers).
  std::unique_ptr<platform::TtyRestore> tty;
  // The console screen emulator and its terminal.
  std::unique_ptr<platform::ConsoleState> console;
  // The mask library.
  std::unique_ptr<msk::MskState> msk;
  // What the program entry keeps of its start: arguments, start directory, run mode.
  std::unique_ptr<app::StartupState> startup;
  // The exit roads of the process: its flags and the requests the signal handlers record.
  std::unique_ptr<app::ExitRoads> exit_roads;
  // The script runtime: the Lua state, its run state, log and journal.
  std::unique_ptr<qsl::QslState> qsl;
  // The running values of the script layer's numeric helpers.
  std::unique_ptr<qsl::NumericHelperState> qsl_numeric;
  // Units and names of the model's files (`file_units`).
  std::unique_ptr<io::FileUnits> file_units;
  // Name, title and layout number of the model, work-buffer flags.
  std::unique_ptr<io::ModelFileState> model_file;
  std::unique_ptr<io::ParamFileWords> param_words;
  // The scratch folder of this run.
  std::unique_ptr<io::RunScratch> scratch;

  // Control state: coordinate system, problem type, solver choice, frequency, batch mode,
  // control words.
  std::unique_ptr<calc::ControlState> control;
  std::unique_ptr<calc::SolverControl> solver;
  std::unique_ptr<calc::NonlinState> nonlin;           // `nonlin_state`
  std::unique_ptr<calc::FeContrData> fe_contr;         // `fe_contr_data`
  std::unique_ptr<calc::MachineParam> machine;         // `machine_param`
  std::unique_ptr<calc::MotorSimParam> motor_sim;      // `motor_sim_param`
  std::unique_ptr<calc::FeLossCoeffs> fe_loss;         // `fe_loss_coeffs`
  std::unique_ptr<calc::CuLossParams> cu_loss;         // `cu_loss_params`
  std::unique_ptr<calc::MultiCtrl> multi_ctrl;         // `multi_ctrl`
  std::unique_ptr<calc::IdentGrid> ident_grid;         // `ident_grid`
  std::unique_ptr<calc::MultiPosTab> multi_pos;        // `multi_pos_tab`
  std::unique_ptr<calc::MultiWdgTab> multi_wdg;        // `multi_wdg_tab`
  std::unique_ptr<calc::CalcResults> calc_results;     // `calc_results`
  std::unique_ptr<calc::CalcResultValues> result_values;  // `calc_result_values`
  std::unique_ptr<calc::MovePathTab> move_paths;       // `move_path_tab`
  std::unique_ptr<calc::FcPathPoints> fc_path;         // `fc_path_points`
  std::unique_ptr<calc::MultiMuTab> multi_mu;          // `multi_mu_tab`
  std::unique_ptr<calc::MultiLossTab> multi_loss;      // `multi_loss_tab`
  std::unique_ptr<calc::ForceDens2dTab> force_dens;    // `force_dens_2d_tab`
  // Per-element loss arrays of the multi-position runs, their positions and magnet lists.
  std::unique_ptr<calc::LossArrays> loss_arrays;
  std::unique_ptr<calc::LossLists> loss_lists;

  // The model database: tables, link pools, counters.
  std::unique_ptr<model::ModelDb> model_db;
  // Per-key curve data of the magnetisation curves read for the calculation, with their loss
  // parameters and loss tables (`mc_key_curves`).
  std::unique_ptr<model::McKeyCurves> mc_key_curves;
  // Node-chain geometry: store mode and work lists, chain extent, template geometry words.
  std::unique_ptr<model::NdchnState> ndchn;
  // DXF capture of the contour drawing.
  std::unique_ptr<io::DxfCaptureState> dxf_capture;
  // The magnetisation-curve file being worked on.
  std::unique_ptr<model::McCurveData> mc_curve_data;
  // The material record of the material menus.
  // Per-element loss results (conductor loss density).
  std::unique_ptr<calc::LossResults> loss_results;
  std::unique_ptr<model::MagnetDefaults> magnet;       // `magnet_defaults`
  std::unique_ptr<model::CurveSettings> curves;
  std::unique_ptr<model::MechMaterialSets> mech_materials;   // `mech_material_sets`
  std::unique_ptr<model::ThermMaterialTable> therm_materials;  // `therm_material_table`
  std::unique_ptr<model::MechNodeLists> mech_nodes;    // `mech_node_lists`
  std::unique_ptr<model::ExcitationParams> excitation;
  std::unique_ptr<model::TemplateState> templates;
  std::unique_ptr<model::TplEntryList> tpl_entries;    // `tpl_entry_list`
  std::unique_ptr<model::TeethFootNodes> teeth_feet;   // `teeth_foot_nodes`
  std::unique_ptr<model::CadExchangeSettings> cad_exchange;
  std::unique_ptr<model::TplParamRec> tpl_params;      // `tpl_param_rec`
  std::unique_ptr<model::CadParamTable> cad_params;    // `cad_param_table`
  std::unique_ptr<model::CadParamHistory> cad_history;  // `cad_param_history`
  std::unique_ptr<model::SpRotorCommon> sp_rotor;      // `sp_rotor_common`
  // Superelements, boundary conditions and mesh care: their words and work lists.
  std::unique_ptr<model::SuperelState> superel;
  std::unique_ptr<model::MechSeLists> mech_se;         // `mech_se_lists`
  std::unique_ptr<model::SlotSideLists> slot_sides;    // `slot_side_lists`
  // Bookkeeping of the winding-branch database (`wn_table`, `wn_sw_pool`).
  std::unique_ptr<model::WindingBranches> winding_branches;

  // Settings of the mesh generators: drawing switch, pairing switch, mesh parameter.
  std::unique_ptr<model::MeshSettings> mesh;
  // Graphics kernel: current window, model view window.
  std::unique_ptr<grf::GrfState> grf;
  // Model drawing and view (`graph_state`, `draw_param`): graphics on, colours, drawing
  // parameters, pick distance, model title.
  std::unique_ptr<ui::ViewState> view;
  std::unique_ptr<ui::PlotState> plot;                 // `plot_state`
  std::unique_ptr<ui::DispPanelState> disp_panel;      // `disp_panel_state`
  std::unique_ptr<ui::FluxLineParam> flux_lines;       // `flux_line_param`
  std::unique_ptr<ui::HardcopyParam> hardcopy;         // `hardcopy_param`
  std::unique_ptr<ui::FieldEvalPlot> field_eval_plot;
  std::unique_ptr<ui::PlotBuffers> plot_buffers;

  // Sparse systems: stores, triplet lists, kept factorisations, NELO and NEQNS.
  std::unique_ptr<calc::SparseState> sparse;
  // Field-solution element records: element list, kept element matrices, curve splines.
  std::unique_ptr<calc::ElementState> element_state;
  // Static field solution: numbering, coupled windings, entry words, convergence plot.
  std::unique_ptr<calc::StaticFieldState> static_field;
  // Sub-winding table and inductance matrix of the synchronous-machine winding analysis.
  std::unique_ptr<calc::SmxState> smx;
  // Field evaluations: paths, their trace, journal kind, kept force-integration settings.
  std::unique_ptr<calc::EvalState> evals;
  // The element-matrix scratch file of the field solution.
  std::unique_ptr<io::ElematScratch> elemat_scratch;
  // Distances of punched iron elements to their punched edges.
  std::unique_ptr<ui::PunchZones> punch_zones;
  // The kept region selection of the evaluation menu.
  std::unique_ptr<calc::EvalMenuState> eval_menu;
  // Winding tables and words of the winding routines.
  std::unique_ptr<model::WindingState> windings;
  // Machine data derived from the winding layout (`winding_geometry`).
  std::unique_ptr<model::MachineData> machine_data;
  std::unique_ptr<model::MagnetScan> magnet_scan;     // `magnet_scan`
  std::unique_ptr<model::MotionScan> motion_scan;     // `motion_scan`
  // Remembered material defaults and the words of the material setters.
  std::unique_ptr<model::MaterialState> materials;
  // The polyline being entered by pointer and the spacings of its points.
  std::unique_ptr<ui::PolylineInput> polyline_input;
  // What the field masks last showed of a field calculation.
  std::unique_ptr<ui::FieldMaskValues> field_masks;
};

// The state of this run.
ProgramState& state();

// Replaces the state of this run by the default state, the state after the start-up
// initialisation (`init_main_settings`, `init_defaults`); everything connected is closed.
void reset_state();

}  // namespace quelm
