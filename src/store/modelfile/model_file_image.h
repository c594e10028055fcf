// The records of the program state that the model file and the work buffers carry, as one
// set (`ModelImage`), and the copy a reader fills before it replaces the records of the run
// (`ModelStaging`): a refused file leaves the model in memory as it was.
#pragma once

#include <memory>

#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/force_path_tab.h"
#include "base/control_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/solver/solver_control.h"
#include "io/files/model_file_state.h"
#include "model/templates/cad_param_table.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mech_therm_data.h"
#include "model/db/model_db.h"
#include "model/chains/ndchn_state.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_branches.h"
#include "model/windings/winding_tables.h"
#include "grf/plot_settings.h"

namespace quelm::store::mf {

// Every record of the state that the files carry besides the database and the loss arrays,
// and the force-path definitions, which no file carries and a model file's reader clears:
// X(type, group and member of ProgramState).
#define QUELM_MODEL_FILE_RECORDS(X)                    \
  X(ControlState, base, control)                 \
  X(calc::SolverControl, calc, solver)                 \
  X(calc::FeContrData, calc, fe_contr)                 \
  X(MachineParam, base, machine)                 \
  X(MotorSimParam, base, motor_sim)              \
  X(model::FeLossCoeffs, model, fe_loss)                \
  X(model::CuLossParams, model, cu_loss)                \
  X(calc::MultiCtrl, calc, multi_ctrl)                 \
  X(calc::IdentGrid, calc, ident_grid)                 \
  X(calc::MultiPosTab, calc, multi_pos)                \
  X(calc::MultiWdgTab, calc, multi_wdg)                \
  X(calc::CalcResults, calc, results)                  \
  X(calc::CalcResultValues, calc, result_values)       \
  X(calc::MovePathTab, calc, move_paths)               \
  X(calc::ForcePathTab, calc, force_paths)             \
  X(calc::FcPathPoints, calc, fc_path)                 \
  X(calc::MultiMuTab, calc, multi_mu)                  \
  X(calc::MultiLossTab, calc, multi_loss)              \
  X(calc::ForceDens2dTab, calc, force_dens)            \
  X(calc::LossLists, calc, loss_lists)                 \
  X(model::McKeyCurves, model, mc_key_curves)          \
  X(model::MagnetDefaults, model, magnet)              \
  X(model::MagnetScan, model, magnet_scan)             \
  X(model::MechMaterialSets, model, mech_materials)    \
  X(model::ThermMaterialTable, model, therm_materials) \
  X(model::MechNodeLists, model, mech_nodes)           \
  X(model::MechSeLists, model, mech_se)                \
  X(model::TemplateState, model, templates)            \
  X(model::TplEntryList, model, tpl_entries)           \
  X(model::TeethFootNodes, model, teeth_feet)          \
  X(model::TplParamRec, model, tpl_params)             \
  X(model::CadParamTable, model, cad_params)           \
  X(model::CadParamHistory, model, cad_history)        \
  X(model::NdchnState, model, ndchn)                   \
  X(model::WindingState, model, windings)              \
  X(model::SlotSideLists, model, slot_sides)           \
  X(model::WindingBranches, model, winding_branches)   \
  X(grf::FluxLineParam, grf, flux_lines)                \
  X(grf::PlotBuffers, grf, plot_buffers)                \
  X(io::ModelFileState, io, model_file)

// A record of a `ModelImage`: for a writer the record of the run; for a reader its copy, made
// when the walk first comes to the record (a reader that stops early copies only what it
// reached, and a record it never reached stays the record of the run).
template <class T>
class RecordRef {
 public:
  using Make = T* (*)(void* context);
  RecordRef() = default;
  RecordRef(T* record) : record_(record) {}  // NOLINT: the image of the run takes the records
  RecordRef(Make make, void* context) : make_(make), context_(context) {}

  T* get() const {
    if (record_ == nullptr && make_ != nullptr) record_ = make_(context_);
    return record_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

 private:
  mutable T* record_ = nullptr;
  Make make_ = nullptr;
  void* context_ = nullptr;
};

struct ModelImage {
  model::ModelDb* db = nullptr;
#define QUELM_IMAGE_MEMBER(Type, group, member) RecordRef<Type> member;
  QUELM_MODEL_FILE_RECORDS(QUELM_IMAGE_MEMBER)
#undef QUELM_IMAGE_MEMBER
  // The loss arrays: those of the run for a writer; for a reader the arrays it allocates,
  // with a mark for each group that the file replaces.
  calc::LossArrays* loss_arrays = nullptr;
  bool* replace_fe_arrays = nullptr;
  bool* replace_magnet_arrays = nullptr;
};

// The records of the run.
ModelImage live_image();
// The records of a program state (one built aside from the run's).
ModelImage image_of(ProgramState& s);

// The records that the last staging left behind (after a commit, the records the run had
// before it), held in the program state (`state().store.kept_image`), so that a new state
// starts without them. The next staging copies the run's records into them: a restore then
// copies into storage that exists instead of allocating and clearing a whole image again.
struct KeptModelImage {
  std::unique_ptr<model::ModelDb> db;
#define QUELM_KEPT_MEMBER(Type, group, member) std::unique_ptr<Type> member;
  QUELM_MODEL_FILE_RECORDS(QUELM_KEPT_MEMBER)
#undef QUELM_KEPT_MEMBER
  // After a commit until the next staging: which of the kept records are those the commit
  // replaced (the records the run had before), and which loss arrays it replaced.
  bool committed = false;
#define QUELM_KEPT_MARK(Type, group, member) bool member##_replaced = false;
  QUELM_MODEL_FILE_RECORDS(QUELM_KEPT_MARK)
#undef QUELM_KEPT_MARK
  bool fe_arrays_replaced = false;
  bool magnet_arrays_replaced = false;

  void forget_commit() {
    committed = false;
#define QUELM_KEPT_FORGET(Type, group, member) member##_replaced = false;
    QUELM_MODEL_FILE_RECORDS(QUELM_KEPT_FORGET)
#undef QUELM_KEPT_FORGET
    fe_arrays_replaced = magnet_arrays_replaced = false;
  }
};

// Copies of the records of the run for a reader: the database with its in-use flags, list
// heads and free-key stacks cleared (`clear_wrkbuf`), every other record as it stands when the
// walk comes to it, empty loss arrays. The copy of the database holds the records of the run
// up to the high-water marks; above them its slots are left as an earlier reading left them,
// and `commit` clears their in-use flags and list heads. `commit` puts the copies in place of
// the records of the run. The records a staging leaves behind are kept as the storage of the
// next one.
class ModelStaging {
 public:
  ModelStaging();
  ~ModelStaging();
  ModelStaging(const ModelStaging&) = delete;
  ModelStaging& operator=(const ModelStaging&) = delete;
  ModelImage& image() { return image_; }
  void commit();

 private:
  std::unique_ptr<model::ModelDb> db_;
#define QUELM_STAGING_MEMBER(Type, group, member) std::unique_ptr<Type> member##_;
  QUELM_MODEL_FILE_RECORDS(QUELM_STAGING_MEMBER)
#undef QUELM_STAGING_MEMBER
  calc::LossArrays loss_arrays_;
  bool replace_fe_ = false;
  bool replace_magnet_ = false;
  ModelImage image_;
};

// Puts back the records of the run that the last commit replaced, as long as no staging has
// begun since (else nothing happens): the records that reading took from the file go, and so
// do the loss arrays it brought (the arrays the run had before it are not kept). The fuzz
// target of the model-file reader starts every input from the same state this way, without
// building the state of a run again.
void take_back_last_reading();

// Clears the in-use flags, list heads and pool cells up to the high-water marks, the curve
// records and the twelve free-key stack tops of a database.
void clear_database(model::ModelDb& d);

}  // namespace quelm::store::mf
