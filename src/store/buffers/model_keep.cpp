#include "store/buffers/model_keep.h"

#include "base/program_state.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/materials/mech_therm_data.h"
#include "model/windings/winding_branches.h"

namespace quelm::store {

// The database, and the records beside it that the mechanical work buffer carries: the winding
// branch counters of its header, the thermal material values of its expansion records, the node
// and superelement lists of the press fit; and the mechanical material values.
#define QUELM_KEPT_RECORDS(X)                       \
  X(model::WindingBranches, winding_branches)       \
  X(model::MechMaterialSets, mech_materials)        \
  X(model::ThermMaterialTable, therm_materials)     \
  X(model::MechNodeLists, mech_nodes)               \
  X(model::MechSeLists, mech_se)

struct ModelKeep::Records {
  std::unique_ptr<model::ModelDb> db;
#define QUELM_KEPT_MEMBER(Type, member) std::unique_ptr<Type> member;
  QUELM_KEPT_RECORDS(QUELM_KEPT_MEMBER)
#undef QUELM_KEPT_MEMBER
};

ModelKeep::ModelKeep() : kept_(std::make_unique<Records>()) {
  ProgramState& s = state();
  kept_->db = s.model.db->clone();
#define QUELM_KEEP(Type, member) kept_->member = std::make_unique<Type>(*s.model.member);
  QUELM_KEPT_RECORDS(QUELM_KEEP)
#undef QUELM_KEEP
}

ModelKeep::~ModelKeep() = default;

void ModelKeep::restore() const {
  ProgramState& s = state();
  s.model.db->assign(*kept_->db);
  model::mesh_index_stale();
#define QUELM_PUT_BACK(Type, member) *s.model.member = *kept_->member;
  QUELM_KEPT_RECORDS(QUELM_PUT_BACK)
#undef QUELM_PUT_BACK
}

#undef QUELM_KEPT_RECORDS

}  // namespace quelm::store
