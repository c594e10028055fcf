// The model as a template or macro found it: an in-memory copy of the database and of the words
// a template run changes, taken at the call and put back when the run refuses or fails, so that
// no half-built part, no stray history entry and no cleared mesh stays behind. The copy spans
// the template call: the designer's answer whether to start a new machine lasts as long.
#pragma once

#include <memory>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_db.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/machine_restart.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

class TemplateUndoCopy {
 public:
  // Takes the copy of the model as it stands.
  TemplateUndoCopy();
  // Puts the model back as it was when the copy was taken; may be called more than once (a
  // rebuild after the element budget restores again).
  void restore() const;

 private:
  TemplateCallScope call_;
  std::unique_ptr<ModelDb> db_copy_;
  TplGeomState tpl_;
  ControlState control_;
  MachineParam machine_;
  TplParamRec params_;
  CadParamHistory history_;
  CoilRefPoints coil_refs_;
  TeethFootNodes teeth_feet_;
};

}  // namespace quelm::model
